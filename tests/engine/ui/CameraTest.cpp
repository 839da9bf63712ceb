/*
 * Checks the conversion between world units and screen pixels, the lookup of the main camera and
 * the refusal of a bad size. The camera stands away from the origin, so a conversion that forgets
 * its position fails.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/Camera.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using engine::Vector2;
using engine::Vector3;

// 5 units of half-height on a 540 x 960 screen: 96 pixels per unit, 5.625 units across.
class CameraTest : public testing::Test {
protected:
    CameraTest() {
        object = engine::GameObject::Create("Main Camera");
        object->SetTag(std::string(engine::Camera::MainCameraTag));
        object->GetTransform()->SetPosition({1.0f, 2.0f, -10.0f});
        camera = object->AddComponent<engine::Camera>();
    }

    static constexpr Vector2 Screen{540.0f, 960.0f};
    engine::GameObject* object = nullptr;
    engine::Camera* camera = nullptr;
};

TEST_F(CameraTest, WorldPointsLandOnTheScreenWithYDown) {
    EXPECT_EQ(camera->WorldToScreenPoint({1.0f, 2.0f, 0.0f}, Screen), (Vector2{270.0f, 480.0f}));
    // One unit right and two up of the camera: 270 + 96 = 366 and 480 - 192 = 288. The point's z
    // of 3 changes nothing.
    EXPECT_EQ(camera->WorldToScreenPoint({2.0f, 4.0f, 3.0f}, Screen), (Vector2{366.0f, 288.0f}));
    // Half the width to the left and 5 units up is the top left corner, pixel (0, 0).
    EXPECT_EQ(camera->WorldToScreenPoint({1.0f - 2.8125f, 7.0f, 0.0f}, Screen), (Vector2{0.0f, 0.0f}));
}

TEST_F(CameraTest, ScreenToWorldInvertsWorldToScreen) {
    const Vector3 world = camera->ScreenToWorldPoint({100.0f, 700.0f}, Screen);
    const Vector2 back = camera->WorldToScreenPoint(world, Screen);
    EXPECT_NEAR(back.x, 100.0f, 1e-3f);
    EXPECT_NEAR(back.y, 700.0f, 1e-3f);
    EXPECT_EQ(world.z, 0.0f);
}

TEST_F(CameraTest, MainIsTheActiveTaggedCamera) {
    EXPECT_EQ(engine::Camera::Main(), camera);
    object->SetActive(false);
    // The tag alone is not enough; an inactive object's camera is passed over.
    EXPECT_EQ(engine::Camera::Main(), nullptr);
}

TEST_F(CameraTest, RefusesANonPositiveSize) {
    EXPECT_THROW(camera->SetOrthographicSize(0.0f), std::invalid_argument);
    camera->SetOrthographicSize(2.5f);
    // Half the size doubles the scale to 192 pixels per unit, so one unit right is 270 + 192 =
    // 462.
    EXPECT_EQ(camera->WorldToScreenPoint({2.0f, 2.0f, 0.0f}, Screen), (Vector2{462.0f, 480.0f}));
}

}  // namespace
