/*
 * Tests which pixels a triangle covers by drawing half-transparent white over opaque black and
 * counting the results. A pixel drawn once has one known colour, so a gap shows up as black and an
 * overlap as a colour that is neither. The cases go from meshes with shared edges, through
 * triangles too small, flat or extreme to fill normally, to drawing under a clip rectangle. Pixel
 * centres lie at half coordinates, so pixel (x, y) is covered according to the point (x + 0.5, y +
 * 0.5).
 */
#include "engine/render/TriangleRasterizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

using engine::Color;
using engine::Mesh;
using engine::PixelRect;
using engine::Rgba8;
using engine::Texture;
using engine::TriangleRasterizer;
using engine::Vector2;
using engine::Vertex;

// The frames start opaque, so blending changes only the colour and a covered pixel can be matched
// exactly against kOnce.
constexpr Rgba8 kBlack{0, 0, 0, 255};
// Half-transparent white once over black; twice would give 191.
constexpr Rgba8 kOnce{128, 128, 128, 255};

// Takes corners three at a time and gives each its own vertex and index. Neighbouring triangles
// therefore share an edge only through equal coordinates, never through a common index.
Mesh Triangles(const std::vector<Vector2>& corners, Color color) {
    Mesh mesh;
    for (const Vector2& corner : corners) {
        mesh.indices.push_back(static_cast<int>(mesh.vertices.size()));
        mesh.vertices.push_back(Vertex{corner, color, Vector2{}});
    }
    return mesh;
}

// The fill is needed because a new texture reads as transparent, not as kBlack.
Texture BlackFrame(int width, int height) {
    Texture frame(width, height);
    frame.Fill(kBlack);
    return frame;
}

