/*
 * Turns drawing calls into triangles in one reused mesh and hands each primitive to the backend's
 * DrawMesh at once, so drawing order and the current clip hold per call. Text takes the same path
 * as a textured quad. Clips form a stack whose top is already the intersection of all the
 * rectangles below it, and Present empties that stack before the frame goes out.
 */
#include "engine/render/GeometryRenderer.h"

#include "engine/platform/Log.h"
#include "engine/render/Tessellator.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {
namespace {

// Far beyond any frame, small enough that sums of two edges cannot overflow.
constexpr int kClipLimit = 1 << 24;

}  // namespace

GeometryRenderer::GeometryRenderer(const FontFiles& fonts) : _text(fonts) {}

// Draws and empties the shared mesh; a null texture means plain colours. Every primitive must end
// here, or its triangles would be drawn with the next one. A shape that produced no triangles
// causes no draw call.
void GeometryRenderer::Submit(const Texture* texture) {
    if (!_mesh.Empty()) {
        DrawMesh(_mesh, texture);
    }
    _mesh.Clear();
}

void GeometryRenderer::FillRect(const Rect& rect, Color color) {
    Tessellator::AddRect(_mesh, rect, color);
    Submit(nullptr);
}

void GeometryRenderer::FillGradientRect(const Rect& rect, Color from, Color to,
                                        GradientDirection direction) {
    Tessellator::AddGradientRect(_mesh, rect, from, to, direction);
    Submit(nullptr);
}

void GeometryRenderer::FillRoundedRect(const Rect& rect, float radius, Color color) {
    Tessellator::AddRoundedRect(_mesh, rect, radius, color);
    Submit(nullptr);
}

void GeometryRenderer::FillEllipse(Vector2 centre, Vector2 radii, Color color) {
    Tessellator::AddEllipse(_mesh, centre, radii, color);
    Submit(nullptr);
}

void GeometryRenderer::DrawLine(Vector2 from, Vector2 to, float width, Color color) {
    Tessellator::AddLine(_mesh, from, to, width, color);
    Submit(nullptr);
}

void GeometryRenderer::FillPolygon(std::span<const Vector2> points, Color color) {
    Tessellator::AddConvexPolygon(_mesh, points, color);
    Submit(nullptr);
}

void GeometryRenderer::DrawTexture(const Texture& texture, const Rect& destination,
                                   const TextureDrawOptions& options) {
    Tessellator::AddTexturedQuad(_mesh, texture.Width(), texture.Height(), destination, options);
    Submit(&texture);
}

void GeometryRenderer::PushClip(const Rect& rect) {
    // Edges are rounded to whole pixels the same way for every backend.
    auto edge = [](float value) { return ClampToPixel(std::round(value), -kClipLimit, kClipLimit); };
    // Edges are rounded, not sizes, so rectangles that share an edge meet without gap or overlap.
    // Edges at 10.4 and 15.6 become 10 and 16, which is 6 pixels wide although the distance is
    // 5.2.
    const int left = edge(rect.x);
    const int top = edge(rect.y);
    int right = edge(rect.XMax());
    int bottom = edge(rect.YMax());
    PixelRect clip{left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
    // Intersects with the enclosing clip. An outer span of 0 to 100 and a new one of 80 to 130
    // give 80 to 100; a new one of 120 to 150 gives width 0, not a negative width.
    if (!_clips.empty()) {
        const PixelRect& outer = _clips.back();
        const int x0 = std::max(clip.x, outer.x);
        const int y0 = std::max(clip.y, outer.y);
        right = std::min(clip.x + clip.width, outer.x + outer.width);
        bottom = std::min(clip.y + clip.height, outer.y + outer.height);
        clip = PixelRect{x0, y0, std::max(right - x0, 0), std::max(bottom - y0, 0)};
    }
    // Empty clips are pushed too, so that each PopClip still matches its PushClip.
    _clips.push_back(clip);
    ApplyClip(clip);
}

void GeometryRenderer::PopClip() {
    if (_clips.empty()) {
        Log::Warning("Renderer: PopClip without a matching PushClip");
        return;
    }
    _clips.pop_back();
    // The top entry already includes its outer clips, so restoring it needs no recalculation;
    // nullopt lifts clipping.
    ApplyClip(_clips.empty() ? std::nullopt : std::optional<PixelRect>(_clips.back()));
}

Vector2 GeometryRenderer::MeasureText(std::string_view text, const TextStyle& style) {
    return _text.Measure(text, style);
}

FontMetrics GeometryRenderer::MeasureFont(const TextStyle& style) { return _text.Metrics(style); }

void GeometryRenderer::DrawText(std::string_view text, Vector2 topLeft, const TextStyle& style,
                                Color color) {
    const auto run = _text.Render(text, style);
    if (!run) {
        return;
    }
    // Glyphs are placed on whole device pixels so a run is copied texel for texel, not blurred.
    const float scale = _text.PixelScale();
    // At scale 2, x = 10.3 becomes 20.6 device pixels, rounds to 21 and gives 10.5. The run's size
    // is divided by the same scale, so each texel covers one device pixel.
    const Rect destination{std::round(topLeft.x * scale) / scale,
                            std::round(topLeft.y * scale) / scale,
                            static_cast<float>(run->Width()) / scale,
                            static_cast<float>(run->Height()) / scale};
    TextureDrawOptions options;
    options.tint = color;
    Tessellator::AddTexturedQuad(_mesh, run->Width(), run->Height(), destination, options);
    Submit(run.get());
}

void GeometryRenderer::SetFontFiles(const FontFiles& files) { _text.SetFontFiles(files); }

void GeometryRenderer::Present() {
    if (!_clips.empty()) {
        Log::Warning("Renderer: frame presented with " + std::to_string(_clips.size()) +
                     " clip rectangles still pushed");
        // Leftover clips are dropped so they cannot cut into the next frame.
        _clips.clear();
        ApplyClip(std::nullopt);
    }
    PresentFrame();
    _text.EndFrame();
}

}  // namespace engine
