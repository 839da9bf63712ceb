/*
 * Creates the overlay's objects in layers: RectObject places an empty rect, Label adds text to
 * one, and ButtonObject combines a rect, an image, a button and a label. Stretched is the
 * counterpart of RectObject for layers that follow their parent's size. Helpers that add a
 * component return it, the others return the object, so the caller can go on configuring the
 * result.
 */
#include "sdk/wallet/views/overlay/OverlayParts.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "sdk/wallet/views/overlay/OverlayPalette.h"

namespace Tarvix {

engine::GameObject* OverlayParts::RectObject(const std::string& name, engine::Transform* parent,
                                             engine::Vector2 position, engine::Vector2 size, engine::Vector2 anchor) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    auto* rect = object->AddComponent<engine::RectTransform>();
    // With both anchors on one point, the size delta is the object's full size and does not change
    // with the parent's.
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    rect->SetPivot(OverlayLayout::Centre);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return object;
}

engine::GameObject* OverlayParts::Stretched(const std::string& name, engine::Transform* parent) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    auto* rect = object->AddComponent<engine::RectTransform>();
    // Anchors on opposite corners make the size delta a difference from the parent's size, so zero
    // means exactly as large.
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
    return object;
}

engine::Image* OverlayParts::AddImage(engine::GameObject* object, std::optional<engine::Sprite> sprite,
                                      engine::Color color, bool raycastTarget) {
    auto* image = object->AddComponent<engine::Image>();
    // May be empty: callers pass std::nullopt for a plain area or for a picture that is set later.
    image->SetSprite(std::move(sprite));
    image->SetColor(color);
    image->SetRaycastTarget(raycastTarget);
    return image;
}

engine::Text* OverlayParts::Label(const std::string& name, engine::Transform* parent, engine::Vector2 position,
                                  engine::Vector2 size, float fontSize, engine::Color color, bool bold,
                                  engine::Text::VerticalAlign verticalAlign) {
    auto* text = RectObject(name, parent, position, size)->AddComponent<engine::Text>();
    text->SetFontSize(fontSize);
    text->SetColor(color);
    text->SetBold(bold);
    text->SetAlignment(engine::TextAlign::Center);
    text->SetVerticalAlign(verticalAlign);
    text->SetRichTextEnabled(false);
    // A label often lies over a button and would otherwise catch the taps meant for it.
    text->SetRaycastTarget(false);
    return text;
}

engine::Text* OverlayParts::LeftLabel(const std::string& name, engine::Transform* parent, engine::Vector2 position,
                                      engine::Vector2 size, float fontSize, engine::Color color, bool bold) {
    engine::Text* text =
        Label(name, parent, position, size, fontSize, color, bold, engine::Text::VerticalAlign::Middle);
    // Has to follow the Label call, which sets the text to centred.
    text->SetAlignment(engine::TextAlign::Left);
    return text;
}

engine::GameObject* OverlayParts::ButtonObject(const std::string& name, engine::Transform* parent,
                                               engine::Vector2 position, engine::Vector2 size,
                                               const engine::Sprite& art, const std::string& label) {
    engine::GameObject* object = RectObject(name, parent, position, size);
    engine::Image* image = AddImage(object, art, engine::Color::White(), true);
    object->AddComponent<engine::Button>()->SetTargetGraphic(image);
    if (!label.empty()) {
        // The box is as large as the button but raised by 4, because the lit face that
        // OverlayArt::Button paints sits above a dark lower edge.
        Label("Label", object->GetTransform(), {0.0f, 4.0f}, size, 46.0f, OverlayPalette::Title, true,
              engine::Text::VerticalAlign::Middle)
            ->SetText(label);
    }
    return object;
}

}  // namespace Tarvix
