#pragma once

#include <optional>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "sdk/wallet/views/overlay/OverlayLayout.h"

namespace engine {
class GameObject;
class Image;
class Transform;
}  // namespace engine

namespace Tarvix {

// Small builders for the overlay's objects. Positions are of the object's centre, measured from
// its anchor point in the parent (the parent's centre unless told), y up.
class OverlayParts {
public:
    OverlayParts() = delete;

    static engine::GameObject* RectObject(const std::string& name, engine::Transform* parent, engine::Vector2 position,
                                          engine::Vector2 size, engine::Vector2 anchor = OverlayLayout::Centre);
    // Covers the whole parent.
    static engine::GameObject* Stretched(const std::string& name, engine::Transform* parent);
    static engine::Image* AddImage(engine::GameObject* object, std::optional<engine::Sprite> sprite,
                                   engine::Color color, bool raycastTarget);
    // Centred across; rich-text tags are shown as written.
    static engine::Text* Label(const std::string& name, engine::Transform* parent, engine::Vector2 position,
                               engine::Vector2 size, float fontSize, engine::Color color, bool bold,
                               engine::Text::VerticalAlign verticalAlign);
    // Left-aligned and centred from top to bottom.
    static engine::Text* LeftLabel(const std::string& name, engine::Transform* parent, engine::Vector2 position,
                                   engine::Vector2 size, float fontSize, engine::Color color, bool bold);
    // A button with its label, none when the label is empty; the caller adds the behaviour.
    static engine::GameObject* ButtonObject(const std::string& name, engine::Transform* parent,
                                            engine::Vector2 position, engine::Vector2 size, const engine::Sprite& art,
                                            const std::string& label);
};

}  // namespace Tarvix
