/*
 * Measures and draws strings with SoftwareRenderer, then scans the frame for inked pixels to see
 * that both agree. It also covers tint, size, a font file that does not exist and a change of
 * fonts on a live renderer. FindInk relies on the frame having been cleared to black before the
 * text is drawn.
 */
#include "engine/render/SoftwareRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using engine::Color;
using engine::SoftwareRenderer;
using engine::TextStyle;
using engine::Vector2;

struct InkBox {
    // The box starts inside out, so the first inked pixel sets all four sides. With no ink it
    // stays that way, so check pixels before using the sides.
    int left = 1 << 30;
    int top = 1 << 30;
    int right = -1;
    int bottom = -1;
    int pixels = 0;
};

// The box around every pixel that is not the black background.
InkBox FindInk(const SoftwareRenderer& renderer) {
    InkBox box;
    const auto& frame = renderer.Frame();
    for (int y = 0; y < frame.Height(); ++y) {
        for (int x = 0; x < frame.Width(); ++x) {
            const auto p = frame.GetPixel(x, y);
            // Alpha is left out of the sum because the black background is itself opaque.
            if (p.r + p.g + p.b > 0) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
                ++box.pixels;
            }
        }
    }
    return box;
}

TEST(TextTest, DrawnRunFitsItsMeasure) {
    for (const bool bold : {false, true}) {
        SCOPED_TRACE(bold ? "bold" : "regular");
        SoftwareRenderer renderer(400, 100);
        renderer.Clear(Color::Black());
        const TextStyle style{32.0f, bold};
        const Vector2 size = renderer.MeasureText("Gate 12 $1.5K", style);
        // Stops here if the text has almost no width, as with a font that did not load, since the
        // bounds below would then prove nothing.
        ASSERT_GT(size.x, 100.0f);
        EXPECT_NEAR(size.y, renderer.MeasureFont(style).lineHeight, 3.0f);
        renderer.DrawText("Gate 12 $1.5K", Vector2{20, 10}, style, Color::Yellow());

        const InkBox ink = FindInk(renderer);
        ASSERT_GT(ink.pixels, 200);
        EXPECT_GE(ink.left, 20);
        EXPECT_GE(ink.top, 10);
        EXPECT_LE(ink.right, 20 + size.x);
        EXPECT_LE(ink.bottom, 10 + size.y);
        // The ink spans most of the measured width, so measure and draw use the same font.
        EXPECT_GT(ink.right - ink.left, size.x * 0.85f);
    }
}

TEST(TextTest, TintAndSizeApply) {
    SoftwareRenderer renderer(200, 60);
    // Doubling the size should about double the width; 1.8 leaves room for rounding of glyph
    // widths.
    EXPECT_GT(renderer.MeasureText("Coins", {40.0f}).x, renderer.MeasureText("Coins", {20.0f}).x * 1.8f);
    EXPECT_EQ(renderer.MeasureText("", {20.0f}).x, 0.0f);
    renderer.Clear(Color::Black());
    // Upright bars are thick enough at this size to have fully covered pixels, which must reach
    // 255 red and not just an edge shade.
    renderer.DrawText("|||", Vector2{10, 5}, {40.0f}, Color::Red());
    int pureRed = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 200; ++x) {
            const auto p = renderer.PixelAt(x, y);
            EXPECT_EQ(p.g, 0);
            EXPECT_EQ(p.b, 0);
            pureRed += p.r == 255 ? 1 : 0;
        }
    }
    EXPECT_GT(pureRed, 20);
}

TEST(TextTest, MissingFontIsReportedAndDrawsNothing) {
    engine::FontFiles missing;
    // Only the regular path is replaced; bold keeps its default, which the last check depends on.
    missing.regular = "/nonexistent/font.ttf";
    SoftwareRenderer renderer(100, 40, missing);
    renderer.Clear(Color::Black());
    EXPECT_EQ(renderer.MeasureText("Hello", {20.0f}).x, 0.0f);
    renderer.DrawText("Hello", Vector2{0, 0}, {20.0f}, Color::White());
    EXPECT_EQ(FindInk(renderer).pixels, 0);
    // The bold face is still there.
    EXPECT_GT(renderer.MeasureText("Hello", {20.0f, true}).x, 0.0f);
}

TEST(TextTest, SwitchingFontsDropsCachedRunsAndWidths) {
    SoftwareRenderer renderer(100, 40);
    const TextStyle style{20.0f};
    const float width = renderer.MeasureText("Hello", style).x;
    ASSERT_GT(width, 0.0f);
    EXPECT_EQ(renderer.MeasureText("Hello", style).x, width);
    // Measuring, drawing and presenting first gives the renderer the chance to store a width and a
    // drawn run for this text and style. The same text and style are used after the switch, so
    // anything stale would show up.
    renderer.DrawText("Hello", Vector2{0, 0}, style, Color::White());
    renderer.Present();

    engine::FontFiles missing;
    missing.regular = "/nonexistent/font.ttf";
    renderer.SetFontFiles(missing);
    // Wipes the text drawn with the old font; otherwise FindInk would count its pixels.
    renderer.Clear(Color::Black());
    EXPECT_EQ(renderer.MeasureText("Hello", style).x, 0.0f);
    renderer.DrawText("Hello", Vector2{0, 0}, style, Color::White());
    EXPECT_EQ(FindInk(renderer).pixels, 0);
}

}  // namespace
