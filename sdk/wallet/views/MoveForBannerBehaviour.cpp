/*
 * Converts the banner's height from pixels to canvas units and fits the rectangle to it.
 * AdjustPosition stores the pixels and applies them at once; LateUpdate applies the stored height
 * again when the scale differs from the last one used.
 */
#include "sdk/wallet/views/MoveForBannerBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "sdk/wallet/views/DraggableRectTransform.h"

namespace Tarvix {
namespace {

// Screen pixels per unit of the object's canvas, as it was last drawn.
float ScaleOf(const engine::GameObject& object) {
    const engine::Canvas* canvas = engine::Canvas::Of(object);
    // The fallback of 1 keeps the divisor in Apply above zero.
    return canvas != nullptr && canvas->Mapping().pixelsPerUnit > 0.0f ? canvas->Mapping().pixelsPerUnit : 1.0f;
}

}  // namespace

void MoveForBannerBehaviour::AdjustPosition(float bannerHeight) {
    _bannerPixels = bannerHeight;
    Apply(ScaleOf(*GetGameObject()));
}

void MoveForBannerBehaviour::LateUpdate() {
    if (const float scale = ScaleOf(*GetGameObject()); scale != _appliedScale) {
        Apply(scale);
    }
}

void MoveForBannerBehaviour::Apply(float scale) {
    _appliedScale = scale;
    const float height = _bannerPixels / scale;
    if (auto* rect = GetGameObject()->GetComponent<engine::RectTransform>()) {
        // A 150 pixel banner at scale 3 gives y 50 and size delta -50.
        rect->SetAnchoredPosition({rect->AnchoredPosition().x, height});
        rect->SetSizeDelta({rect->SizeDelta().x, -height});
    }
    // Runs after the resize, so the draggables are checked against the new bounds.
    for (DraggableRectTransform* draggable : GetGameObject()->GetComponentsInChildren<DraggableRectTransform>(true)) {
        draggable->KeepInsideParent();
    }
}

}  // namespace Tarvix
