#pragma once

#include "engine/core/ComponentOf.h"

namespace engine {

class GameObject;

// Applies to its object and everything below it: the alpha multiplies theirs, a group that is not
// interactable makes the buttons below it ignore the pointer, and one that does not block
// raycasts lets the pointer pass through its graphics to what lies beneath.
class CanvasGroup : public ComponentOf<CanvasGroup> {
public:
    float Alpha() const { return _alpha; }
    // Clamped to 0..1.
    void SetAlpha(float alpha);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }

    // False when an enabled group on the object or one of its ancestors is not interactable.
    static bool AllowsInteraction(const GameObject& object);

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};

}  // namespace engine
