/*
 * Turns a hit area's local rectangle into bounds the pointer test can use.
 */
#include "engine/ui/HitArea.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Bounds.h"

namespace engine {

Rect HitArea::WorldRect() const {
    const Matrix4 toWorld = GetTransform()->LocalToWorldMatrix();
    const Vector2 half = _size * 0.5f;
    // All four corners are needed because the object may be turned: a 2 by 1 area rotated by 90
    // degrees has bounds 1 wide and 2 high.
    const Vector3 corners[] = {toWorld.MultiplyPoint({_offset.x - half.x, _offset.y - half.y, 0.0f}),
                               toWorld.MultiplyPoint({_offset.x + half.x, _offset.y - half.y, 0.0f}),
                               toWorld.MultiplyPoint({_offset.x - half.x, _offset.y + half.y, 0.0f}),
                               toWorld.MultiplyPoint({_offset.x + half.x, _offset.y + half.y, 0.0f})};
    return BoundsOf(corners);
}

}  // namespace engine
