#pragma once

#include "engine/core/ComponentOf.h"

namespace engine {

class GameObject;

// Applies to its object and everything below it: the alpha multiplies theirs, a group that is not
// interactable makes the buttons below it ignore the pointer, and one that does not block
// raycasts lets the pointer pass through its graphics to what lies beneath.
class CanvasGroup : public ComponentOf<CanvasGroup> {
public:
    CanvasGroup() = default;
    // A copy counts as blocking once it is enabled, as any new group.
    CanvasGroup(const CanvasGroup& other);

    float Alpha() const { return _alpha; }
    // Clamped to 0..1.
    void SetAlpha(float alpha);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }

    // False when an enabled group on the object or one of its ancestors is not interactable. Every
    // button asks each frame; while no enabled group anywhere refuses interaction, the answer
    // needs no walk up the object's parents.
    static bool AllowsInteraction(const GameObject& object);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Keeps this group's share of the count of enabled groups that refuse interaction.
    void Recount();

    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _active = false;
    bool _counted = false;
};

}  // namespace engine
