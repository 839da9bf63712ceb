/*
 * Sends one fixed series of draw calls through the engine::Renderer interface to a NullRenderer,
 * then compares its tallies and recorded texts with hand-counted values. A second test pins down
 * the text measure it reports.
 */
#include "engine/render/NullRenderer.h"

#include <gtest/gtest.h>

namespace {

using engine::Color;
using engine::Rect;
using engine::Vector2;

TEST(NullRendererTest, CountsEachKindOfCall) {
    engine::NullRenderer null;
    engine::Renderer& renderer = null;
    const engine::Texture texture(2, 2);
    renderer.Clear(Color::Black());
    renderer.FillRect(Rect{0, 0, 1, 1}, Color::Red());
    renderer.FillRect(Rect{0, 0, 1, 1}, Color::Red());
    renderer.FillCircle(Vector2{1, 1}, 1, Color::Red());
    renderer.FillTriangle(Vector2{0, 0}, Vector2{1, 0}, Vector2{0, 1}, Color::Red());
    renderer.DrawSprite(engine::Sprite::FromTexture(std::make_shared<engine::Texture>(2, 2)),
                        Rect{0, 0, 2, 2});
    renderer.DrawTexture(texture, Rect{0, 0, 2, 2});
    renderer.PushClip(Rect{0, 0, 1, 1});
    renderer.PopClip();
    renderer.DrawTextInRect("Play", Rect{0, 0, 100, 20}, {10.0f}, Color::White(),
                            engine::TextAlign::Center);
    renderer.Present();

    engine::RenderCallCounts expected;
    expected.clears = 1;
    expected.rects = 2;
    expected.ellipses = 1;
    expected.polygons = 1;
    // DrawSprite and DrawTexture share this tally, so one call of each gives 2; likewise the
    // circle counts as an ellipse and the triangle as a polygon.
    expected.textures = 2;
    expected.clipPushes = 1;
    expected.clipPops = 1;
    expected.texts = 1;
    expected.presents = 1;
    EXPECT_EQ(null.Counts(), expected);
    EXPECT_EQ(null.DrawnTexts(), std::vector<std::string>{"Play"});
    null.ResetCounts();
    EXPECT_EQ(null.Counts(), engine::RenderCallCounts{});
}

TEST(NullRendererTest, MeasuresCharactersNotBytes) {
    engine::NullRenderer renderer;
    EXPECT_EQ(renderer.MeasureText("abcd", {10.0f}).x, 20.0f);
    // The literal is split because a hex escape takes every hex digit after it, so the 5 would
    // join \xAC. Four bytes make two characters, hence 10 at 5 per character, not 20.
    EXPECT_EQ(renderer.MeasureText("\xE2\x82\xAC" "5", {10.0f}).x, 10.0f);  // "€5"
    EXPECT_EQ(renderer.MeasureText("", {10.0f}).y, renderer.MeasureFont({10.0f}).lineHeight);
}

}  // namespace
