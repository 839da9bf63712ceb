/*
 * Sets up the lines of the scene and keeps their look, texts and upgrade buttons in step with
 * level, prestige and balance. BuildLineViews has to run first: it brings _lines, prefabs.planes
 * and lineViews to one common count, and the other line methods index them without a check.
 * LinesInit then creates the planes and writes the texts, LineDecor chooses the scenery from the
 * level, and LinesCheckUpgrade and PortCheckUpgrade repaint the buttons from what the balance can
 * pay for.
 */
#include "game/controller/Controller.h"

#include "game/actors/Plane.h"
#include "game/controller/ViewEdits.h"
#include "game/money/MoneyText.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Resources.h"
#include "engine/platform/Log.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <string>

namespace game {

namespace {

constexpr float PLANE_SPACING = 2.0f;
constexpr engine::Vector2 MEDAL_SIZE{49.5f, 70.5f};
const engine::Color YOUNG_GROUND = engine::Color::FromBytes(152, 123, 102);
const engine::Color GROWN_GROUND = engine::Color::FromBytes(82, 183, 95);
const engine::Color ARROW_DIMMED{0.5f, 0.5f, 0.5f, 0.3f};

std::string StageName(int line, const std::string& name) { return "Stage " + std::to_string(line + 1) + ": " + name; }

void SetColor(engine::Image* image, const engine::Color& color) {
    if (image != nullptr) {
        image->SetColor(color);
    }
}

// Passes null through, so callers test only the result, whether the object or its image is
// missing.
engine::Image* ImageOf(engine::GameObject* object) {
    return object != nullptr ? object->GetComponent<engine::Image>() : nullptr;
}

// The button that takes the taps of a line button: its touch zone's, else its own.
engine::Button* TapTarget(engine::Image* button) {
    return button != nullptr ? button->GetGameObject()->GetComponentInChildren<engine::Button>(true) : nullptr;
}

}  // namespace

void Controller::BuildLineViews() {
    const auto count = views.lineGrass.size();
    // Existing entries keep their values through the resize and added ones start from the defaults
    // of LineState, which is why the loop below resets single fields instead of whole lines.
    _lines.resize(count);
    // The scene's values of each line stay; what moves at the line starts afresh.
    for (LineState& line : _lines) {
        line.upgradeCost = MoneyAmount{};
        line.planeTimer = 0.0f;
        line.speedBoosted = false;
        line.queue = PassengerQueue();
        line.planes.clear();
        line.figureBoarded = false;
        line.planeAtGate = false;
    }
    // A line without a prefab gets a null entry, which LinesInit takes as a line with no planes to
    // create.
    prefabs.planes.resize(count, nullptr);
    // Cleared first so that a second call replaces the views instead of appending to them, which
    // would break the match between index and line.
    lineViews.clear();
    for (engine::Image* grass : views.lineGrass) {
        LineView view = LineView::From(*grass);
        ViewEdits::Show(view.lineUnlockBtn, false);
        ViewEdits::Show(view.lineUnlockPlus, false);
        CreateButtonZone(*view.lineUnlockBtn);
        CreateButtonZone(*view.lineResetBtn);
        lineViews.push_back(view);
    }
}

// Lays a copy of the touch-zone template over a button and hands the button's click handlers to
// it. Without the template the button is left as it was, with its own handlers.
void Controller::CreateButtonZone(engine::Image& button) {
    const engine::GameObject* zoneTemplate = engine::Resources::Load(ViewNames::BUTTON_ZONE);
    if (zoneTemplate == nullptr) {
        engine::Log::Warning(std::string("no ") + ViewNames::BUTTON_ZONE + "; " + button.GetGameObject()->Name() +
                             " keeps its own touch area");
        return;
    }
    engine::GameObject* zone = engine::Object::Instantiate(*zoneTemplate, button.GetTransform());
    // The template's own position and scale are overridden, so the zone sits at the button's
    // origin at the button's scale.
    zone->GetTransform()->SetLocalPosition(engine::Vector3::Zero());
    zone->GetTransform()->SetLocalScale(engine::Vector3::One());
    auto* zoneButton = zone->GetComponent<engine::Button>();
    // The zone takes the taps, while the button's own image remains the graphic that responds to
    // them.
    zoneButton->SetTargetGraphic(&button);
    if (auto* replaced = button.GetGameObject()->GetComponent<engine::Button>()) {
        // The handlers have to be taken over before the old button is destroyed. Once it is gone,
        // one tap cannot reach two buttons with the same handlers.
        zoneButton->OnClick() = replaced->OnClick();
        engine::Object::DestroyImmediate(replaced);
    }
}

void Controller::LinesInit(int line) {
    LineState& state = _lines[line];
    state.planes.clear();
    const engine::GameObject* planeTemplate = prefabs.planes[line];
    const LineView& view = lineViews[line];
    if (planeTemplate != nullptr && views.content != nullptr) {
        const engine::Vector3 start = view.planeStartPoint->Position();
        for (int n = 0; n < state.planesCount; ++n) {
            engine::GameObject* created = engine::Object::Instantiate(*planeTemplate, views.content);
            // Planes line up along x from the start point: three planes stand at offsets 0, 2 and
            // 4.
            created->GetTransform()->SetPosition(start + engine::Vector3{PLANE_SPACING * static_cast<float>(n), 0.0f, 0.0f});
            Plane* plane = created->GetComponent<Plane>();
            // A fresh plane does not know its line; it is told here, before it joins the line's
            // list.
            plane->line = line;
            state.planes.push_back(plane);
        }
    }
    for (int i = 0; i < LineCount(); ++i) {
        const LineView& other = lineViews[i];
        // Names and descriptions are rewritten for all lines, not only for the given one.
        ViewEdits::SetText(other.lineNameText, StageName(i, _lines[i].name));
        if (IsOpen(i)) {
            ViewEdits::Show(view.lineUpgradeBtn, true);
            ViewEdits::Show(view.arrowUpgrade, true);
            ViewEdits::Show(view.lineRoadImg, true);
            ViewEdits::Show(view.lineArrowSpeed, true);
            ViewEdits::SetText(other.lineDescText, "$" + MoneyText::ShrinkWorker(CalculateEarningsSec(i)) + "/s");
        } else {
            ViewEdits::SetText(other.lineDescText, "Level " + std::to_string(12 * i) + " to unlock");
        }
    }
}

// Applies the look in steps, each able to override an earlier one, so the order of the blocks
// matters. At level 20 the conveyor image first gets hallwaySp[0] from the block above 11 and then
// hallwaySp[1] from the block above 19.
void Controller::LineDecor(int line) {
    const LineView& view = lineViews[line];
    const int grown = _lines[line].level;
    // Undoes the whole look, for a line at level 0 or 1; the blocks below mostly add to what is
    // already there.
    if (grown <= 1) {
        ViewEdits::SetSprite(view.lineRoadImg, sprites.roadSp[2]);
        ViewEdits::SetSprite(view.lineArrowSpeed, sprites.arrowRoadSp[0]);
        SetColor(view.lineGrass, YOUNG_GROUND);
        ViewEdits::Show(view.lineTree, false);
        ViewEdits::Show(view.lineConvImg, false);
        ViewEdits::Show(view.hallway2, false);
        ViewEdits::Show(view.linePlatImg, false);
        ViewEdits::Show(view.smallHallway2, false);
    }
    if (grown > 1) {
        ViewEdits::SetSprite(view.lineRoadImg, sprites.roadSp[0]);
        ViewEdits::SetSprite(view.lineArrowSpeed, sprites.arrowRoadSp[2]);
    }
    // Has to follow the block above 1, which also matches here and would put roadSp[0] back.
    if (grown > 14) {
        ViewEdits::SetSprite(view.lineRoadImg, sprites.roadSp[1]);
    }
    if (grown > 5) {
        SetColor(view.lineGrass, GROWN_GROUND);
    }
    if (grown > 7) {
        ViewEdits::Show(view.lineTree, true);
    }
    if (grown > 11) {
        ViewEdits::Show(view.lineConvImg, true);
        ViewEdits::SetSprite(view.lineConvImg, sprites.hallwaySp[0]);
    }
    if (grown > 19) {
        ViewEdits::SetSprite(view.lineConvImg, sprites.hallwaySp[1]);
        ViewEdits::Show(view.hallway2, true);
    }
    if (grown > 15) {
        ViewEdits::Show(view.linePlatImg, true);
        ViewEdits::SetSprite(view.linePlatImg, sprites.smallHallwaySp[0]);
    }
    // From level 25 on smallHallway2 takes the place of the platform image. The block above 15 has
    // just shown that image, so hiding it has to come afterwards.
    if (grown >= 25) {
        ViewEdits::Show(view.lineConvImg, true);
        if (view.linePlatImg != nullptr) {
            engine::Transform* platform = view.linePlatImg->GetTransform();
            const engine::Vector3 at = platform->LocalPosition();
            platform->SetLocalPosition({at.x, at.y, -5.0f});
        }
        ViewEdits::SetSprite(view.linePlatImg, sprites.smallHallwaySp[1]);
        ViewEdits::Show(view.linePlatImg, false);
        ViewEdits::Show(view.smallHallway2, true);
    }
}

void Controller::LinesCheckUpgrade(int line) {
    LineState& state = _lines[line];
    // Lifts a speed below 1 to 1, the same lower bound that loading a save enforces.
    state.speed = std::max(state.speed, 1.0f);
    const LineView& view = lineViews[line];
    engine::Image* arrow = ImageOf(view.arrowUpgrade);
    if (view.lineUpgradeBtn != nullptr && view.arrowUpgrade != nullptr) {
        const bool affordable = !IsMoreThenMoney(state.upgradeCost);
        ViewEdits::SetSprite(view.lineUpgradeBtn, sprites.classicButton[affordable ? 1 : 0]);
        ViewEdits::SetActiveFlag(view.upgradeBtnAnimation, affordable);
        // The arrow is shown when the upgrade can be paid for but never hidden here otherwise; it
        // is only dimmed and its animation stopped.
        if (affordable) {
            ViewEdits::Show(view.arrowUpgrade, true);
        }
        SetColor(arrow, affordable ? engine::Color::White() : ARROW_DIMMED);
        ViewEdits::SetActiveFlag(view.arrowUpgradeAnimation, affordable);
    }
    if (state.prestige > 0 && arrow != nullptr) {
        // From the first prestige on, the arrow's image carries the medal. Prestige 1 takes
        // medalSp[0], and anything above MAX_PRESTIGE takes the same medal as MAX_PRESTIGE, which
        // keeps the index within the medals in use.
        arrow->SetSprite(sprites.medalSp[std::min(state.prestige, MAX_PRESTIGE) - 1]);
        if (auto* rect = arrow->GetRectTransform()) {
            rect->SetSize(MEDAL_SIZE);
        }
    }
    // Comes last because it may disable the arrow and hide the upgrade button that were set up
    // above.
    if (state.level >= MAX_LINE_LEVEL) {
        GiveMaxLevelLook(line);
    }
}

// Offers the reset on a line at its top level. At the top prestige too there is nothing left to
// gain, so the reset button no longer takes taps and only carries the text "Max Level".
void Controller::GiveMaxLevelLook(int line) {
    const LineView& view = lineViews[line];
    if (_lines[line].prestige >= MAX_PRESTIGE) {
        if (engine::Image* arrow = ImageOf(view.arrowUpgrade)) {
            arrow->SetEnabled(false);
        }
        if (engine::Button* reset = TapTarget(view.lineResetBtn)) {
            reset->SetInteractable(false);
        }
        if (view.lineResetBtn != nullptr && view.lineResetBtn->GetGameObject()->ChildCount() > 0) {
            ViewEdits::SetText(view.lineResetBtn->GetGameObject()->GetChild(0)->GetComponent<engine::Text>(), "Max Level");
        }
        ViewEdits::Show(view.lineUpgradeBtn, false);
    }
    // Shown in both cases, as a working button below the top prestige and as a plain label at it.
    ViewEdits::Show(view.lineResetBtn, true);
}

void Controller::PortCheckUpgrade() {
    // At MAX_PORT_LEVEL the upgrade counts as not affordable, however large the balance.
    const bool affordable = !IsMoreThenMoney(portUpgradeCost) && portLevel < MAX_PORT_LEVEL;
    const engine::Sprite& look = sprites.classicButton[affordable ? 1 : 0];
    ViewEdits::SetSprite(views.portBuyBtn, look);
    ViewEdits::SetSprite(views.portSecondaryBtn, look);
    ViewEdits::SetActiveFlag(views.portSecondaryAnimation, affordable);
    // portArrow is only ever switched on here, whereas portBuyArrow below follows the balance both
    // ways.
    if (affordable) {
        ViewEdits::Show(views.portArrow, true);
    }
    ViewEdits::SetActiveFlag(views.portArrowAnimation, affordable);
    ViewEdits::Show(views.portBuyArrow, affordable);
    ViewEdits::SetText(views.portPriceText, "$" + MoneyText::MoneyToString(portUpgradeCost));
}

}  // namespace game
