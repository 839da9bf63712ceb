#include "engine/render/TriangleRasterizer.h"

#include "engine/render/PackedRgba.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace engine {
namespace {

using packed::Pixel;

constexpr Pixel kWhite = 0xFFFFFFFF;

Pixel ToPixel(const Color& color) {
    return packed::FromBytes(color.RedByte(), color.GreenByte(), color.BlueByte(),
                             color.AlphaByte());
}

// A value limited to [low, high]; NaN gives low.
int ClampToRange(double value, int low, int high) {
    if (!(value > static_cast<double>(low))) {
        return low;
    }
    if (value >= static_cast<double>(high)) {
        return high;
    }
    return static_cast<int>(value);
}

// The two texels a bilinear sample mixes along one axis and the weight of the second (0..256),
// for a coordinate in texels where texel centres fall on whole numbers. Edges are clamped.
struct Tap {
    int first;
    int second;
    std::uint32_t weight;
};

Tap TapAt(double coordinate, int size) {
    if (!(coordinate > -1.0)) {
        coordinate = -1.0;
    } else if (coordinate > static_cast<double>(size)) {
        coordinate = static_cast<double>(size);
    }
    // In 256ths of a texel, offset by two texels so truncation rounds down.
    const int fixed = static_cast<int>(coordinate * 256.0 + 512.5) - 512;
    const int first = fixed >> 8;
    return {std::clamp(first, 0, size - 1), std::clamp(first + 1, 0, size - 1),
            static_cast<std::uint32_t>(fixed & 255)};
}

// The texture's rows for one row tap, and the sample at one column tap.
struct TexelRows {
    const std::uint8_t* top;
    const std::uint8_t* bottom;
    std::uint32_t weight;

    TexelRows(const Texture& texture, const Tap& row) : weight(row.weight) {
        const std::uint8_t* pixels = texture.Pixels().data();
        const auto rowBytes = static_cast<std::size_t>(texture.Width()) * 4;
        top = pixels + static_cast<std::size_t>(row.first) * rowBytes;
        bottom = pixels + static_cast<std::size_t>(row.second) * rowBytes;
    }

