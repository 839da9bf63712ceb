#pragma once

#include "engine/core/Color.h"
#include "engine/core/ComponentOf.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ListenerList.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

// A clickable control. The click listeners run when a press and release land on the button (or
// on a graphic below it that passes the pointer up) while it is interactable: its own flag, and
// every canvas group above it. The target graphic is tinted with the colour of the state.
class Button : public ComponentOf<Button>,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
public:
    struct ColorBlock {
        Color normal = Color::White();
        Color pressed = Color::FromBytes(200, 200, 200);
        Color disabled = Color::FromBytes(200, 200, 200, 128);
    };

    ListenerList<>& OnClick() { return _onClick; }
    const ListenerList<>& OnClick() const { return _onClick; }

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    // Its own flag, the canvas groups above, and the component active and enabled.
    bool IsInteractable() const;
    bool IsPressed() const { return _pressed; }

    Graphic* TargetGraphic() const { return _targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic) { _targetGraphic = graphic; }
    const ColorBlock& Colors() const { return _colors; }
    void SetColors(const ColorBlock& colors) { _colors = colors; }

    // Whether the screen point lies on the target graphic's rectangle (the button's own without
    // one), as its canvas last mapped it.
    bool HitTest(Vector2 screenPoint) const;

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;

    void RemapReferences(const CloneMap& copies) override;

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    ListenerList<> _onClick;
    bool _interactable = true;
    bool _pressed = false;
    WeakRef<Graphic> _targetGraphic;
    ColorBlock _colors;
};

}  // namespace engine
