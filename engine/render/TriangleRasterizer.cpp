#include "engine/render/TriangleRasterizer.h"

#include "engine/render/PackedRgba.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <span>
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

// The two texels a bilinear sample mixes along one axis and the weight of the second (0..255),
// for a coordinate in texels where texel centres fall on whole numbers. Edges are clamped.
struct Tap {
    int first;
    int second;
    std::uint32_t weight;
};

// Texel coordinates in 1/65536ths of a texel.
constexpr int kFixedShift = 16;
constexpr double kFixedOne = 1 << kFixedShift;

// Far enough past either edge that every sample there is the edge texel, near enough that a
// span's steps cannot overflow.
std::int64_t ToFixed(double coordinate) {
    constexpr double kLimit = 1 << 24;
    if (!(coordinate > -kLimit)) {
        coordinate = -kLimit;
    } else if (coordinate > kLimit) {
        coordinate = kLimit;
    }
    return static_cast<std::int64_t>(std::floor(coordinate * kFixedOne + 0.5));
}

inline Tap TapAt(std::int64_t fixed, int size) {
    const auto first = static_cast<int>(
        std::clamp<std::int64_t>(fixed >> kFixedShift, -1, static_cast<std::int64_t>(size)));
    return {std::clamp(first, 0, size - 1), std::clamp(first + 1, 0, size - 1),
            static_cast<std::uint32_t>((fixed >> (kFixedShift - 8)) & 255)};
}

// Mix for the pixels of one block, channel by channel: a channel's a * (256 - weight) + b * weight
// + 128 stays below 65536, so a block is worked in 16-bit lanes, several channels per
// instruction.
constexpr std::size_t kMixBlockPixels = 4;

void MixBlock(const std::uint8_t* a, const std::uint8_t* b, std::uint32_t weight,
              std::uint8_t* mixed) {
    constexpr std::size_t kChannels = kMixBlockPixels * 4;
    const auto share = static_cast<std::uint16_t>(weight);
    const auto keep = static_cast<std::uint16_t>(256 - weight);
    std::array<std::uint16_t, kChannels> sums;
    for (std::size_t i = 0; i < kChannels; ++i) {
        sums[i] = static_cast<std::uint16_t>(a[i] * keep + b[i] * share + 128);
    }
    for (std::size_t i = 0; i < kChannels; ++i) {
        mixed[i] = static_cast<std::uint8_t>(sums[i] >> 8);
    }
}

// The texture's rows for one row tap, and the sample at one column tap.
struct TexelRows {
    const std::uint8_t* top;
    const std::uint8_t* bottom;
    std::uint32_t weight;

    TexelRows(const std::uint8_t* pixels, std::size_t rowBytes, const Tap& row)
        : top(pixels + static_cast<std::size_t>(row.first) * rowBytes),
          bottom(pixels + static_cast<std::size_t>(row.second) * rowBytes),
          weight(row.weight) {}

    // The two rows mixed, for the texels from first on; true when they all came out the same.
    // Mixing a texel with itself or with a weight of 0 gives it back unchanged, so the rows are
    // mixed without looking at them first, and one row alone is copied.
    bool Blend(int first, std::span<Pixel> mixed) const {
        const std::uint8_t* upper = top + static_cast<std::size_t>(first) * 4;
        if (weight == 0 || top == bottom) {
            std::memcpy(mixed.data(), upper, mixed.size_bytes());
        } else {
            const std::uint8_t* lower = bottom + static_cast<std::size_t>(first) * 4;
            auto* out = reinterpret_cast<std::uint8_t*>(mixed.data());
            std::size_t done = 0;
            for (; done + kMixBlockPixels <= mixed.size(); done += kMixBlockPixels) {
                MixBlock(upper + done * 4, lower + done * 4, weight, out + done * 4);
            }
            for (; done < mixed.size(); ++done) {
                mixed[done] = packed::Mix(packed::Load(upper + done * 4),
                                          packed::Load(lower + done * 4), weight);
            }
        }
        // All the same exactly when each equals the next.
        return std::memcmp(mixed.data(), mixed.data() + 1, mixed.size_bytes() - sizeof(Pixel)) == 0;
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
        if (weight == 0) {
            return upper;
        }
        return packed::Mix(upper, packed::Mix(bottomLeft, bottomRight, column.weight), weight);
    }
};

// Texels multiplied by one tint; runs of the same texel, as in stretched pictures and patches
// of one colour, are tinted once.
class Tinter {
public:
    explicit Tinter(Pixel tint) : _tint(tint), _texel(0), _tinted(packed::Modulate(0, tint)) {}

