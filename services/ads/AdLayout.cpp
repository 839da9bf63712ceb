/*
 * Helpers that create the ad screens' UI pieces: Overlay makes a canvas, Child places a rectangle
 * in a parent, and Panel and Label add an image or a text to an existing object.
 */
#include "services/ads/AdLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace services {

engine::Canvas* AdLayout::Overlay(engine::Transform* parent, const std::string& name, int sortingOrder) {
    auto* canvas = engine::GameObject::Create(name, parent)->AddComponent<engine::Canvas>();
    // Constant pixel size keeps the layout from scaling with the screen's resolution.
    canvas->SetScaleMode(engine::Canvas::ScaleMode::ConstantPixelSize);
    canvas->SetSortingOrder(sortingOrder);
    return canvas;
}

engine::GameObject* AdLayout::Child(engine::Transform* parent, const std::string& name, engine::Vector2 anchorMin,
                                    engine::Vector2 anchorMax, engine::Vector2 offsetMin, engine::Vector2 offsetMax) {
    auto* object = engine::GameObject::Create(name, parent);
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetAnchorMin(anchorMin);
    rect->SetAnchorMax(anchorMax);
    rect->SetPivot({0.5f, 0.5f});
    // The offsets are the corners' distances from their anchors. With anchors {0, 0} and {1, 1},
    // offsets {10, 20} and {-10, -20} give a size delta of {-20, -40} at position {0, 0}: a margin
    // of 10 at the sides and 20 above and below. Taking the midpoint as position relies on the
    // centred pivot.
    rect->SetSizeDelta({offsetMax.x - offsetMin.x, offsetMax.y - offsetMin.y});
    rect->SetAnchoredPosition({(offsetMin.x + offsetMax.x) * 0.5f, (offsetMin.y + offsetMax.y) * 0.5f});
    return object;
}

engine::Image* AdLayout::Panel(engine::GameObject* object, engine::Color color) {
    auto* image = object->AddComponent<engine::Image>();
    image->SetColor(color);
    return image;
}

engine::Text* AdLayout::Label(engine::GameObject* object, std::string text, float fontSize, engine::Color color) {
    auto* label = object->AddComponent<engine::Text>(std::move(text));
    label->SetFontSize(fontSize);
    label->SetColor(color);
    label->SetAlignment(engine::TextAlign::Center);
    label->SetVerticalAlign(engine::Text::VerticalAlign::Middle);
    // Markup in the text is shown as written, and below, taps pass through the label to what lies
    // behind.
    label->SetRichTextEnabled(false);
    label->SetRaycastTarget(false);
    return label;
}

}  // namespace services
