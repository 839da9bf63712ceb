#pragma once

#include "engine/core/ComponentOf.h"
#include "engine/core/RectTransform.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerHandlers.h"

namespace Tarvix {

// Lets the player drag a rectangle, typically the button this behaviour sits on, across the
// screen: each drag movement, converted from screen points into the units of the canvas the
// object lies in, moves the rectangle's anchored position, so it follows the finger at any
// screen scale. A drag does not click the button under it. Main thread.
class DraggableRectTransform : public engine::ComponentOf<DraggableRectTransform>, public engine::IDragHandler {
public:
    void SetToggleButtonRectTransform(engine::RectTransform* rect) { _toggleButtonRectTransform = rect; }

    void OnDrag(const engine::PointerEventData& data) override;
    // Moves the rectangle back inside its parent's where it sticks out, as after the parent shrank.
    void KeepInsideParent();

    void RemapReferences(const engine::CloneMap& copies) override;

protected:
    void Awake() override;

private:
    engine::RectTransform* _toggleButtonRectTransform = nullptr;
    engine::WeakRef<engine::Canvas> _canvas;
};

}  // namespace Tarvix
