#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/PixelRect.h"
#include "engine/render/Texture.h"

namespace engine {

// Draws meshes into a texture on the CPU with the conventions of the GPU backends: a pixel is
// covered when its centre is inside a triangle (top-left rule on shared edges), colours and
// texture coordinates are interpolated across the triangle, textures are sampled bilinearly
// with clamped edges and modulated by the vertex colour, and the result blends source-over with
// straight alpha. Colours are worked in 8-bit fixed point, within a step or two of the GPU's
// floating point.
class TriangleRasterizer {
public:
    static void Draw(Texture& target, const Mesh& mesh, const Texture* texture, PixelRect clip);
};

}  // namespace engine
