#include "engine/render/TriangleRasterizer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

struct Sample {
    float r;
    float g;
    float b;
    float a;
};

float Edge(const Vector2& a, const Vector2& b, float px, float py) {
    return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

// Pixels exactly on an edge belong to the triangle when the edge is a top or a left edge, so
// two triangles sharing an edge never both draw a pixel.
bool IsTopLeft(const Vector2& a, const Vector2& b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    return (dy == 0.0f && dx > 0.0f) || dy < 0.0f;
}

Sample SampleBilinear(const Texture& texture, float u, float v) {
    const int width = texture.Width();
    const int height = texture.Height();
    const float x = u * static_cast<float>(width) - 0.5f;
    const float y = v * static_cast<float>(height) - 0.5f;
    const float left = std::floor(x);
    const float top = std::floor(y);
    const float fx = x - left;
    const float fy = y - top;
    const int x0 = std::clamp(static_cast<int>(left), 0, width - 1);
    const int x1 = std::clamp(static_cast<int>(left) + 1, 0, width - 1);
    const int y0 = std::clamp(static_cast<int>(top), 0, height - 1);
    const int y1 = std::clamp(static_cast<int>(top) + 1, 0, height - 1);
    const std::uint8_t* pixels = texture.Pixels().data();
    auto at = [&](int px, int py) { return pixels + (static_cast<std::size_t>(py) * width + px) * 4; };
    const std::uint8_t* p00 = at(x0, y0);
    const std::uint8_t* p10 = at(x1, y0);
    const std::uint8_t* p01 = at(x0, y1);
    const std::uint8_t* p11 = at(x1, y1);
    float channels[4];
    for (int c = 0; c < 4; ++c) {
        const float topRow = p00[c] + (p10[c] - p00[c]) * fx;
        const float bottomRow = p01[c] + (p11[c] - p01[c]) * fx;
        channels[c] = (topRow + (bottomRow - topRow) * fy) / 255.0f;
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

std::uint8_t ToByte(float value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

void Blend(std::uint8_t* destination, const Sample& source) {
    const float alpha = std::clamp(source.a, 0.0f, 1.0f);
    if (alpha <= 0.0f) {
        return;
    }
    const float keep = 1.0f - alpha;
    destination[0] = ToByte(source.r * alpha + destination[0] / 255.0f * keep);
    destination[1] = ToByte(source.g * alpha + destination[1] / 255.0f * keep);
    destination[2] = ToByte(source.b * alpha + destination[2] / 255.0f * keep);
    destination[3] = ToByte(alpha + destination[3] / 255.0f * keep);
}

void DrawTriangle(std::uint8_t* target, int targetWidth, const PixelRect& bounds, Vertex v0,
                  Vertex v1, Vertex v2, const Texture* texture) {
    float area = Edge(v0.position, v1.position, v2.position.x, v2.position.y);
    if (std::abs(area) < 1e-8f || !std::isfinite(area)) {
        return;
    }
    if (area < 0.0f) {
        std::swap(v1, v2);
        area = -area;
    }
    const Vector2& a = v0.position;
    const Vector2& b = v1.position;
    const Vector2& c = v2.position;
    const float minX = std::min({a.x, b.x, c.x});
    const float maxX = std::max({a.x, b.x, c.x});
    const float minY = std::min({a.y, b.y, c.y});
    const float maxY = std::max({a.y, b.y, c.y});
    const int x0 = ClampToPixel(std::floor(minX), bounds.x, bounds.x + bounds.width);
    const int x1 = ClampToPixel(std::ceil(maxX), bounds.x, bounds.x + bounds.width);
    const int y0 = ClampToPixel(std::floor(minY), bounds.y, bounds.y + bounds.height);
    const int y1 = ClampToPixel(std::ceil(maxY), bounds.y, bounds.y + bounds.height);
    const bool topLeft0 = IsTopLeft(b, c);
    const bool topLeft1 = IsTopLeft(c, a);
    const bool topLeft2 = IsTopLeft(a, b);
    const float inverseArea = 1.0f / area;
    for (int y = y0; y < y1; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        std::uint8_t* row = target + static_cast<std::size_t>(y) * targetWidth * 4;
        for (int x = x0; x < x1; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float w0 = Edge(b, c, px, py);
            const float w1 = Edge(c, a, px, py);
            const float w2 = Edge(a, b, px, py);
            if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f || (w0 == 0.0f && !topLeft0) ||
                (w1 == 0.0f && !topLeft1) || (w2 == 0.0f && !topLeft2)) {
                continue;
            }
            const float b0 = w0 * inverseArea;
            const float b1 = w1 * inverseArea;
            const float b2 = w2 * inverseArea;
            Sample colour{v0.color.r * b0 + v1.color.r * b1 + v2.color.r * b2,
                          v0.color.g * b0 + v1.color.g * b1 + v2.color.g * b2,
                          v0.color.b * b0 + v1.color.b * b1 + v2.color.b * b2,
                          v0.color.a * b0 + v1.color.a * b1 + v2.color.a * b2};
            if (texture != nullptr) {
                const float u = v0.uv.x * b0 + v1.uv.x * b1 + v2.uv.x * b2;
                const float v = v0.uv.y * b0 + v1.uv.y * b1 + v2.uv.y * b2;
                const Sample texel = SampleBilinear(*texture, u, v);
                colour = {colour.r * texel.r, colour.g * texel.g, colour.b * texel.b,
                          colour.a * texel.a};
            }
            Blend(row + static_cast<std::size_t>(x) * 4, colour);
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
