/*
 * Checks how an orthographic camera is fitted to a playfield: half the view height becomes
 * playfield width x screen height / screen width / 2, and the camera's y is the playfield's top
 * minus that size. Two tests build bare cameras and a rink by hand and let a Scaler act for one
 * frame, once with a measurable rink and once without. The last one launches the whole airport per
 * screen and also compares the camera's mapping with the canvas's. In each of them the screen or
 * the Scaler's fields must be set before the frames that do the fitting run.
 */
#include "tests/game/AirportFixture.h"

#include "game/actors/Scaler.h"
#include "game/scene/SceneLayout.h"
#include "game/scene/SceneParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

using engine::Vector2;
using engine::Vector3;

// The same density serves every screen, because the expected sizes follow from width and height
// alone.
constexpr float DPI = 320.0f;

class ScalerTest : public testing::AirportFixture {
protected:
    // Leaves the orthographic size alone, so a camera that no Scaler has fitted keeps the default
    // of 5 and this starting position. The test of the skipped fit relies on both.
    static engine::Camera* AddCamera(const std::string& name, bool main) {
        engine::GameObject* object = engine::GameObject::Create(name);
        if (main) {
            // The Scaler gets the particle camera through a field but no reference to the main
            // one; only this tag sets the two apart.
            object->SetTag(std::string(engine::Camera::MainCameraTag));
        }
        object->GetTransform()->SetPosition({0.0f, 0.0f, -10.0f});
        return object->AddComponent<engine::Camera>();
    }
};

// The rink is 4 x 6 units with its top at y 5; the Scaler stands at x -0.5, off the rink's
// centre, so the cameras' x shows whose x they take.
TEST_F(ScalerTest, FitsTheMainAndTheParticleCameraToTheRinksWidthAndTop) {
    struct Case {
        int width;
        int height;
        float size;
    };
    // For 540 x 960 the rink's 4 units give 4 x 960 / 540 / 2 = 3.5555556. The landscape screen
    // gives 4 x 900 / 1200 / 2 = 1.5, so the 6 units of height do not fit and the width still
    // decides.
    const Case cases[] = {{540, 960, 3.5555556f}, {1080, 2340, 4.3333333f}, {1200, 900, 1.5f}};
    engine::Camera* main = AddCamera("Main", true);
    engine::Camera* particles = AddCamera("Particles", false);
    const engine::Sprite solid = SceneParts::Solid();
    // Dividing by the sprite's own size makes the rink 4 x 6 units whatever the sprite measures.
    // Centred on y 2, it reaches up to 2 + 6 / 2 = 5.
    engine::SpriteRenderer* rink = SceneParts::WorldSprite("Rink", nullptr, solid, {1.0f, 2.0f, 0.0f},
                                                           {4.0f / solid.WorldSize().x, 6.0f / solid.WorldSize().y});
    for (const Case& screen : cases) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        engine::Application::SetScreen(screen.width, screen.height, DPI);
        engine::GameObject* host = engine::GameObject::Create("Scaler");
        host->GetTransform()->SetPosition({-0.5f, 0.0f, 0.0f});
        auto* scaler = host->AddComponent<Scaler>();
        // The fields are filled in after AddComponent, so the fit has to happen in the frame that
        // follows, not while the component is being added.
        scaler->rink = rink;
        scaler->partCamera = particles;
        RunFrames(1);
        for (const engine::Camera* camera : {main, particles}) {
            EXPECT_FLOAT_EQ(camera->OrthographicSize(), screen.size);
            const Vector3 at = camera->GetTransform()->Position();
            EXPECT_FLOAT_EQ(at.x, -0.5f);
            EXPECT_FLOAT_EQ(at.y, 5.0f - screen.size);
            EXPECT_FLOAT_EQ(at.z, Scaler::CAMERA_Z);
        }
        // The cameras outlive the case but the Scaler must not, or two of them would fit the same
        // cameras on the next screen.
        engine::Object::DestroyImmediate(host);
    }
}

