#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/ui/IDrawable.h"

namespace engine {

class RectTransform;

// Base of what a canvas draws in a RectTransform's rectangle (Image, Text). The colour is the
// graphic's own; the tint is set by a Button that uses the graphic as its target and multiplies
// the colour. A graphic marked as a raycast target takes the pointer when it is the top-most
// one under it, whatever its alpha.
class Graphic : public Component, public IDrawable {
public:
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    const Color& Tint() const { return _tint; }
    void SetTint(const Color& tint) { _tint = tint; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

    // The object's RectTransform; null when the object has a plain transform.
    RectTransform* GetRectTransform() const;
    // The rectangle on screen, given the canvas's mapping.
    Rect ScreenRect(const ScreenMapping& mapping) const;

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;

    // Gives the object a RectTransform when it has none.
    void Awake() override;

    // The colour to draw with: colour, tint and the canvas groups' alpha.
    Color DrawColor(const DrawContext& context) const;

private:
    Color _color = Color::White();
    Color _tint = Color::White();
    bool _raycastTarget = true;
};

}  // namespace engine