    // Inside a patch of one colour, as in most of the art drawn by code, no mixing is needed.
    Pixel Sample(const Tap& column) const {
        const std::size_t first = static_cast<std::size_t>(column.first) * 4;
        const std::size_t second = static_cast<std::size_t>(column.second) * 4;
        const Pixel topLeft = packed::Load(top + first);
        const Pixel topRight = packed::Load(top + second);
        const Pixel bottomLeft = packed::Load(bottom + first);
        const Pixel bottomRight = packed::Load(bottom + second);
        if (topLeft == topRight && topLeft == bottomLeft && topLeft == bottomRight) {
            return topLeft;
        }
        const Pixel upper = packed::Mix(topLeft, topRight, column.weight);
        return weight == 0 ? upper : packed::Mix(upper, packed::Mix(bottomLeft, bottomRight, column.weight), weight);
    }
};

Pixel Tinted(Pixel texel, Pixel tint) {
    return tint == kWhite ? texel : packed::Modulate(texel, tint);
}

void FillSpan(std::uint8_t* row, int from, int to, Pixel colour) {
    std::uint8_t* pixel = row + static_cast<std::size_t>(from) * 4;
    std::uint8_t* const end = row + static_cast<std::size_t>(to) * 4;
    const std::uint32_t alpha = packed::Alpha(colour);
    if (alpha == 255) {
        for (; pixel < end; pixel += 4) {
            packed::Store(pixel, colour);
        }
    } else if (alpha != 0) {
        const packed::Overlay overlay(colour);
        for (; pixel < end; pixel += 4) {
            packed::Store(pixel, overlay.Onto(packed::Load(pixel)));
        }
    }
}

// The first pixel whose centre is at or right of the edge x, and the first whose centre is at
// or right of x when x itself is excluded: a rectangle covers the centres in [left, right).
int FirstCentreAtOrAfter(double x, int low, int high) {
    return ClampToRange(std::ceil(x - 0.5), low, high);
}

// A single rectangle with level edges and one colour, whose texture coordinates run along its
// sides, covers exactly the pixel centres inside it and samples the texture on a grid: it is
// filled or copied row by row with the samples of each column worked out once. Quads that are
// turned or shaded go through the triangle path. False when the mesh is not such a rectangle.
bool DrawLevelRectangle(Texture& target, const Mesh& mesh, const Texture* texture,
                        const PixelRect& bounds) {
    static constexpr std::array<int, 6> kQuadIndices{0, 1, 2, 0, 2, 3};
    if (mesh.vertices.size() != 4 || !std::equal(mesh.indices.begin(), mesh.indices.end(),
                                                 kQuadIndices.begin(), kQuadIndices.end())) {
        return false;
    }
    const Vertex& a = mesh.vertices[0];
    const Vertex& b = mesh.vertices[1];
    const Vertex& c = mesh.vertices[2];
    const Vertex& d = mesh.vertices[3];
    const bool level = a.position.y == b.position.y && b.position.x == c.position.x &&
                       c.position.y == d.position.y && d.position.x == a.position.x;
    const bool oneColour = a.color == b.color && a.color == c.color && a.color == d.color;
    const bool alongSides = texture == nullptr ||
                            (a.uv.y == b.uv.y && b.uv.x == c.uv.x && c.uv.y == d.uv.y &&
                             d.uv.x == a.uv.x);
    const bool finite = std::isfinite(a.position.x) && std::isfinite(a.position.y) &&
                        std::isfinite(c.position.x) && std::isfinite(c.position.y);
    if (!level || !oneColour || !alongSides || !finite) {
        return false;
    }
    const double x0 = a.position.x;
    const double x1 = c.position.x;
    const double y0 = a.position.y;
    const double y1 = c.position.y;
    const int left = FirstCentreAtOrAfter(std::min(x0, x1), bounds.x, bounds.x + bounds.width);
    const int right = FirstCentreAtOrAfter(std::max(x0, x1), bounds.x, bounds.x + bounds.width);
    const int top = FirstCentreAtOrAfter(std::min(y0, y1), bounds.y, bounds.y + bounds.height);
    const int bottom = FirstCentreAtOrAfter(std::max(y0, y1), bounds.y, bounds.y + bounds.height);
    const Pixel tint = ToPixel(a.color);
    if (left >= right || top >= bottom || packed::Alpha(tint) == 0) {
        return true;
    }
    std::uint8_t* pixels = target.MutablePixels().data();
    const auto targetRowBytes = static_cast<std::size_t>(target.Width()) * 4;
    if (texture == nullptr) {
        for (int y = top; y < bottom; ++y) {
            FillSpan(pixels + y * targetRowBytes, left, right, tint);
        }
        return true;
    }
    // Texel coordinates are an affine function of the pixel centre along each side.
    const double width = texture->Width();
    const double height = texture->Height();
    const double uPerPixel = (c.uv.x - a.uv.x) / (x1 - x0);
    const double vPerPixel = (c.uv.y - a.uv.y) / (y1 - y0);
    std::vector<Tap> columns(static_cast<std::size_t>(right - left));
    for (int x = left; x < right; ++x) {
        const double u = a.uv.x + (x + 0.5 - x0) * uPerPixel;
        columns[static_cast<std::size_t>(x - left)] = TapAt(u * width - 0.5, texture->Width());
    }
    for (int y = top; y < bottom; ++y) {
        const double v = a.uv.y + (y + 0.5 - y0) * vPerPixel;
        const TexelRows rows(*texture, TapAt(v * height - 0.5, texture->Height()));
        std::uint8_t* pixel = pixels + y * targetRowBytes + static_cast<std::size_t>(left) * 4;
        for (const Tap& column : columns) {
            packed::BlendInto(pixel, Tinted(rows.Sample(column), tint));
            pixel += 4;
        }
    }
    return true;
}

// One edge of a triangle as a test on pixel centres. The edge function is worked out from the
// edge's upper end whichever way the triangle runs along it, so two triangles sharing the edge
// get exactly opposite values; a centre exactly on the edge belongs to the triangle when the
// edge is a top or a left edge. Together the two triangles draw every centre along a shared edge
// once.
class EdgeTest {
public:
    EdgeTest(Vector2 from, Vector2 to)
        : _rising(to.y < from.y),
          _level(to.y == from.y),
          _owns((to.y == from.y && to.x > from.x) || to.y < from.y) {
        const bool fromFirst = from.y < to.y || (from.y == to.y && from.x <= to.x);
        const Vector2 anchor = fromFirst ? from : to;
        const Vector2 other = fromFirst ? to : from;
        _anchorX = anchor.x;
        _anchorY = anchor.y;
        _dx = static_cast<double>(other.x) - anchor.x;
        _dy = static_cast<double>(other.y) - anchor.y;
        _sign = fromFirst ? 1.0 : -1.0;
    }

