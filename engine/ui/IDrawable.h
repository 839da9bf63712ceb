#pragma once

#include "engine/ui/ScreenMapping.h"

#include <utility>

namespace engine {

class Renderer;

struct DrawContext {
    ScreenMapping mapping;
    // Product of the canvas groups above the drawable; 1 in the world.
    float alpha = 1.0f;
};

// Implemented by components that draw themselves: sprites and particles in the world, or inside
// a canvas, and the canvas graphics. Under a canvas a drawable is drawn in hierarchy order in the
// canvas's space; elsewhere the scene view sorts it with the other world drawables.
class IDrawable {
public:
    virtual ~IDrawable() = default;

    virtual void Draw(Renderer& renderer, const DrawContext& context) = 0;
    // Among world drawables, and among a canvas object's children, lower layers and then lower
    // orders within a layer are drawn first (see SortingLayers).
    virtual int SortingLayer() const { return 0; }
    virtual int SortingOrder() const { return 0; }
};

// Where a drawable sorts: its layer, then its order within the layer.
inline std::pair<int, int> SortingKey(const IDrawable& drawable) { return {drawable.SortingLayer(), drawable.SortingOrder()}; }

}  // namespace engine
