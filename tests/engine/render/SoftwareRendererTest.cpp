/*
 * Draws shapes into small in-memory frames and reads single pixels back with PixelAt, covering
 * fill bounds, blending, clipping, gradients, soft edges and extreme coordinates. Each test builds
 * its own renderer, so no frame or clip state passes between them. Exact comparison is used where
 * the result has no rounding, and Near or a range where it does.
 */
#include "engine/render/SoftwareRenderer.h"

#include "tests/engine/render/PixelAssertions.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using engine::Color;
using engine::Rect;
using engine::Rgba8;
using engine::SoftwareRenderer;
using engine::Vector2;
using rendertest::Near;

TEST(SoftwareRendererTest, FillRectCoversExactlyItsPixels) {
    SoftwareRenderer renderer(40, 30);
    renderer.Clear(Color::Black());
    renderer.FillRect(Rect{10, 5, 20, 10}, Color::Red());
    const Rgba8 red{255, 0, 0, 255};
    const Rgba8 black{0, 0, 0, 255};
    // Right and bottom edges are exclusive: x 10 plus width 20 fills columns 10 to 29, and y 5
    // plus height 10 fills rows 5 to 14.
    EXPECT_EQ(renderer.PixelAt(10, 5), red);
    EXPECT_EQ(renderer.PixelAt(29, 14), red);
    EXPECT_EQ(renderer.PixelAt(9, 5), black);
    EXPECT_EQ(renderer.PixelAt(30, 14), black);
    EXPECT_EQ(renderer.PixelAt(10, 4), black);
    EXPECT_EQ(renderer.PixelAt(10, 15), black);
}

TEST(SoftwareRendererTest, BlendsStraightAlphaSourceOver) {
    struct Case {
        Color background;
        Color paint;
        Rgba8 expected;
    };
    // Each result is paint times its alpha plus background times the rest. Quarter blue on white
    // leaves 255 * 0.75 = 191 in red and green. On the transparent background half green gives 128
    // in both green and alpha, so the stored colour there is already scaled by alpha.
    const Case cases[] = {
        {Color::Black(), Color(1, 0, 0, 0.5f), {128, 0, 0, 255}},
        {Color::White(), Color(0, 0, 1, 0.25f), {191, 191, 255, 255}},
        {Color::White(), Color(0, 0, 0, 0), {255, 255, 255, 255}},
        {Color::Clear(), Color(0, 1, 0, 0.5f), {0, 128, 0, 128}},
        {Color(0.2f, 0.4f, 0.6f), Color(1, 1, 1, 1), {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        SoftwareRenderer renderer(4, 4);
        renderer.Clear(c.background);
        renderer.FillRect(Rect{0, 0, 4, 4}, c.paint);
        EXPECT_TRUE(Near(renderer.PixelAt(2, 2), c.expected));
    }
}

TEST(SoftwareRendererTest, ClipStackIntersectsAndRestores) {
    SoftwareRenderer renderer(40, 40);
    renderer.Clear(Color::Black());
    renderer.PushClip(Rect{0, 0, 20, 40});
    // The pushed clip is cut down by the one below it: columns 0 to 19 and 10 to 39 leave 10 to
    // 19, in rows 10 to 19. Each PopClip brings back the previous area.
    renderer.PushClip(Rect{10, 10, 30, 10});
    renderer.FillRect(Rect{0, 0, 40, 40}, Color::Red());
    renderer.PopClip();
    renderer.FillRect(Rect{0, 30, 40, 10}, Color::Blue());
    renderer.PopClip();
    renderer.FillRect(Rect{0, 39, 40, 1}, Color::Green());

    const Rgba8 black{0, 0, 0, 255};
    EXPECT_EQ(renderer.PixelAt(15, 15), (Rgba8{255, 0, 0, 255}));  // inside both clips
    EXPECT_EQ(renderer.PixelAt(25, 15), black);                    // outside the outer clip
    EXPECT_EQ(renderer.PixelAt(5, 15), black);                     // outside the inner clip
    EXPECT_EQ(renderer.PixelAt(5, 35), (Rgba8{0, 0, 255, 255}));   // outer clip again
    EXPECT_EQ(renderer.PixelAt(25, 35), black);
    EXPECT_EQ(renderer.PixelAt(35, 39), (Rgba8{0, 255, 0, 255}));  // no clip left
}

TEST(SoftwareRendererTest, GradientRunsBetweenItsColours) {
    SoftwareRenderer renderer(20, 100);
    renderer.FillGradientRect(Rect{0, 0, 20, 100}, Color::Black(), Color::White(),
                              engine::GradientDirection::Vertical);
    EXPECT_LT(renderer.PixelAt(10, 0).r, 5);
    // Colour is taken at the pixel's centre: row 50 sits at 50.5 of 100, and 0.505 * 255 is about
    // 129.
    EXPECT_TRUE(Near(renderer.PixelAt(10, 50), Rgba8{129, 129, 129, 255}, 2));
    EXPECT_GT(renderer.PixelAt(10, 99).r, 250);
    EXPECT_EQ(renderer.PixelAt(0, 50), renderer.PixelAt(19, 50));
}

TEST(SoftwareRendererTest, CircleHasSolidInsideAndSoftEdge) {
    SoftwareRenderer renderer(40, 40);
    renderer.Clear(Color::Black());
    renderer.FillCircle(Vector2{20, 20}, 10, Color::White());
    EXPECT_EQ(renderer.PixelAt(20, 20), (Rgba8{255, 255, 255, 255}));
    EXPECT_EQ(renderer.PixelAt(12, 20), (Rgba8{255, 255, 255, 255}));
    EXPECT_EQ(renderer.PixelAt(31, 20), (Rgba8{0, 0, 0, 255}));
    // Inside the circle's bounding square but about 12 from its centre, so this fails if the
    // square's corners get filled.
    EXPECT_EQ(renderer.PixelAt(28, 28), (Rgba8{0, 0, 0, 255}));
    const int edge = renderer.PixelAt(27, 26).r;  // its centre is 0.08 inside the outline
    EXPECT_GT(edge, 20);
    EXPECT_LT(edge, 235);
}

TEST(SoftwareRendererTest, ShapesFarOutsideOrNotANumberDrawNothing) {
    SoftwareRenderer renderer(20, 20);
    renderer.Clear(Color::Black());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // In float, -1e30 + 10 is still -1e30, so this rectangle spans every column yet ends far above
    // the frame.
    renderer.FillRect(Rect{-1e30f, -1e30f, 2e30f, 10}, Color::Red());
    renderer.FillCircle(Vector2{nan, 5}, 4, Color::Red());
    renderer.FillRoundedRect(Rect{1e20f, 0, 1e25f, 10}, 1e22f, Color::Red());
    // A clip with a NaN edge must let nothing through; the fill below covers the whole frame and
    // would show if the clip were ignored.
    renderer.PushClip(Rect{nan, 0, 1e30f, 1e30f});
    renderer.FillRect(Rect{0, 0, 20, 20}, Color::Red());
    renderer.PopClip();
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            ASSERT_EQ(renderer.PixelAt(x, y), (Rgba8{0, 0, 0, 255})) << x << "," << y;
        }
    }
}

}  // namespace
