#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/render/TexturePainter.h"

#include <vector>

namespace game {

// Outlines and touches shared by several pictures.
class ArtShapes {
public:
    // A star with the given number of points, the first pointing straight up.
    static std::vector<engine::Vector2> Star(engine::Vector2 centre, float outerRadius,
                                             float innerRadius, int points);

    // The soft dark ellipse that sets an object on the ground.
    static void GroundShadow(engine::TexturePainter& painter, engine::Vector2 centre,
                             engine::Vector2 radii, float strength = 0.28f);

    // A thin light streak across the upper part of a shape, the glint that makes it look glossy.
    static void Gloss(engine::TexturePainter& painter, const engine::Rect& shape, float radius,
                      float strength = 0.35f);
};

}  // namespace game
