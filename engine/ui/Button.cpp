/*
 * Turns pointer events into clicks and keeps the target graphic tinted to match. The pointer
 * handlers only record _pressed or run the listeners, while LateUpdate picks the colour from
 * IsInteractable and _pressed. HitTest works in screen space through the mapping of the outermost
 * canvas, so it depends on that canvas's last Fit.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

bool Button::IsInteractable() const {
    return _interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(*GetGameObject());
}

bool Button::HitTest(Vector2 screenPoint) const {
    const Canvas* canvas = Canvas::Of(*GetGameObject());
    const Graphic* graphic = TargetGraphic();
    const auto* rect = graphic != nullptr ? graphic->GetRectTransform() : dynamic_cast<RectTransform*>(GetTransform());
    if (canvas == nullptr || rect == nullptr) {
        return false;
    }
    return canvas->Mapping().ToScreen(rect->WorldRect()).Contains(screenPoint);
}

void Button::OnPointerDown(const PointerEventData& /*data*/) { _pressed = IsInteractable(); }

void Button::OnPointerUp(const PointerEventData& /*data*/) { _pressed = false; }

void Button::OnPointerClick(const PointerEventData& /*data*/) {
    // Asked again here, because the button may have stopped being interactable since the press.
    if (IsInteractable()) {
        _onClick.Invoke();
    }
}

void Button::RemapReferences(const CloneMap& copies) { _targetGraphic = copies.Remap(_targetGraphic.Get()); }

void Button::Awake() {
    // A graphic set before waking is kept.
    if (!_targetGraphic) {
        _targetGraphic = GetGameObject()->GetComponent<Graphic>();
    }
}

void Button::LateUpdate() {
    if (Graphic* graphic = TargetGraphic()) {
        graphic->SetTint(!IsInteractable() ? _colors.disabled : _pressed ? _colors.pressed : _colors.normal);
    }
}

void Button::OnDisable() {
    _pressed = false;
    if (Graphic* graphic = TargetGraphic()) {
        graphic->SetTint(_colors.disabled);
    }
}

}  // namespace engine