// Counts exact matches only; a pixel that is off by one in a channel belongs to neither kOnce nor
// kBlack and makes the sums below fall short.
int CountPixels(const Texture& frame, Rgba8 colour) {
    int count = 0;
    for (int y = 0; y < frame.Height(); ++y) {
        for (int x = 0; x < frame.Width(); ++x) {
            count += frame.GetPixel(x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

TEST(TriangleRasterizerTest, TrianglesSharingEdgesDrawEachPixelOnce) {
    // A fan about an off-grid centre with corners at awkward fractions, in both windings, and
    // a strip of quads whose shared edges fall exactly on pixel centres.
    const Vector2 centre{20.37f, 19.81f};
    std::vector<Vector2> fan;
    std::vector<Vector2> reversedFan;
    const int spokes = 11;
    for (int i = 0; i < spokes; ++i) {
        const float a0 = 2.0f * std::numbers::pi_v<float> * i / spokes;
        // The end angle of one spoke comes from the same expression as the start angle of the
        // next, so the two triangles get the same corner and really share that edge.
        const float a1 = 2.0f * std::numbers::pi_v<float> * (i + 1) / spokes;
        const Vector2 p0{centre.x + 15.3f * std::cos(a0), centre.y + 14.7f * std::sin(a0)};
        const Vector2 p1{centre.x + 15.3f * std::cos(a1), centre.y + 14.7f * std::sin(a1)};
        fan.insert(fan.end(), {centre, p0, p1});
        reversedFan.insert(reversedFan.end(), {centre, p1, p0});
    }
    std::vector<Vector2> strip;
    for (int i = 0; i < 4; ++i) {
        // The seams fall at x = 9.5, 16.5 and 23.5, which are the centres of columns 9, 16 and 23.
        // Both neighbours touch those centres, and exactly one of them may draw them.
        const float left = 2.5f + 7.0f * i;
        const float right = left + 7.0f;
        strip.insert(strip.end(), {{left, 3.5f}, {right, 3.5f}, {right, 30.5f},
                                   {left, 3.5f}, {right, 30.5f}, {left, 30.5f}});
    }
    struct Case {
        const char* name;
        std::vector<Vector2> corners;
        int coveredAtLeast;
    };
    // The eleven-sided outline has an area of about 669 pixels, some 61 per triangle. A floor of
    // 650 leaves room for rounding at the rim but still catches a missing triangle.
    const Case cases[] = {
        {"fan", fan, 650},
        {"fan wound the other way", reversedFan, 650},
        // 28 columns by 27 rows of centres.
        {"strip", strip, 28 * 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Texture frame = BlackFrame(40, 40);
        TriangleRasterizer::Draw(frame, Triangles(c.corners, Color(1, 1, 1, 0.5f)), nullptr,
                                 PixelRect{0, 0, 40, 40});
        const int once = CountPixels(frame, kOnce);
        // A pixel blended twice is 191 and lands in neither count, so the sum drops below 1600.
        EXPECT_EQ(once + CountPixels(frame, kBlack), 40 * 40) << "a pixel was drawn twice";
        EXPECT_GE(once, c.coveredAtLeast);
    }
    // Level rectangles drawn one by one, as the renderer draws them, share edges the same way.
    Texture rectangles = BlackFrame(40, 40);
    for (int i = 0; i < 4; ++i) {
        const float left = 2.5f + 7.0f * i;
        Mesh quad;
        for (const Vector2 corner : {Vector2{left, 3.5f}, Vector2{left + 7.0f, 3.5f},
                                     Vector2{left + 7.0f, 30.5f}, Vector2{left, 30.5f}}) {
            quad.vertices.push_back(Vertex{corner, Color(1, 1, 1, 0.5f), Vector2{}});
        }
        // Both triangles use vertices 0 and 2, so the diagonal is shared by index here, while the
        // seams between rectangles are shared only by coordinates across separate Draw calls.
        quad.indices = {0, 1, 2, 0, 2, 3};
        TriangleRasterizer::Draw(rectangles, quad, nullptr, PixelRect{0, 0, 40, 40});
    }
    // The count is exact: columns 2 to 29 and rows 3 to 29. The centres on the left and top edges
    // belong to the rectangle, those on the right and bottom edges do not.
    EXPECT_EQ(CountPixels(rectangles, kOnce), 28 * 27);
    EXPECT_EQ(CountPixels(rectangles, kOnce) + CountPixels(rectangles, kBlack), 40 * 40);

    // No gaps: inside the fan every centre is drawn.
    Texture frame = BlackFrame(40, 40);
    TriangleRasterizer::Draw(frame, Triangles(fan, Color(1, 1, 1, 0.5f)), nullptr,
                             PixelRect{0, 0, 40, 40});
    for (int y = 8; y < 32; ++y) {
        for (int x = 9; x < 32; ++x) {
            const float dx = (x + 0.5f - centre.x) / 14.0f;
            const float dy = (y + 0.5f - centre.y) / 13.5f;
            // The tested ellipse has radii of about 12.5 and 12.1, well inside the outline, whose
            // sides come no nearer to the centre than about 14.1. Pixels at the rim, where
            // coverage depends on the edge rule, are left out.
            if (dx * dx + dy * dy < 0.8f) {
                ASSERT_EQ(frame.GetPixel(x, y), kOnce) << x << "," << y;
            }
        }
    }
}

// Each case is drawn alone on a 16 x 16 frame and must cover an exact number of centres. A
// triangle with no area, or with a corner that is not a number, has to leave the frame untouched.
TEST(TriangleRasterizerTest, TinyAndDegenerateTrianglesCoverOnlyTheCentresInside) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Products of two such coordinates reach 1e60, past the largest float, so edge arithmetic done
    // in float would overflow.
    const float huge = 1e30f;
    struct Case {
        const char* name;
        std::vector<Vector2> corners;
        int covered;
    };
    // The first triangle surrounds the centre (5.5, 5.5). The second is nearly the same size but
    // fits between 5.5 and 6.5, so it covers nothing. In the last case row 2 gets columns 0 to 3,
    // and each row below loses its leftmost pixel, which gives 4, 3, 2 and 1.
    const Case cases[] = {
        {"around one centre", {{5.4f, 5.4f}, {5.7f, 5.4f}, {5.5f, 5.7f}}, 1},
        {"between centres", {{5.6f, 5.6f}, {5.9f, 5.6f}, {5.7f, 5.9f}}, 0},
        {"on a line", {{1.0f, 1.0f}, {10.0f, 10.0f}, {5.0f, 5.0f}}, 0},
        {"one point", {{3.5f, 3.5f}, {3.5f, 3.5f}, {3.5f, 3.5f}}, 0},
        // A top edge owns the centres on it, a bottom edge does not.
        {"a sliver hanging from a row of centres", {{0.0f, 7.5f}, {16.0f, 7.5f}, {8.0f, 7.5001f}}, 16},
        {"a sliver standing on a row of centres", {{0.0f, 7.5f}, {8.0f, 7.4999f}, {16.0f, 7.5f}}, 0},
        {"not a number", {{nan, 1.0f}, {10.0f, 1.0f}, {5.0f, 10.0f}}, 0},
        {"far outside", {{-huge, -huge}, {huge, -huge}, {0.0f, -huge * 0.5f}}, 0},
        // Its top edge runs through the centres of row 2 and owns them; its right edge passes
        // the centre of (4,3) and does not.
        {"edges through centres", {{0.5f, 2.5f}, {4.5f, 2.5f}, {4.5f, 6.5f}}, 4 + 3 + 2 + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Texture frame = BlackFrame(16, 16);
        TriangleRasterizer::Draw(frame, Triangles(c.corners, Color(1, 1, 1, 0.5f)), nullptr,
                                 PixelRect{0, 0, 16, 16});
        EXPECT_EQ(CountPixels(frame, kOnce), c.covered);
        // Also catches stray pixels of another colour, which the count of kOnce alone would miss.
        EXPECT_EQ(CountPixels(frame, kOnce) + CountPixels(frame, kBlack), 16 * 16);
    }
}

// Draws each mesh twice, once over the whole frame and once clipped. Inside the clip both must
// agree pixel for pixel, so colours and texture coordinates may not start afresh at the clip's
// edge; outside it the frame must stay black.
TEST(TriangleRasterizerTest, ClipLimitsEveryKindOfMesh) {
    Texture picture(3, 3);
    picture.Fill(Rgba8{0, 255, 0, 255});
    // Builds a 12 x 12 square about (10, 10), turned by the angle in radians. At angle 0 it spans
    // 4 to 16 on both axes.
    const auto quad = [](float angle, Color color) {
        Mesh mesh;
        const Vector2 centre{10.0f, 10.0f};
        const float cosine = std::cos(angle);
        const float sine = std::sin(angle);
        const Vector2 corners[] = {{-6, -6}, {6, -6}, {6, 6}, {-6, 6}};
        const Vector2 uvs[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i < 4; ++i) {
            const Vector2 p = corners[i];
            mesh.vertices.push_back(Vertex{
                Vector2{centre.x + p.x * cosine - p.y * sine, centre.y + p.x * sine + p.y * cosine},
                color, uvs[i]});
        }
        mesh.indices = {0, 1, 2, 0, 2, 3};
        return mesh;
    };
    struct Case {
        const char* name;
        Mesh mesh;
        const Texture* texture;
    };
    Mesh shaded = quad(0.0f, Color::White());
    // One red corner among white ones makes the colour vary across the mesh, so a wrong starting
    // point for the blend would show.
    shaded.vertices[2].color = Color::Red();
    const Case cases[] = {
        {"level solid", quad(0.0f, Color::Red()), nullptr},
        {"level picture", quad(0.0f, Color::White()), &picture},
        {"turned picture", quad(0.3f, Color::White()), &picture},
        {"shaded", shaded, nullptr},
    };
    // Covers x 7 to 11 and y 8 to 11, which lies wholly inside the square at both angles, so each
    // edge of the clip cuts through drawn pixels.
    const PixelRect clip{7, 8, 5, 4};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Texture whole = BlackFrame(20, 20);
        TriangleRasterizer::Draw(whole, c.mesh, c.texture, PixelRect{0, 0, 20, 20});
        Texture clipped = BlackFrame(20, 20);
        TriangleRasterizer::Draw(clipped, c.mesh, c.texture, clip);
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 20; ++x) {
                const bool inside = x >= clip.x && x < clip.x + clip.width && y >= clip.y &&
                                    y < clip.y + clip.height;
                ASSERT_EQ(clipped.GetPixel(x, y), inside ? whole.GetPixel(x, y) : kBlack)
                    << x << "," << y;
            }
        }
        // Without this the comparison would also pass if neither call drew a thing.
        EXPECT_NE(whole.GetPixel(9, 9), kBlack);
    }
}

}  // namespace