TEST_F(ScalerTest, ARinkWithoutExtentLeavesTheCameraAsItWasAndSaysSo) {
    engine::Camera* main = AddCamera("Main", true);
    engine::SpriteRenderer* bare = engine::GameObject::Create("Bare")->AddComponent<engine::SpriteRenderer>();
    // No rink at all, then a renderer that was given no sprite. The cast gives both list entries
    // one type, without which the loop's list could not be deduced.
    for (engine::SpriteRenderer* rink : {static_cast<engine::SpriteRenderer*>(nullptr), bare}) {
        // A capture for each pass, so the message about the missing rink cannot stand in for the
        // one about the bare renderer.
        engine::LogCapture log;
        engine::GameObject* host = engine::GameObject::Create("Scaler");
        host->AddComponent<Scaler>()->rink = rink;
        RunFrames(1);
        EXPECT_TRUE(log.Contains("Camera fit skipped"));
        EXPECT_FLOAT_EQ(main->OrthographicSize(), 5.0f);
        EXPECT_EQ(main->GetTransform()->Position(), Vector3(0.0f, 0.0f, -10.0f));
        engine::Object::DestroyImmediate(host);
    }
}

// The airport on phones of several shapes and a tablet: the playfield's width fills the screen and
// its top is the screen's top.
TEST_F(ScalerTest, TheAirportFitsItsPlayfieldOnEveryScreen) {
    struct Case {
        int width;
        int height;
        float size;
        float cameraY;
    };
    // The playfield is 5.625 units wide with its top at y 5. On 1080 x 2340 that gives 5.625 x
    // 2340 / 1080 / 2 = 6.09375 and a camera y of 5 - 6.09375 = -1.09375.
    const Case cases[] = {
        {540, 960, 5.0f, 0.0f},
        {720, 1280, 5.0f, 0.0f},
        {1080, 1920, 5.0f, 0.0f},
        {1080, 2340, 6.09375f, -1.09375f},
        {1440, 3200, 6.25f, -1.25f},
        {768, 1024, 3.75f, 1.25f},
    };
    for (const Case& screen : cases) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        engine::Application::SetScreen(screen.width, screen.height, DPI);
        Launch();
        const engine::Camera* camera = engine::Camera::Main();
        ASSERT_NE(camera, nullptr);
        EXPECT_FLOAT_EQ(camera->OrthographicSize(), screen.size);
        EXPECT_EQ(camera->GetTransform()->Position(), Vector3(0.0f, screen.cameraY, Scaler::CAMERA_Z));

        // The canvas of the line list draws its space exactly as the camera draws the world, so
        // figures and planes crossing between the two do not jump, and the list starts at the
        // sky's floor.
        const Vector2 pixels{static_cast<float>(screen.width), static_cast<float>(screen.height)};
        auto* canvas = engine::SceneManager::Find("Airport")->GetComponent<engine::Canvas>();
        const engine::ScreenMapping drawn = canvas->Fit(pixels);
        const engine::ScreenMapping seen = camera->Mapping(pixels);
        EXPECT_NEAR(drawn.topLeft.x, seen.topLeft.x, 1e-4f);
        EXPECT_NEAR(drawn.topLeft.y, seen.topLeft.y, 1e-4f);
        // At 1440 pixels across 5.625 units the scale is 256 pixels per unit, hence a wider
        // tolerance than for the corner.
        EXPECT_NEAR(drawn.pixelsPerUnit, seen.pixelsPerUnit, 1e-3f);
        const auto* list =
            dynamic_cast<const engine::RectTransform*>(engine::SceneManager::Find("LineList")->GetTransform());
        EXPECT_NEAR(list->WorldRect().YMax(), SceneLayout::SKY_FLOOR_Y, 1e-4f);
        EXPECT_NEAR(list->WorldRect().XMin(), -SceneLayout::WORLD_SIZE.x * 0.5f, 1e-4f);
    }
}

}  // namespace
}  // namespace game
