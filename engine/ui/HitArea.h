#pragma once

#include "engine/core/ComponentOf.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"

namespace engine {

// Makes a world object take the pointer: a rectangle of the given size around the object's
// position (moved by the offset), in its own units, so it turns and scales with the object.
// Pointer handlers on the object or its ancestors receive the events. Canvas graphics over it
// take the pointer first; of several hit areas the nearest (smallest z), then the one later in
// the hierarchy, wins.
class HitArea : public ComponentOf<HitArea> {
public:
    HitArea() = default;
    explicit HitArea(Vector2 size, Vector2 offset = {}) : _size(size), _offset(offset) {}

    const Vector2& Size() const { return _size; }
    void SetSize(const Vector2& size) { _size = size; }
    const Vector2& Offset() const { return _offset; }
    void SetOffset(const Vector2& offset) { _offset = offset; }

    // The axis-aligned bounds of the rectangle in world (or canvas) units.
    Rect WorldRect() const;

private:
    Vector2 _size{1.0f, 1.0f};
    Vector2 _offset;
};

}  // namespace engine
