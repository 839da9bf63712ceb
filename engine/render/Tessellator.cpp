/*
 * Turns shapes into triangles appended to a Mesh. Ellipses, rounded rectangles and lines are
 * reduced to outline points and go through AddConvexPolygon, which adds the soft edge; plain,
 * gradient and textured rectangles go through AddQuad and stay hard-edged. New indices are offset
 * by the vertices already present, so several shapes can share one mesh. Shapes without area add
 * nothing.
 */
#include "engine/render/Tessellator.h"

#include "engine/render/PixelRect.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine {
namespace {

// Width of the soft edge in pixels, half of it inside the outline and half outside.
constexpr float kFringe = 1.0f;
// Caps the miter at sharp corners so the fringe never shoots far out.
constexpr float kMaxMiterScale = 4.0f;

bool HasArea(const Rect& rect) { return rect.width > 0.0f && rect.height > 0.0f; }

// Takes the corners in order around the outline and splits them along the diagonal from 0 to 2.
// With 8 vertices already in the mesh the indices are 8, 9, 10 and 8, 10, 11.
void AddQuad(Mesh& mesh, const std::array<Vertex, 4>& corners) {
    const int base = static_cast<int>(mesh.vertices.size());
    mesh.vertices.insert(mesh.vertices.end(), corners.begin(), corners.end());
    for (int index : {0, 1, 2, 0, 2, 3}) {
        mesh.indices.push_back(base + index);
    }
}

Vertex Solid(float x, float y, Color color) { return Vertex{Vector2{x, y}, color, Vector2{}}; }

// Drops points that repeat their neighbour, which would give edges without a direction.
std::vector<Vector2> DistinctPoints(std::span<const Vector2> points) {
    std::vector<Vector2> distinct;
    distinct.reserve(points.size());
    for (const Vector2& point : points) {
        if (distinct.empty() || std::abs(point.x - distinct.back().x) > 1e-4f ||
            std::abs(point.y - distinct.back().y) > 1e-4f) {
            distinct.push_back(point);
        }
    }
    // The outline is closed implicitly, so a last point that repeats the first is dropped too: a,
    // b, c, a becomes a, b, c.
    while (distinct.size() > 1 && std::abs(distinct.front().x - distinct.back().x) <= 1e-4f &&
           std::abs(distinct.front().y - distinct.back().y) <= 1e-4f) {
        distinct.pop_back();
    }
    return distinct;
}

}  // namespace

void Tessellator::AddRect(Mesh& mesh, const Rect& rect, Color color) {
    if (!HasArea(rect)) {
        return;
    }
    AddQuad(mesh, {Solid(rect.x, rect.y, color), Solid(rect.XMax(), rect.y, color),
                   Solid(rect.XMax(), rect.YMax(), color), Solid(rect.x, rect.YMax(), color)});
}

void Tessellator::AddGradientRect(Mesh& mesh, const Rect& rect, Color from, Color to,
                                  GradientDirection direction) {
    if (!HasArea(rect)) {
        return;
    }
    const bool vertical = direction == GradientDirection::Vertical;
    AddQuad(mesh, {Solid(rect.x, rect.y, from), Solid(rect.XMax(), rect.y, vertical ? from : to),
                   Solid(rect.XMax(), rect.YMax(), to),
                   Solid(rect.x, rect.YMax(), vertical ? to : from)});
}

