#include "sdk/wallet/views/DraggableRectTransform.h"

#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"

namespace Tarvix {

void DraggableRectTransform::Awake() { _canvas = engine::Canvas::Of(*GetGameObject()); }

void DraggableRectTransform::OnDrag(const engine::PointerEventData& data) {
    const engine::Canvas* canvas = _canvas.Get();
    if (canvas == nullptr || _toggleButtonRectTransform == nullptr) {
        return;
    }
    // The canvas's mapping divides by its scale factor and turns the screen's y-down into y-up.
    const engine::Vector2 movement = canvas->Mapping().ToSpaceDelta(data.delta);
    _toggleButtonRectTransform->SetAnchoredPosition(_toggleButtonRectTransform->AnchoredPosition() + movement);
}

void DraggableRectTransform::RemapReferences(const engine::CloneMap& copies) {
    _toggleButtonRectTransform = copies.Remap(_toggleButtonRectTransform);
}

}  // namespace Tarvix
