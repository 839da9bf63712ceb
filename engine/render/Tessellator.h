#pragma once

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/render/GradientDirection.h"
#include "engine/render/Mesh.h"
#include "engine/render/TextureDrawOptions.h"

#include <span>

namespace engine {

// Turns the renderer's primitives into triangles appended to a mesh.
//
// Axis-aligned rectangles have hard edges; every other shape is drawn as its polygon inset by
// half a pixel plus a one-pixel fringe fading to transparent, which gives anti-aliased edges
// on any backend that interpolates vertex colours.
class Tessellator {
public:
    static void AddRect(Mesh& mesh, const Rect& rect, Color color);
    static void AddGradientRect(Mesh& mesh, const Rect& rect, Color from, Color to,
                                GradientDirection direction);
    static void AddConvexPolygon(Mesh& mesh, std::span<const Vector2> points, Color color);
    static void AddEllipse(Mesh& mesh, Vector2 centre, Vector2 radii, Color color);
    static void AddRoundedRect(Mesh& mesh, const Rect& rect, float radius, Color color);
    static void AddLine(Mesh& mesh, Vector2 from, Vector2 to, float width, Color color);
    static void AddTexturedQuad(Mesh& mesh, int textureWidth, int textureHeight,
                                const Rect& destination, const TextureDrawOptions& options);

    // How many segments make a smooth arc of this radius and angle.
    static int ArcSegments(float radius, float radians);
};

}  // namespace engine
