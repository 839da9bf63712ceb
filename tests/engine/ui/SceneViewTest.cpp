/*
 * Checks what a SceneView shows and which object a pointer reaches. The drawing tests lay solid
 * red and blue squares over each other, render into memory and read pixels back to learn which one
 * ended on top, for sprites in the world and for sprites nested in a canvas. The click tests run
 * on frames instead: they queue taps in screen pixels and count the clicks that arrive at a world
 * object. Sorting layers are static state, so a test that uses a layer by name defines it first.
 */
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/TexturePainter.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HitArea.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/SceneView.h"
#include "engine/ui/SortingLayers.h"
#include "engine/ui/SpriteRenderer.h"

#include "UiFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>

namespace {

using engine::Color;

// The camera keeps its default view, and the pixel figures in the tests below rest on that view.
engine::GameObject* MainCamera() {
    auto* object = engine::GameObject::Create("Main Camera");
    object->SetTag(std::string(engine::Camera::MainCameraTag));
    object->AddComponent<engine::Camera>();
    return object;
}

// Two solid squares at the screen's centre; the one drawn last shows.
struct SortCase {
    const char* name;
    int firstOrder;
    float firstZ;
    int secondOrder;
    float secondZ;
    bool firstOnTop;
    // Applies to the first square only; the second one stays on "Default".
    const char* firstLayer = "Default";
};

class WorldSortTest : public testing::TestWithParam<SortCase> {};

TEST_P(WorldSortTest, SortingLayerThenOrderThenFarthestZThenHierarchyDecidesWhatIsOnTop) {
    const SortCase& c = GetParam();
    // Must come before the squares are made, because naming an undefined layer throws.
    engine::SortingLayers::Define({"Over"});
    engine::SoftwareRenderer renderer(20, 20);
    engine::SceneView view(renderer);
    MainCamera();
    const auto add = [](Color color, int order, float z, const char* layer) {
        auto texture = engine::TexturePainter::NewTexture(10, 10);
        engine::TexturePainter(*texture).Clear(color);
        auto* object = engine::GameObject::Create("Square");
        object->GetTransform()->SetPosition({0.0f, 0.0f, z});
        // At one pixel per unit the square is 10 units wide, as much as the camera shows in
        // height, so both squares cover the sampled pixel.
        auto* sprite = object->AddComponent<engine::SpriteRenderer>(engine::Sprite::FromTexture(texture, 1.0f));
        sprite->SetSortingOrder(order);
        sprite->SetSortingLayerName(layer);
    };
    add(Color::Red(), c.firstOrder, c.firstZ, c.firstLayer);
    add(Color::Blue(), c.secondOrder, c.secondZ, "Default");
    view.Render();
    const auto pixel = renderer.PixelAt(10, 10);
    // Both channels are checked, so a bare background or a blend of the two squares fails as well.
    EXPECT_EQ(pixel.r, c.firstOnTop ? 255 : 0);
    EXPECT_EQ(pixel.b, c.firstOnTop ? 0 : 255);
}

// In the last three cases the weaker rules favour the blue square. With order 1 against 0, for
// example, red wins although blue is nearer (z -5 against 5) and later in the hierarchy.
INSTANTIATE_TEST_SUITE_P(Cases, WorldSortTest,
                         testing::Values(SortCase{"later_in_hierarchy_on_top", 0, 0.0f, 0, 0.0f, false},
                                         SortCase{"higher_order_on_top", 1, 5.0f, 0, -5.0f, true},
                                         SortCase{"nearer_z_on_top", 0, -1.0f, 0, 1.0f, true},
                                         SortCase{"later_layer_on_top_whatever_the_order", -5, 5.0f, 0, -5.0f, true, "Over"}),
                         [](const testing::TestParamInfo<SortCase>& info) { return std::string(info.param.name); });

// A sprite with a child sprite at the same place inside a canvas: a child sorting below its parent
// draws beneath it (a shadow), otherwise children draw over their parent.
class CanvasChildOrderTest : public testing::TestWithParam<std::pair<int, bool>> {};

TEST_P(CanvasChildOrderTest, AChildSortingBelowItsParentIsDrawnBeneathIt) {
    const auto [childOrder, parentOnTop] = GetParam();
    engine::SoftwareRenderer renderer(100, 100);
    engine::SceneView view(renderer);
    auto* canvasObject = engine::GameObject::Create("Canvas");
    canvasObject->AddComponent<engine::Canvas>()->SetScaleMode(engine::Canvas::ScaleMode::ConstantPixelSize);
    const auto square = [](Color color, engine::Transform* parent, int order) {
        auto texture = engine::TexturePainter::NewTexture(10, 10);
        engine::TexturePainter(*texture).Clear(color);
        auto* object = engine::GameObject::Create("Square", parent);
        object->AddComponent<engine::SpriteRenderer>(engine::Sprite::FromTexture(texture, 1.0f))->SetSortingOrder(order);
        return object;
    };
    auto* plane = square(Color::Red(), canvasObject->GetTransform(), 0);
    square(Color::Blue(), plane->GetTransform(), childOrder);
    view.Render();

    // The squares have the same size and place, so the upper one must hide the lower one
    // completely. Counting over the whole picture avoids relying on where the canvas puts them.
    int red = 0;
    int blue = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            const auto pixel = renderer.PixelAt(x, y);
            red += pixel.r == 255 && pixel.b == 0 ? 1 : 0;
            blue += pixel.b == 255 && pixel.r == 0 ? 1 : 0;
        }
    }
    EXPECT_GT(parentOnTop ? red : blue, 0);
    EXPECT_EQ(parentOnTop ? blue : red, 0);
}

