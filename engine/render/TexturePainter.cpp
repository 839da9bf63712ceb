/*
 * Paints anti-aliased shapes into a Texture by measuring how far each texel centre lies from the
 * shape's outline. Each shape method checks its sizes, works out bounds and passes Cover a
 * function from point to coverage. Cover hands this to Texture::Draw, so painting may happen much
 * later; CoverNow then walks the texels in the bounds and BlendOver mixes in the paint. Distances
 * are negative inside, and shapes overlay one another in the order of the calls.
 */
#include "engine/render/TexturePainter.h"

#include "engine/render/PixelRect.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

// Edges in texel coordinates, before the extra texel CoverNow adds and before clipping to the
// texture.
struct Bounds {
    float left;
    float top;
    float right;
    float bottom;
};

// Lays a colour with the given coverage over a texel, straight alpha.
void BlendOver(std::uint8_t* texel, const Color& colour, float coverage) {
    const float sourceAlpha = std::clamp(colour.a * coverage, 0.0f, 1.0f);
    if (sourceAlpha <= 0.0f) {
        return;
    }
    // Straight alpha means each colour is weighted by its alpha and the sum divided by the
    // resulting alpha, which is above zero because sourceAlpha is. White at 0.5 over opaque black
    // keeps 0.5, gives alpha 1 and a channel of 0.5, stored as 128.
    const float destinationAlpha = texel[3] / 255.0f;
    const float keep = destinationAlpha * (1.0f - sourceAlpha);
    const float outAlpha = sourceAlpha + keep;
    const float channels[3] = {colour.r, colour.g, colour.b};
    for (int c = 0; c < 3; ++c) {
        const float mixed = (channels[c] * sourceAlpha + texel[c] / 255.0f * keep) / outAlpha;
        texel[c] = static_cast<std::uint8_t>(std::clamp(mixed, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
    texel[3] = static_cast<std::uint8_t>(outAlpha * 255.0f + 0.5f);
}

// Visits the texels near the bounds; coverage(point) says how much of the texel the shape
// covers, from its distance to the shape.
template <typename CoverageFunction>
void CoverNow(Texture& target, Bounds bounds, const Paint& paint, const CoverageFunction& coverage) {
    // The extra texel on each side leaves room for the soft edge, which reaches half a texel past
    // the outline. The right and bottom limits are exclusive: bounds from 10 to 20 visit texels 9
    // to 20. Clipping to the texture keeps the pointer arithmetic below in range.
    const int x0 = ClampToPixel(std::floor(bounds.left - 1.0f), 0, target.Width());
    const int y0 = ClampToPixel(std::floor(bounds.top - 1.0f), 0, target.Height());
    const int x1 = ClampToPixel(std::ceil(bounds.right + 1.0f), 0, target.Width());
    const int y1 = ClampToPixel(std::ceil(bounds.bottom + 1.0f), 0, target.Height());
    // Returns before MutablePixels, so a shape wholly outside does not advance the generation.
    if (x1 <= x0 || y1 <= y0) {
        return;
    }
    std::uint8_t* pixels = target.MutablePixels().data();
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // Distance and paint are both taken at the texel's centre.
            const Vector2 point{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            const float amount = coverage(point);
            if (amount > 0.0f) {
                BlendOver(pixels + (static_cast<std::size_t>(y) * target.Width() + x) * 4,
                          paint.At(point), amount);
            }
        }
    }
}

// Paints the shape when the texture's pixels are first needed; coverage keeps its own copies of
// what it measures against.
template <typename CoverageFunction>
void Cover(Texture& target, Bounds bounds, const Paint& paint, CoverageFunction coverage) {
    // Everything is captured by value because the stroke may run after the caller's arguments are
    // gone. The texture comes in as a parameter, not as a captured reference to target.
    target.Draw([bounds, paint, coverage = std::move(coverage)](Texture& pixels) {
        CoverNow(pixels, bounds, paint, coverage);
    });
}

// Coverage of a texel whose centre is at this signed distance from an edge (negative inside).
float EdgeCoverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

// Falls smoothly from 1 at blur inside the outline to 0 at blur outside, passing 0.5 on the
// outline. With blur 4 and distance 2, t is 0.75 and the coverage about 0.16. Without a positive
// blur it becomes the plain one-texel edge, which also avoids dividing by zero.
float SoftCoverage(float distance, float blur) {
    if (!(blur > 0.0f)) {
        return EdgeCoverage(distance);
    }
    const float t = std::clamp((distance + blur) / (2.0f * blur), 0.0f, 1.0f);
    return 1.0f - t * t * (3.0f - 2.0f * t);
}

// Uses symmetry to treat the four corners as one: qx and qy are offsets from the centre of the
// corner's circle. For a 20 by 10 rectangle at the origin with radius 2, the point (25, 5) gives
// qx 7 and qy -3, so the distance is 7 - 2 = 5. Inside, where both are negative, the larger one
// counts, as it belongs to the nearer side.
float RoundedRectDistance(Vector2 point, const Rect& rect, float radius) {
    // A radius above half the shorter side would make the corner circles overlap, so 50 on a 20 by
    // 10 rectangle becomes 5.
    radius = std::clamp(radius, 0.0f, std::min(rect.width, rect.height) * 0.5f);
    const Vector2 centre = rect.Center();
    const float qx = std::abs(point.x - centre.x) - (rect.width * 0.5f - radius);
    const float qy = std::abs(point.y - centre.y) - (rect.height * 0.5f - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// A close estimate of the distance to an ellipse's outline: exact for circles and good to a
// fraction of a texel near the edge, which is all the anti-aliasing needs.
float EllipseDistance(Vector2 point, Vector2 centre, Vector2 radii) {
    const float px = (point.x - centre.x) / radii.x;
    const float py = (point.y - centre.y) / radii.y;
    // k0 is 1 on the outline, and k1 scales the result back to texels. In a circle of radius 10, a
    // point 5 from the centre has k0 0.5 and k1 0.05, giving -5. Both radii must be above zero,
    // which callers check with HasArea.
    const float k0 = std::hypot(px, py);
    const float k1 = std::hypot(px / radii.x, py / radii.y);
    // At the centre k1 is zero and cannot divide; the nearest outline is the shorter radius away.
    if (k1 <= 0.0f) {
        return -std::min(radii.x, radii.y);
    }
    return k0 * (k0 - 1.0f) / k1;
}

// Projects the point onto the segment and clamps to its ends, so strokes get round caps. When both
// ends coincide, t is 0 and the result is the distance to that point.
float SegmentDistance(Vector2 point, Vector2 a, Vector2 b) {
    const Vector2 along = b - a;
    const float lengthSquared = along.SqrMagnitude();
    const float t =
        lengthSquared > 0.0f ? std::clamp(Vector2::Dot(point - a, along) / lengthSquared, 0.0f, 1.0f)
                             : 0.0f;
    return Vector2::Distance(point, a + along * t);
}

// Distance to the outline, negative inside (even-odd rule).
float PolygonDistance(Vector2 point, std::span<const Vector2> points) {
    float nearest = INFINITY;
    bool inside = false;
    // Starting j at the last point includes the edge that closes the polygon.
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Vector2& a = points[j];
        const Vector2& b = points[i];
        nearest = std::min(nearest, SegmentDistance(point, a, b));
        // Counts the edges crossed to the right of the point; an odd count means inside. Comparing
        // with > on both ends counts a vertex shared by two edges once, and skips level edges,
        // whose a.y - b.y would be a zero divisor.
        if ((b.y > point.y) != (a.y > point.y) &&
            point.x < (a.x - b.x) * (point.y - b.y) / (a.y - b.y) + b.x) {
            inside = !inside;
        }
    }
    return inside ? -nearest : nearest;
}

Bounds PolygonBounds(std::span<const Vector2> points, float margin) {
    // Starts inside out, so the first point sets all four edges.
    Bounds bounds{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const Vector2& p : points) {
        bounds = {std::min(bounds.left, p.x), std::min(bounds.top, p.y),
                  std::max(bounds.right, p.x), std::max(bounds.bottom, p.y)};
    }
    return {bounds.left - margin, bounds.top - margin, bounds.right + margin,
            bounds.bottom + margin};
}

Bounds RectBounds(const Rect& rect, float margin) {
    return {rect.x - margin, rect.y - margin, rect.x + rect.width + margin,
            rect.y + rect.height + margin};
}

// False for NaN sizes too, as such comparisons fail.
bool HasArea(const Rect& rect) { return rect.width > 0.0f && rect.height > 0.0f; }
bool HasArea(Vector2 radii) { return radii.x > 0.0f && radii.y > 0.0f; }

}  // namespace

std::shared_ptr<Texture> TexturePainter::NewTexture(int width, int height) {
    return std::make_shared<Texture>(width, height);
}

void TexturePainter::Clear(Color color) {
    const Rgba8 texel{color.RedByte(), color.GreenByte(), color.BlueByte(), color.AlphaByte()};
    // Queued like any shape, so it keeps its place among them. Fill replaces the texels, so a
    // transparent colour erases what was painted before.
    _target.Draw([texel](Texture& pixels) { pixels.Fill(texel); });
}

void TexturePainter::FillRect(const Rect& rect, const Paint& paint) {
    FillRoundedRect(rect, 0.0f, paint);
}

void TexturePainter::FillRoundedRect(const Rect& rect, float radius, const Paint& paint) {
    if (!HasArea(rect)) {
        return;
    }
    Cover(_target, RectBounds(rect, 0.0f), paint, [=](Vector2 p) {
        return EdgeCoverage(RoundedRectDistance(p, rect, radius));
    });
}

void TexturePainter::FillEllipse(Vector2 centre, Vector2 radii, const Paint& paint) {
    if (!HasArea(radii)) {
        return;
    }
    // No margin for the soft edge is needed here, since CoverNow adds it.
    const Bounds bounds{centre.x - radii.x, centre.y - radii.y, centre.x + radii.x,
                        centre.y + radii.y};
    Cover(_target, bounds, paint,
          [=](Vector2 p) { return EdgeCoverage(EllipseDistance(p, centre, radii)); });
}

void TexturePainter::FillCircle(Vector2 centre, float radius, const Paint& paint) {
    FillEllipse(centre, Vector2{radius, radius}, paint);
}

void TexturePainter::FillPolygon(std::span<const Vector2> points, const Paint& paint) {
    if (points.size() < 3) {
        return;
    }
    // The outline is copied because the span does not own its points and the stroke may run later.
    // Where the outline crosses itself, the even-odd rule can leave holes.
    Cover(_target, PolygonBounds(points, 0.0f), paint,
          [outline = std::vector<Vector2>(points.begin(), points.end())](Vector2 p) {
              return EdgeCoverage(PolygonDistance(p, outline));
          });
}

void TexturePainter::StrokeRoundedRect(const Rect& rect, float radius, float width,
                                       const Paint& paint) {
    if (!HasArea(rect) || !(width > 0.0f)) {
        return;
    }
    const float half = width * 0.5f;
    Cover(_target, RectBounds(rect, half), paint, [=](Vector2 p) {
        // Taking the absolute distance centres the stroke on the outline, half inside and half
        // outside. With width 4, a texel 1 away is fully covered and one 2 away is half covered.
        return EdgeCoverage(std::abs(RoundedRectDistance(p, rect, radius)) - half);
    });
}

void TexturePainter::StrokeEllipse(Vector2 centre, Vector2 radii, float width,
                                   const Paint& paint) {
    if (!HasArea(radii) || !(width > 0.0f)) {
        return;
    }
    const float half = width * 0.5f;
    const Bounds bounds{centre.x - radii.x - half, centre.y - radii.y - half,
                        centre.x + radii.x + half, centre.y + radii.y + half};
    // The bounds grow by half the width, because the stroke reaches that far outside the ellipse.
    Cover(_target, bounds, paint, [=](Vector2 p) {
        return EdgeCoverage(std::abs(EllipseDistance(p, centre, radii)) - half);
    });
}

void TexturePainter::StrokePolygon(std::span<const Vector2> points, float width,
                                   const Paint& paint) {
    // Two points are enough for a stroke, which then follows the single segment between them. With
    // more, the last point is joined to the first.
    if (points.size() < 2 || !(width > 0.0f)) {
        return;
    }
    const float half = width * 0.5f;
    Cover(_target, PolygonBounds(points, half), paint,
          [half, outline = std::vector<Vector2>(points.begin(), points.end())](Vector2 p) {
        return EdgeCoverage(std::abs(PolygonDistance(p, outline)) - half);
    });
}

void TexturePainter::DrawLine(Vector2 from, Vector2 to, float width, const Paint& paint) {
    if (!(width > 0.0f)) {
        return;
    }
    const float half = width * 0.5f;
    const Vector2 ends[] = {from, to};
    // Equal ends leave a round dot as wide as the line.
    Cover(_target, PolygonBounds(ends, half), paint,
          [=](Vector2 p) { return EdgeCoverage(SegmentDistance(p, from, to) - half); });
}

void TexturePainter::SoftShadow(const Rect& rect, float radius, float blur, Color color) {
    if (!HasArea(rect)) {
        return;
    }
    // The shadow fades across the outline in both directions, so the bounds grow by the blur. A
    // negative blur adds no margin and gives a hard edge in SoftCoverage.
    Cover(_target, RectBounds(rect, std::max(blur, 0.0f)), color, [=](Vector2 p) {
        return SoftCoverage(RoundedRectDistance(p, rect, radius), blur);
    });
}

void TexturePainter::SoftEllipse(Vector2 centre, Vector2 radii, float blur, Color color) {
    if (!HasArea(radii)) {
        return;
    }
    const float margin = std::max(blur, 0.0f);
    const Bounds bounds{centre.x - radii.x - margin, centre.y - radii.y - margin,
                        centre.x + radii.x + margin, centre.y + radii.y + margin};
    Cover(_target, bounds, color, [=](Vector2 p) {
        return SoftCoverage(EllipseDistance(p, centre, radii), blur);
    });
}

}  // namespace engine