    Pixel operator()(Pixel texel) {
        if (_tint == kWhite) {
            return texel;
        }
        if (texel != _texel) {
            _texel = texel;
            _tinted = packed::Modulate(texel, _tint);
        }
        return _tinted;
    }

private:
    Pixel _tint;
    Pixel _texel;
    Pixel _tinted;
};

void FillSpan(std::uint8_t* row, int from, int to, Pixel colour) {
    std::uint8_t* pixel = row + static_cast<std::size_t>(from) * 4;
    std::uint8_t* const end = row + static_cast<std::size_t>(to) * 4;
    const std::uint32_t alpha = packed::Alpha(colour);
    if (alpha == 255) {
        // Whole blocks are stored a block at a time, then the pixels left over one by one.
        constexpr std::size_t kBlock = 16;
        std::array<Pixel, kBlock> block;
        block.fill(colour);
        for (; end - pixel >= static_cast<std::ptrdiff_t>(sizeof block); pixel += sizeof block) {
            std::memcpy(pixel, block.data(), sizeof block);
        }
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

// The first pixel whose centre is at or right of x, limited to [low, high]. A rectangle from
// left to right covers the centres in [left, right): the pixels from the first at or right of
// its left edge up to, not including, the first at or right of its right edge.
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
    const double uPerPixel = (c.uv.x - a.uv.x) / (x1 - x0);
    const double vPerPixel = (c.uv.y - a.uv.y) / (y1 - y0);
    std::vector<Tap> columns(static_cast<std::size_t>(right - left));
    for (int x = left; x < right; ++x) {
        const double u = a.uv.x + (x + 0.5 - x0) * uPerPixel;
        columns[static_cast<std::size_t>(x - left)] =
            TapAt(ToFixed(u * texture->Width() - 0.5), texture->Width());
    }
    // Each row of the picture mixes two texture rows; they are mixed once for the texels the
    // columns reach, then each pixel mixes two neighbours of that blend.
    int firstTexel = texture->Width();
    int lastTexel = 0;
    for (const Tap& column : columns) {
        firstTexel = std::min(firstTexel, column.first);
        lastTexel = std::max(lastTexel, column.second);
    }
    for (Tap& column : columns) {
        column.first -= firstTexel;
        column.second -= firstTexel;
    }
    // A picture drawn at its own size, as a text run is, takes each pixel from one texel.
    bool texelPerPixel = true;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        texelPerPixel = texelPerPixel && columns[i].first == static_cast<int>(i) &&
                        columns[i].weight == 0;
    }
    std::vector<Pixel> blended(static_cast<std::size_t>(lastTexel - firstTexel + 1));
    // The blend the samples in source were taken from, empty before the first.
    std::vector<Pixel> sampled;
    std::vector<Pixel> source(columns.size());
    bool sourceOpaque = false;
    const std::uint8_t* texels = texture->Pixels().data();
    const auto textureRowBytes = static_cast<std::size_t>(texture->Width()) * 4;
    Tinter tinted(tint);
    for (int y = top; y < bottom; ++y) {
        const double v = a.uv.y + (y + 0.5 - y0) * vPerPixel;
        const TexelRows rows(texels, textureRowBytes,
                             TapAt(ToFixed(v * texture->Height() - 0.5), texture->Height()));
        std::uint8_t* row = pixels + y * targetRowBytes;
        // A row of one colour, as in plain panels and level gradients, is a fill.
        if (rows.Blend(firstTexel, blended)) {
            FillSpan(row, left, right, tinted(blended[0]));
            continue;
        }
        // Rows that blend the same, as in art stretched upwards, take the same samples.
        if (blended != sampled) {
            Pixel alphas = packed::kOpaque;
            if (texelPerPixel) {
                for (std::size_t i = 0; i < source.size(); ++i) {
                    source[i] = tinted(blended[i]);
                    alphas &= source[i];
                }
            } else {
                for (std::size_t i = 0; i < columns.size(); ++i) {
                    const Tap& column = columns[i];
                    const Pixel near = blended[static_cast<std::size_t>(column.first)];
                    const Pixel far = blended[static_cast<std::size_t>(column.second)];
                    source[i] = tinted(packed::Mix(near, far, column.weight));
                    alphas &= source[i];
                }
            }
            sourceOpaque = packed::Alpha(alphas) == 255;
            sampled = blended;
        }
        std::uint8_t* pixel = row + static_cast<std::size_t>(left) * 4;
        if (sourceOpaque) {
            std::memcpy(pixel, source.data(), source.size() * sizeof(Pixel));
            continue;
        }
        for (const Pixel colour : source) {
            packed::BlendInto(pixel, colour);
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

// The colours and texture coordinates across a triangle, and the pixels they give.
class ShadedTriangle {
public:
    ShadedTriangle(const Vertex& v0, const Vertex& v1, const Vertex& v2, double area,
                   const Texture* texture)
        : _texture(texture),
          _oneColour(v0.color == v1.color && v0.color == v2.color),
          _colour(ToPixel(v0.color)) {
        const double x0 = v0.position.x;
        const double y0 = v0.position.y;
        const double ax = v1.position.x - x0;
        const double ay = v1.position.y - y0;
        const double bx = v2.position.x - x0;
        const double by = v2.position.y - y0;
        auto gradient = [&](double q0, double q1, double q2) {
            const double perX = ((q1 - q0) * by - (q2 - q0) * ay) / area;
            const double perY = ((q2 - q0) * ax - (q1 - q0) * bx) / area;
            return Gradient{q0 - perX * x0 - perY * y0, perX, perY};
        };
        for (int i = 0; i < 4; ++i) {
            auto channel = [i](const Vertex& v) {
                const float channels[] = {v.color.r, v.color.g, v.color.b, v.color.a};
                return channels[i];
            };
            _channels[i] = gradient(channel(v0), channel(v1), channel(v2));
        }
        if (texture != nullptr) {
            // In texels with their centres on whole numbers.
            auto texel = [](float uv, int size) { return uv * size - 0.5; };
            const int width = texture->Width();
            const int height = texture->Height();
            _u = gradient(texel(v0.uv.x, width), texel(v1.uv.x, width), texel(v2.uv.x, width));
            _v = gradient(texel(v0.uv.y, height), texel(v1.uv.y, height), texel(v2.uv.y, height));
        }
    }

    // Only a texture or colours that vary need work per pixel; otherwise the caller fills.
    bool NeedsShading() const { return _texture != nullptr || !_oneColour; }
    Pixel OneColour() const { return _colour; }

    // Shades the centres from..to on the row at py.
    void Span(std::uint8_t* row, int from, int to, double py) const {
        const double x = from + 0.5;
        std::array<float, 4> colour{};
        std::array<float, 4> colourStep{};
        for (int i = 0; i < 4; ++i) {
            colour[i] = static_cast<float>(_channels[i].At(x, py));
            colourStep[i] = static_cast<float>(_channels[i].perX);
        }
        std::int64_t u = 0;
        std::int64_t v = 0;
        std::int64_t uStep = 0;
        std::int64_t vStep = 0;
        if (_texture != nullptr) {
            u = ToFixed(_u.At(x, py));
            v = ToFixed(_v.At(x, py));
            uStep = ToFixed(_u.perX);
            vStep = ToFixed(_v.perX);
        }
        const std::uint8_t* texels = nullptr;
        std::size_t textureRowBytes = 0;
        int width = 0;
        int height = 0;
        if (_texture != nullptr) {
            texels = _texture->Pixels().data();
            width = _texture->Width();
            height = _texture->Height();
            textureRowBytes = static_cast<std::size_t>(width) * 4;
        }
        Tinter tinted(_colour);
        std::uint8_t* pixel = row + static_cast<std::size_t>(from) * 4;
        for (int i = from; i < to; ++i, pixel += 4) {
            Pixel shade = _colour;
            if (!_oneColour) {
                shade = ToPixel(Color(colour[0], colour[1], colour[2], colour[3]));
                for (int c = 0; c < 4; ++c) {
                    colour[c] += colourStep[c];
                }
            }
            if (_texture != nullptr) {
                const TexelRows rows(texels, textureRowBytes, TapAt(v, height));
                const Pixel texel = rows.Sample(TapAt(u, width));
                shade = _oneColour ? tinted(texel) : packed::Modulate(texel, shade);
                u += uStep;
                v += vStep;
            }
            packed::BlendInto(pixel, shade);
        }
    }

private:
    const Texture* _texture;
    bool _oneColour;
    Pixel _colour;
    std::array<Gradient, 4> _channels;
    Gradient _u{};
    Gradient _v{};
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
    const ShadedTriangle shading(v0, v1, v2, area, texture);
    const bool shaded = shading.NeedsShading();
    if (!shaded && packed::Alpha(shading.OneColour()) == 0) {
        return;
    }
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
        if (shaded) {
            shading.Span(row, start, end, py);
        } else {
            FillSpan(row, start, end, shading.OneColour());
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
