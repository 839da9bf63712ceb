/*
 * Places a graphic on screen through its RectTransform and works out the colour it is drawn with.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"

namespace engine {

RectTransform* Graphic::GetRectTransform() const { return dynamic_cast<RectTransform*>(GetTransform()); }

Rect Graphic::ScreenRect(const ScreenMapping& mapping) const {
    const RectTransform* rect = GetRectTransform();
    // A plain transform has no rectangle to map, so the result is a default Rect.
    return rect != nullptr ? mapping.ToScreen(rect->WorldRect()) : Rect{};
}

void Graphic::Awake() { GetGameObject()->AddComponent<RectTransform>(); }

Color Graphic::DrawColor(const DrawContext& context) const {
    const Color color = _color * _tint;
    return color.WithAlpha(color.a * context.alpha);
}

}  // namespace engine