void Tessellator::AddConvexPolygon(Mesh& mesh, std::span<const Vector2> input, Color color) {
    const std::vector<Vector2> points = DistinctPoints(input);
    const std::size_t count = points.size();
    if (count < 3) {
        return;
    }
    // The shoelace sum, whose sign gives the winding. The square (0,0), (10,0), (10,10), (0,10)
    // gives 200, and positive means clockwise on screen.
    float twiceArea = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const Vector2& a = points[i];
        const Vector2& b = points[(i + 1) % count];
        twiceArea += a.x * b.y - b.x * a.y;
    }
    // Points on one line enclose nothing and have no usable winding.
    if (std::abs(twiceArea) < 1e-6f) {
        return;
    }
    // With y down, (dy, -dx) points out of a polygon of positive area.
    const float outward = twiceArea > 0.0f ? 1.0f : -1.0f;
    std::vector<Vector2> normals(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Vector2 edge = points[(i + 1) % count] - points[i];
        const float length = std::hypot(edge.x, edge.y);
        // normals[i] belongs to the edge from point i to the next. In that square the top edge
        // (10,0) gives (0,-1), which is up and outwards. The length cannot be zero, because
        // DistinctPoints removed repeated points.
        normals[i] = Vector2{outward * edge.y / length, -outward * edge.x / length};
    }
    const Color transparent = color.WithAlpha(0.0f);
    const int base = static_cast<int>(mesh.vertices.size());
    for (std::size_t i = 0; i < count; ++i) {
        const Vector2& before = normals[(i + count - 1) % count];
        const Vector2& after = normals[i];
        Vector2 miter{(before.x + after.x) * 0.5f, (before.y + after.y) * 0.5f};
        const float lengthSquared = miter.x * miter.x + miter.y * miter.y;
        // Dividing the averaged normal by its squared length moves both edges by the same
        // distance. At a right angle the average (-0.5,-0.5) has squared length 0.5, so the scale
        // is 2 and the result (-1,-1). Opposite normals average to zero and get no offset.
        const float scale =
            lengthSquared > 1e-6f ? std::min(1.0f / lengthSquared, kMaxMiterScale) : 0.0f;
        miter *= scale * kFringe * 0.5f;
        // Each point becomes a pair, inner at an even offset and outer at the next odd one; the
        // index code below depends on this. The corner (0,0) of the square gives (0.5,0.5) and
        // (-0.5,-0.5).
        mesh.vertices.push_back(Vertex{points[i] - miter, color, Vector2{}});
        mesh.vertices.push_back(Vertex{points[i] + miter, transparent, Vector2{}});
    }
    // Fills the inside as a fan from the first inner vertex, which covers the shape correctly only
    // if it is convex.
    for (std::size_t i = 1; i + 1 < count; ++i) {
        mesh.indices.push_back(base);
        mesh.indices.push_back(base + static_cast<int>(2 * i));
        mesh.indices.push_back(base + static_cast<int>(2 * (i + 1)));
    }
    // Joins the inner and outer rings with two triangles for each edge, fading from the colour to
    // transparent. The modulo links the last point back to the first.
    for (std::size_t i = 0; i < count; ++i) {
        const int inner = base + static_cast<int>(2 * i);
        const int nextInner = base + static_cast<int>(2 * ((i + 1) % count));
        mesh.indices.insert(mesh.indices.end(),
                            {inner, nextInner, nextInner + 1, inner, nextInner + 1, inner + 1});
    }
}

int Tessellator::ArcSegments(float radius, float radians) {
    // About one segment per three pixels of arc keeps the outline smooth without waste.
    const float length = std::abs(radius * radians);
    // A quarter circle of radius 10 is 15.7 long and gets 6 segments. The limits keep tiny arcs
    // bent and huge ones affordable.
    return ClampToPixel(std::ceil(length / 3.0f), 2, 256);
}

void Tessellator::AddEllipse(Mesh& mesh, Vector2 centre, Vector2 radii, Color color) {
    // Written as a negation so that NaN radii are rejected as well.
    if (!(radii.x > 0.0f && radii.y > 0.0f)) {
        return;
    }
    const float fullTurn = 2.0f * std::numbers::pi_v<float>;
    // The larger radius sets the count, and at least 12 segments keep small ellipses round: radius
    // 3 would otherwise get 7.
    const int segments = std::max(ArcSegments(std::max(radii.x, radii.y), fullTurn), 12);
    std::vector<Vector2> points;
    points.reserve(segments);
    for (int i = 0; i < segments; ++i) {
        const float angle = fullTurn * static_cast<float>(i) / static_cast<float>(segments);
        points.push_back(
            Vector2{centre.x + radii.x * std::cos(angle), centre.y + radii.y * std::sin(angle)});
    }
    AddConvexPolygon(mesh, points, color);
}

