#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/PixelRect.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextRasterizer.h"

#include <optional>
#include <vector>

namespace engine {

// The part of a drawing backend that does not depend on where pixels go: primitives become
// meshes, text becomes glyph-run textures, and the clip stack becomes one pixel rectangle. A
// backend supplies clearing, mesh drawing, clipping and presenting, so the window and the
// software backend draw exactly the same triangles.
class GeometryRenderer : public Renderer {
public:
    void FillRect(const Rect& rect, Color color) final;
    void FillGradientRect(const Rect& rect, Color from, Color to,
                          GradientDirection direction) final;
    void FillRoundedRect(const Rect& rect, float radius, Color color) final;
    void FillEllipse(Vector2 centre, Vector2 radii, Color color) final;
    void DrawLine(Vector2 from, Vector2 to, float width, Color color) final;
    void FillPolygon(std::span<const Vector2> points, Color color) final;
    void DrawTexture(const Texture& texture, const Rect& destination,
                     const TextureDrawOptions& options = {}) final;

    void PushClip(const Rect& rect) final;
    void PopClip() final;

    Vector2 MeasureText(std::string_view text, const TextStyle& style) final;
    FontMetrics MeasureFont(const TextStyle& style) final;
    void DrawText(std::string_view text, Vector2 topLeft, const TextStyle& style,
                  Color color) final;
    void SetFontFiles(const FontFiles& files) final;

    void Present() final;

protected:
    explicit GeometryRenderer(const FontFiles& fonts);

    virtual void DrawMesh(const Mesh& mesh, const Texture* texture) = 0;
    // Empty means draw everywhere.
    virtual void ApplyClip(const std::optional<PixelRect>& clip) = 0;
    virtual void PresentFrame() = 0;

    TextRasterizer& Text() { return _text; }

private:
    void Submit(const Texture* texture);

    TextRasterizer _text;
    Mesh _mesh;
    std::vector<PixelRect> _clips;
};

}  // namespace engine
