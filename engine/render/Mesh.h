#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

#include <vector>

namespace engine {

// A corner of a triangle: position in logical pixels, colour with straight alpha, and texture
// coordinates as fractions of the texture (0..1).
struct Vertex {
    Vector2 position;
    Color color;
    Vector2 uv;
};

// Triangles to draw in one go; both the window and the software backend draw every primitive
// as a mesh, so they cover the same pixels and blend the same way.
struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<int> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    bool Empty() const { return indices.empty(); }
};

}  // namespace engine