void Tessellator::AddRoundedRect(Mesh& mesh, const Rect& rect, float radius, Color color) {
    if (!HasArea(rect)) {
        return;
    }
    radius = std::min({radius, rect.width * 0.5f, rect.height * 0.5f});
    // Without a usable radius this is a plain rectangle, with hard edges instead of the soft ones.
    if (!(radius > 0.0f)) {
        AddRect(mesh, rect, color);
        return;
    }
    const float quarter = std::numbers::pi_v<float> * 0.5f;
    const int segments = ArcSegments(radius, quarter);
    // Corner centres clockwise from the top left, each with the angle its arc starts at.
    const std::array<std::pair<Vector2, float>, 4> corners{{
        {Vector2{rect.x + radius, rect.y + radius}, 2.0f * quarter},
        {Vector2{rect.XMax() - radius, rect.y + radius}, 3.0f * quarter},
        {Vector2{rect.XMax() - radius, rect.YMax() - radius}, 0.0f},
        {Vector2{rect.x + radius, rect.YMax() - radius}, quarter},
    }};
    std::vector<Vector2> points;
    points.reserve(4 * (segments + 1));
    for (const auto& [centre, start] : corners) {
        // Both ends of each arc are included, so the straight sides appear as the edges between
        // neighbouring arcs. Where a side has no straight part left, the ends coincide and
        // DistinctPoints merges them.
        for (int i = 0; i <= segments; ++i) {
            const float angle = start + quarter * static_cast<float>(i) / static_cast<float>(segments);
            points.push_back(
                Vector2{centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
        }
    }
    AddConvexPolygon(mesh, points, color);
}

void Tessellator::AddLine(Mesh& mesh, Vector2 from, Vector2 to, float width, Color color) {
    const Vector2 along = to - from;
    const float length = std::hypot(along.x, along.y);
    if (!(length > 0.0f) || !(width > 0.0f)) {
        return;
    }
    // Half the width at a right angle to the line: from (0,0) to (10,0) with width 4 it is (0,2).
    // The ends are cut flat at the two points.
    const Vector2 side{-along.y / length * width * 0.5f, along.x / length * width * 0.5f};
    const std::array<Vector2, 4> corners{from + side, to + side, to - side, from - side};
    AddConvexPolygon(mesh, corners, color);
}

void Tessellator::AddTexturedQuad(Mesh& mesh, int textureWidth, int textureHeight,
                                  const Rect& destination, const TextureDrawOptions& options) {
    if (!HasArea(destination) || textureWidth < 1 || textureHeight < 1) {
        return;
    }
    const Rect source = options.source.value_or(
        Rect{0.0f, 0.0f, static_cast<float>(textureWidth), static_cast<float>(textureHeight)});
    // Texels become fractions of the texture: texel 64 of 256 is 0.25.
    float u0 = source.x / static_cast<float>(textureWidth);
    float u1 = source.XMax() / static_cast<float>(textureWidth);
    float v0 = source.y / static_cast<float>(textureHeight);
    float v1 = source.YMax() / static_cast<float>(textureHeight);
    // Flipping swaps texture coordinates only, so the quad itself and its pivot stay in place.
    if (options.flipX) {
        std::swap(u0, u1);
    }
    if (options.flipY) {
        std::swap(v0, v1);
    }
    // The pivot is a fraction of the destination, so 0.5, 0.5 turns the quad about its centre.
    const Vector2 pivot{destination.x + destination.width * options.pivot.x,
                        destination.y + destination.height * options.pivot.y};
    const float radians = options.rotationDegrees * std::numbers::pi_v<float> / 180.0f;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    // With y down this turns clockwise on screen for a positive angle.
    auto place = [&](float x, float y, float u, float v) {
        const float dx = x - pivot.x;
        const float dy = y - pivot.y;
        return Vertex{Vector2{pivot.x + dx * cosine - dy * sine, pivot.y + dx * sine + dy * cosine},
                      options.tint, Vector2{u, v}};
    };
    AddQuad(mesh, {place(destination.x, destination.y, u0, v0),
                   place(destination.XMax(), destination.y, u1, v0),
                   place(destination.XMax(), destination.YMax(), u1, v1),
                   place(destination.x, destination.YMax(), u0, v1)});
}

}  // namespace engine
