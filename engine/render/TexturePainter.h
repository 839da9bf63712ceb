#pragma once

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/render/Paint.h"
#include "engine/render/Texture.h"

#include <memory>
#include <span>

namespace engine {

// Paints shapes into a texture for art drawn by code (planes, buses, coins, clouds, buttons).
//
// Coordinates are texels with the origin at the top-left corner, y down; a texel's centre is
// at +0.5. Every shape has an anti-aliased edge one texel wide, and paint is laid over what is
// there with straight-alpha source-over, so shapes on a transparent texture keep their own
// colour at the edges. Shapes are painted through Texture::Draw, so they land when the texture's
// pixels are first needed.
class TexturePainter {
public:
    explicit TexturePainter(Texture& target) : _target(target) {}

    // A new transparent texture of the given size.
    static std::shared_ptr<Texture> NewTexture(int width, int height);

    // Sets every texel, replacing what was there.
    void Clear(Color color = Color::Clear());

    void FillRect(const Rect& rect, const Paint& paint);
    void FillRoundedRect(const Rect& rect, float radius, const Paint& paint);
    void FillEllipse(Vector2 centre, Vector2 radii, const Paint& paint);
    void FillCircle(Vector2 centre, float radius, const Paint& paint);
    // Any simple polygon (convex or not), either winding.
    void FillPolygon(std::span<const Vector2> points, const Paint& paint);

    // Outlines centred on the shape's edge.
    void StrokeRoundedRect(const Rect& rect, float radius, float width, const Paint& paint);
    void StrokeEllipse(Vector2 centre, Vector2 radii, float width, const Paint& paint);
    void StrokePolygon(std::span<const Vector2> points, float width, const Paint& paint);
    // A line with round ends.
    void DrawLine(Vector2 from, Vector2 to, float width, const Paint& paint);

    // A blurred rounded rectangle, for shadows under buttons and panels: half strength on the
    // rectangle's edge, fading over blur texels on either side.
    void SoftShadow(const Rect& rect, float radius, float blur, Color color);
    // A blurred ellipse, for glows and soft cloud puffs.
    void SoftEllipse(Vector2 centre, Vector2 radii, float blur, Color color);

private:
    Texture& _target;
};

}  // namespace engine