TEST(SortingLayersTest, AnUndefinedLayerIsRefused) {
    engine::SortingLayers::Define({"Over"});
    EXPECT_EQ(engine::SortingLayers::IndexOf("Default"), 0);
    EXPECT_EQ(engine::SortingLayers::IndexOf("Over"), 1);
    engine::SpriteRenderer sprite;
    EXPECT_THROW(sprite.SetSortingLayerName("Under"), std::invalid_argument);
    // The refused name leaves the sprite on the default layer.
    EXPECT_EQ(sprite.SortingLayer(), 0);
}

INSTANTIATE_TEST_SUITE_P(Orders, CanvasChildOrderTest,
                         testing::Values(std::pair{-1, true}, std::pair{0, false}, std::pair{1, false}));

class ClickCounter : public engine::ComponentOf<ClickCounter>, public engine::IPointerClickHandler {
public:
    void OnPointerClick(const engine::PointerEventData&) override { ++clicks; }
    int clicks = 0;
};

// The camera shows 5.625 x 10 units on 540 x 960 pixels: 96 pixels per unit.
class WorldClickTest : public testing::Test, public UiFixture {
protected:
    // The UiFixture base is built first, so the canvas and the attached view already exist here.
    WorldClickTest() {
        MainCamera();
        bird = engine::GameObject::Create("Bird");
        bird->GetTransform()->SetPosition({1.0f, 1.0f, 0.0f});
        bird->AddComponent<engine::HitArea>(engine::Vector2{1.0f, 0.5f});
        counter = bird->AddComponent<ClickCounter>();
    }

    engine::GameObject* bird = nullptr;
    ClickCounter* counter = nullptr;
};

// The bird at (1, 1) appears at 270 + 96 = 366, 480 - 96 = 384. Its 1 x 0.5 area reaches 48 pixels
// sideways and 24 up or down: (410, 400) is 44 and 16 away and hits, while (366, 420) is 36 below
// and misses.
TEST_F(WorldClickTest, ATapInsideTheHitAreaReachesTheWorldObject) {
    Tap(366.0f, 384.0f);
    Tap(410.0f, 400.0f);
    EXPECT_EQ(counter->clicks, 2);
    Tap(366.0f, 420.0f);
    EXPECT_EQ(counter->clicks, 2);
}

// The panel is centred on the bird's own screen point, 366, 384. It has no click handler, yet the
// tap must not fall through to the bird.
TEST_F(WorldClickTest, AGraphicOverTheObjectTakesTheTapFirst) {
    AddImage("Panel", {96.0f, 96.0f}, {200.0f, 200.0f});
    Tap(366.0f, 384.0f);
    EXPECT_EQ(counter->clicks, 0);
}

}  // namespace