    // Narrows [start, end) on the row of centres at py to the centres inside this edge. Inside
    // one edge is a half-line, so the exact test only settles the ends of an estimate.
    void Restrict(double py, int& start, int& end) const {
        if (_level) {
            if (!Passes(start, py)) {
                end = start;
            }
            return;
        }
        const double crossing = _anchorX + _dx * (py - _anchorY) / _dy;
        int k = FirstCentreAtOrAfter(crossing, start, end);
        if (_rising) {
            // Inside to the right of the crossing.
            if (k < end && Passes(k, py)) {
                while (k > start && Passes(k - 1, py)) {
                    --k;
                }
            } else {
                while (k < end && !Passes(k, py)) {
                    ++k;
                }
            }
            start = k;
        } else {
            if (k > start && Passes(k - 1, py)) {
                while (k < end && Passes(k, py)) {
                    ++k;
                }
            } else {
                while (k > start && !Passes(k - 1, py)) {
                    --k;
                }
            }
            end = k;
        }
    }

private:
    bool Passes(int x, double py) const {
        const double value = _sign * (_dx * (py - _anchorY) - _dy * (x + 0.5 - _anchorX));
        return value > 0.0 || (value == 0.0 && _owns);
    }

    bool _rising;
    bool _level;
    bool _owns;
    double _anchorX = 0.0;
    double _anchorY = 0.0;
    double _dx = 0.0;
    double _dy = 0.0;
    double _sign = 1.0;
};

// A quantity that varies linearly across a triangle: its value at a point and its steps.
struct Gradient {
    double atOrigin;
    double perX;
    double perY;

    double At(double x, double y) const { return atOrigin + perX * x + perY * y; }
};

class ShadedTriangle {
public:
    enum Channel { kRed, kGreen, kBlue, kAlpha, kU, kV, kChannels };

    ShadedTriangle(const Vertex& v0, const Vertex& v1, const Vertex& v2, double area) {
        const double x0 = v0.position.x;
        const double y0 = v0.position.y;
        const double ax = v1.position.x - x0;
        const double ay = v1.position.y - y0;
        const double bx = v2.position.x - x0;
        const double by = v2.position.y - y0;
        auto gradient = [&](float q0, float q1, float q2) {
            const double da = static_cast<double>(q1) - q0;
            const double db = static_cast<double>(q2) - q0;
            const double perX = (da * by - db * ay) / area;
            const double perY = (db * ax - da * bx) / area;
            return Gradient{q0 - perX * x0 - perY * y0, perX, perY};
        };
        _channels[kRed] = gradient(v0.color.r, v1.color.r, v2.color.r);
        _channels[kGreen] = gradient(v0.color.g, v1.color.g, v2.color.g);
        _channels[kBlue] = gradient(v0.color.b, v1.color.b, v2.color.b);
        _channels[kAlpha] = gradient(v0.color.a, v1.color.a, v2.color.a);
        _channels[kU] = gradient(v0.uv.x, v1.uv.x, v2.uv.x);
        _channels[kV] = gradient(v0.uv.y, v1.uv.y, v2.uv.y);
    }

