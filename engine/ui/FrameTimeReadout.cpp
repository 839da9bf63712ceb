/*
 * Shows frame statistics as a line of text along the bottom of the screen. Create builds the
 * objects, a canvas holding a backdrop band with a label on it, and then hands the label to the
 * readout. From there Update rewrites the text at intervals, and Shown returns what the label
 * holds.
 */
#include "engine/ui/FrameTimeReadout.h"

#include "engine/core/Color.h"
#include "engine/core/FrameStatistics.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

constexpr float BAND_HEIGHT = 22.0f;
constexpr float FONT_SIZE = 14.0f;
constexpr Color BACKDROP{0.0f, 0.0f, 0.0f, 0.6f};
constexpr Color INK{0.6f, 1.0f, 0.6f};

// Anchors at x 0 and 1 stretch the rectangle across its parent, so a width delta of 0 means full
// width. The pivot at the bottom makes the height grow upwards from the parent's lower edge.
RectTransform* BottomBand(GameObject& object) {
    auto* rect = object.AddComponent<RectTransform>();
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 0.0f});
    rect->SetPivot({0.5f, 0.0f});
    rect->SetSizeDelta({0.0f, BAND_HEIGHT});
    rect->SetAnchoredPosition({0.0f, 0.0f});
    return rect;
}

}  // namespace

FrameTimeReadout* FrameTimeReadout::Create(const FrameStatistics& statistics) {
    GameObject* root = GameObject::Create("FrameTimeReadout");
    root->MarkPersistent();
    auto* canvas = root->AddComponent<Canvas>();
    canvas->SetScaleMode(Canvas::ScaleMode::ConstantPixelSize);
    canvas->SetSortingOrder(SORTING_ORDER);

    GameObject* band = GameObject::Create("Band", root->GetTransform());
    BottomBand(*band);
    auto* backdrop = band->AddComponent<Image>();
    backdrop->SetColor(BACKDROP);
    // Neither the backdrop nor the label is a raycast target, so the pointer reaches what lies
    // beneath the band.
    backdrop->SetRaycastTarget(false);

    GameObject* labelObject = GameObject::Create("Label", band->GetTransform());
    // The same layout inside the band makes the label cover it exactly, since both have the same
    // height.
    BottomBand(*labelObject);
    auto* label = labelObject->AddComponent<Text>();
    label->SetFontSize(FONT_SIZE);
    label->SetColor(INK);
    label->SetAlignment(TextAlign::Center);
    label->SetVerticalAlign(Text::VerticalAlign::Middle);
    label->SetWordWrap(false);
    label->SetRichTextEnabled(false);
    label->SetRaycastTarget(false);

    auto* readout = root->AddComponent<FrameTimeReadout>(statistics);
    readout->_label = label;
    return readout;
}

std::string FrameTimeReadout::Shown() const { return _label != nullptr ? _label->GetText() : std::string(); }

void FrameTimeReadout::Update() {
    // Unscaled time keeps the refresh rate independent of the game's time scale.
    _sinceRefresh += Time::UnscaledDeltaTime();
    if (_sinceRefresh < REFRESH_SECONDS || _statistics == nullptr || _label == nullptr) {
        return;
    }
    // Starts again from zero and drops any excess, so the interval is a minimum between two
    // refreshes.
    _sinceRefresh = 0.0;
    _label->SetText(_statistics->Window().ToString());
}

}  // namespace engine
