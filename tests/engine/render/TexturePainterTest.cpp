/*
 * Paints shapes, strokes, gradients and shadows straight into a Texture through TexturePainter and
 * reads the texels back. The painter works on the texture it was built with, so results are
 * visible without a separate finishing call.
 */
#include "engine/render/TexturePainter.h"

#include "tests/engine/render/PixelAssertions.h"

#include <gtest/gtest.h>

namespace {

using engine::Color;
using engine::Paint;
using engine::Rect;
using engine::Rgba8;
using engine::Texture;
using engine::TexturePainter;
using engine::Vector2;

TEST(TexturePainterTest, ShapesHaveSolidInsidesAndSoftEdges) {
    Texture texture(40, 40);
    TexturePainter painter(texture);
    painter.FillCircle(Vector2{20, 20}, 10, Color::Red());
    EXPECT_EQ(texture.GetPixel(20, 20), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(texture.GetPixel(31, 20).a, 0);
    // On a transparent texture an edge texel keeps the shape's colour and is partly opaque.
    const Rgba8 edge = texture.GetPixel(27, 26);
    // Full red with partial alpha: coverage goes into alpha alone and does not darken the colour,
    // so the edge shows no dark fringe when drawn later.
    EXPECT_EQ(edge.r, 255);
    EXPECT_GT(edge.a, 40);
    EXPECT_LT(edge.a, 220);

    // A concave arrow: the notch between its tail fins stays empty.
    Texture arrow(30, 30);
    TexturePainter(arrow).FillPolygon(
        std::vector<Vector2>{{15, 2}, {28, 28}, {15, 18}, {2, 28}}, Color::White());
    EXPECT_EQ(arrow.GetPixel(15, 10).a, 255);
    // Row 24 lies below the notch point at y 18 and between the fins, so filling the convex
    // outline would fail here.
    EXPECT_EQ(arrow.GetPixel(15, 24).a, 0);
    EXPECT_EQ(arrow.GetPixel(19, 15).a, 255);
}

TEST(TexturePainterTest, StrokesAreHollowAndBlendOverWhatIsThere) {
    Texture texture(40, 40);
    TexturePainter painter(texture);
    painter.Clear(Color::Blue());
    painter.StrokeRoundedRect(Rect{5, 5, 30, 30}, 6, 2, Color(1, 1, 1, 0.5f));
    EXPECT_EQ(texture.GetPixel(20, 20), (Rgba8{0, 0, 255, 255}));
    // The row at y 5 is in the 2 wide stroke. Half white over blue lifts red and green to 128 and
    // leaves blue at 255.
    EXPECT_TRUE(rendertest::Near(texture.GetPixel(20, 5), Rgba8{128, 128, 255, 255}));
    EXPECT_EQ(texture.GetPixel(20, 1), (Rgba8{0, 0, 255, 255}));
}

TEST(TexturePainterTest, GradientsAndShadowsFadeTheRightWay) {
    Texture texture(100, 20);
    TexturePainter painter(texture);
    painter.FillRect(Rect{0, 0, 100, 20},
                     Paint::Linear(Vector2{0, 0}, Color::Black(), Vector2{100, 0}, Color::White()));
    EXPECT_LT(texture.GetPixel(0, 10).r, 3);
    EXPECT_NEAR(texture.GetPixel(50, 10).r, 129, 2);
    EXPECT_GT(texture.GetPixel(99, 10).r, 252);

    Texture shadow(60, 60);
    // The shadow is solid well inside the rectangle, near half strength on its edge at x 20, still
    // faintly there 6 texels out and gone 18 texels out.
    TexturePainter(shadow).SoftShadow(Rect{20, 20, 20, 20}, 4, 8, Color::Black());
    const int inside = shadow.GetPixel(30, 30).a;
    const int onEdge = shadow.GetPixel(20, 30).a;
    const int outside = shadow.GetPixel(14, 30).a;
    EXPECT_EQ(inside, 255);
    EXPECT_NEAR(onEdge, 128, 20);
    EXPECT_GT(outside, 0);
    EXPECT_LT(outside, onEdge);
    EXPECT_EQ(shadow.GetPixel(2, 30).a, 0);
}

}  // namespace