    // Shades the centres from..to on the row at py, sampling the texture when there is one.
    void Span(std::uint8_t* row, int from, int to, double py, const Texture* texture) const {
        std::array<float, kChannels> value;
        std::array<float, kChannels> step;
        for (int i = 0; i < kChannels; ++i) {
            value[i] = static_cast<float>(_channels[i].At(from + 0.5, py));
            step[i] = static_cast<float>(_channels[i].perX);
        }
        const float width = texture != nullptr ? static_cast<float>(texture->Width()) : 0.0f;
        const float height = texture != nullptr ? static_cast<float>(texture->Height()) : 0.0f;
        std::uint8_t* pixel = row + static_cast<std::size_t>(from) * 4;
        for (int x = from; x < to; ++x, pixel += 4) {
            Pixel colour = ToPixel(Color(value[kRed], value[kGreen], value[kBlue], value[kAlpha]));
            if (texture != nullptr) {
                const TexelRows rows(*texture, TapAt(value[kV] * height - 0.5, texture->Height()));
                colour = Tinted(rows.Sample(TapAt(value[kU] * width - 0.5, texture->Width())), colour);
            }
            packed::BlendInto(pixel, colour);
            for (int i = 0; i < kChannels; ++i) {
                value[i] += step[i];
            }
        }
    }

private:
    std::array<Gradient, kChannels> _channels;
};

void DrawTriangle(std::uint8_t* target, int targetWidth, const PixelRect& bounds, Vertex v0,
                  Vertex v1, Vertex v2, const Texture* texture) {
    double area = (static_cast<double>(v1.position.x) - v0.position.x) *
                      (static_cast<double>(v2.position.y) - v0.position.y) -
                  (static_cast<double>(v1.position.y) - v0.position.y) *
                      (static_cast<double>(v2.position.x) - v0.position.x);
    if (!(std::abs(area) >= 1e-8) || !std::isfinite(area)) {
        return;
    }
    if (area < 0.0) {
        std::swap(v1, v2);
        area = -area;
    }
    const Vector2& a = v0.position;
    const Vector2& b = v1.position;
    const Vector2& c = v2.position;
    const int x0 = ClampToPixel(std::floor(std::min({a.x, b.x, c.x})), bounds.x, bounds.x + bounds.width);
    const int x1 = ClampToPixel(std::ceil(std::max({a.x, b.x, c.x})), bounds.x, bounds.x + bounds.width);
    const int y0 = ClampToPixel(std::floor(std::min({a.y, b.y, c.y})), bounds.y, bounds.y + bounds.height);
    const int y1 = ClampToPixel(std::ceil(std::max({a.y, b.y, c.y})), bounds.y, bounds.y + bounds.height);
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    const std::array<EdgeTest, 3> edges{EdgeTest(b, c), EdgeTest(c, a), EdgeTest(a, b)};
    const bool flat = texture == nullptr && v0.color == v1.color && v0.color == v2.color;
    const Pixel flatColour = ToPixel(v0.color);
    if (flat && packed::Alpha(flatColour) == 0) {
        return;
    }
    const ShadedTriangle shading(v0, v1, v2, area);
    for (int y = y0; y < y1; ++y) {
        const double py = y + 0.5;
        int start = x0;
        int end = x1;
        for (const EdgeTest& edge : edges) {
            edge.Restrict(py, start, end);
        }
        if (start >= end) {
            continue;
        }
        std::uint8_t* row = target + static_cast<std::size_t>(y) * targetWidth * 4;
        if (flat) {
            FillSpan(row, start, end, flatColour);
        } else {
            shading.Span(row, start, end, py, texture);
        }
    }
}

}  // namespace

void TriangleRasterizer::Draw(Texture& target, const Mesh& mesh, const Texture* texture,
                              PixelRect clip) {
    const int left = std::max(clip.x, 0);
    const int top = std::max(clip.y, 0);
    const int right = std::min(clip.x + clip.width, target.Width());
    const int bottom = std::min(clip.y + clip.height, target.Height());
    if (mesh.Empty() || right <= left || bottom <= top) {
        return;
    }
    const PixelRect bounds{left, top, right - left, bottom - top};
    if (DrawLevelRectangle(target, mesh, texture, bounds)) {
        return;
    }
    std::uint8_t* pixels = target.MutablePixels().data();
    const auto vertexCount = mesh.vertices.size();
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const auto i0 = static_cast<std::size_t>(mesh.indices[i]);
        const auto i1 = static_cast<std::size_t>(mesh.indices[i + 1]);
        const auto i2 = static_cast<std::size_t>(mesh.indices[i + 2]);
        if (i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount) {
            continue;
        }
        DrawTriangle(pixels, target.Width(), bounds, mesh.vertices[i0], mesh.vertices[i1],
                     mesh.vertices[i2], texture);
    }
}

}  // namespace engine
