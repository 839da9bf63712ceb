/*
 * Plays the game without a person, by calling the handlers on Controller, and reports how far it
 * got. Play adds an Autoplay component and runs the frame loop in fixed steps; in those frames
 * Update counts purchases and, at intervals, lets Decide act. Decide works down a list of
 * priorities: open windows, level-up, new line, bird, and then offers, purchases and speed taps.
 * Purchases and advertisements are counted from what is observed, not from the calls made, and
 * Report combines those counters with the current state of the game.
 */
#include "game/autoplay/Autoplay.h"

#include "game/actors/Bird.h"
#include "game/actors/Passenger.h"
#include "game/ads/AdManager.h"
#include "game/controller/Controller.h"
#include "game/controller/GameRandom.h"
#include "game/money/Money.h"
#include "game/money/MoneyText.h"

#include "services/ads/AdInfo.h"
#include "services/ads/AdMediation.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

#include <cmath>
#include <optional>
#include <string>

namespace game {

namespace {

// BuyCheapest leaves the port alone from this level on: at 99 it may still buy, at 100 it does
// not.
constexpr int PORT_TOP_LEVEL = 100;

bool Shown(const engine::GameObject* object) { return object != nullptr && object->ActiveInHierarchy(); }

bool Shown(const engine::Component* part) { return part != nullptr && Shown(part->GetGameObject()); }

// Whether price a costs no more than price b.
bool NoDearer(MoneyAmount a, MoneyAmount b) {
    // Treats price b as a balance and asks the game's own check whether a exceeds it, so prices
    // are compared by the same rule as when paying. Equal prices count as no dearer, which settles
    // ties in BuyCheapest.
    GroupArray asBalance;
    asBalance.Add(b.value, b.spot);
    return !Money::IsMoreThenMoney(asBalance, a);
}

}  // namespace

std::string AutoplayReport::ToString() const {
    return "level " + std::to_string(level) + " | balance " + balance + " | lines " + std::to_string(linesUnlocked) +
           " | purchases " + std::to_string(purchases) + " | ads seen " + std::to_string(adsSeen) + " | figures " +
           std::to_string(figuresAlive);
}

void Autoplay::Seed(std::uint32_t seed) {
    GameRandom::Seed(seed);
    engine::Settings::Set("ads.random_seed", std::to_string(seed));
}

AutoplayReport Autoplay::Play(engine::FrameLoop& loop, double minutes, const MinuteHook& onMinute) {
    auto* player = engine::GameObject::Create("Autoplay")->AddComponent<Autoplay>();
    // Two minutes become 120 / FRAME_SECONDS frames, rounded to the nearest whole one. Negative
    // minutes become 0, so no frame runs and the report comes back at once.
    const auto frames = static_cast<long long>(std::llround(std::max(minutes, 0.0) * 60.0 / FRAME_SECONDS));
    for (long long frame = 1; frame <= frames && !loop.StopRequested(); ++frame) {
        loop.RunFrames(1, FRAME_SECONDS);
        // The hook runs at whole minutes and ends the run by returning false; a part of a minute
        // left at the end gets no call. An empty hook is skipped.
        if (onMinute && frame % FRAMES_PER_MINUTE == 0 &&
            !onMinute(static_cast<int>(frame / FRAMES_PER_MINUTE), player->Report())) {
            break;
        }
    }
    return player->Report();
}

void Autoplay::Start() {
    // Both kinds of advertisement feed one counter, at the moment they are displayed. Those shown
    // before Start are not included.
    Subscribe(services::AdMediation::Interstitial().displayed, [this](const services::AdInfo&) { ++_adsSeen; });
    Subscribe(services::AdMediation::Rewarded().displayed, [this](const services::AdInfo&) { ++_adsSeen; });
}

AutoplayReport Autoplay::Report() const {
    AutoplayReport report;
    report.purchases = _purchases;
    report.adsSeen = _adsSeen;
    // Without a Controller the level, balance and lines keep the defaults of AutoplayReport, while
    // the counters are still filled in.
    if (const Controller* game = Controller::Instance()) {
        report.level = game->level;
        report.balance = MoneyText::GetMoneyString(game->money).longText;
        report.linesUnlocked = game->linesUnlocked;
    }
    report.figuresAlive = static_cast<int>(engine::SceneManager::FindComponents<Passenger>().size());
    return report;
}

void Autoplay::Update() {
    Controller* game = Controller::Instance();
    if (game == nullptr) {
        return;
    }
    // Runs ahead of the early return below, so levels that rise between decisions or during an
    // advertisement are still noticed.
    CountPurchases(*game);
    const AdManager* ads = AdManager::Instance();
    // The frame counter advances inside the condition, and stands first so that it counts during
    // advertisements too. A decision that falls due while one is showing is dropped, and the next
    // chance comes FRAMES_PER_DECISION frames later.
    if (++_frame % FRAMES_PER_DECISION != 0 || (ads != nullptr && ads->IsShowing())) {
        return;
    }
    Decide(*game);
}

// Purchases finish when their advertisement closes, so they are counted as the levels rise.
void Autoplay::CountPurchases(const Controller& game) {
    _lastLineLevels.resize(static_cast<std::size_t>(game.LineCount()), 0);
    for (int line = 0; line < game.LineCount(); ++line) {
        const int level = game.Line(line).level;
        if (level > _lastLineLevels[line]) {
            _purchases += level - _lastLineLevels[line];
        }
        // Stored even when the level fell, so that a line which was reset is measured from its new
        // level: 3 to 5 adds 2, 5 to 1 adds nothing, and 1 to 2 adds 1.
        _lastLineLevels[line] = level;
    }
    // Here 0 means that no port level has been seen yet, so the first call just records it.
    if (_lastPortLevel != 0 && game.portLevel > _lastPortLevel) {
        _purchases += game.portLevel - _lastPortLevel;
    }
    _lastPortLevel = game.portLevel;
}

// Takes the first step that applies and returns, so the next decision sees its result. The windows
// are dealt with before anything else in the game is touched.
void Autoplay::Decide(Controller& game) {
    // A launch after time away opens with the credit already paid; the player takes it and plays on.
    if (Shown(game.views.welcomeBackWindow.window)) {
        game.CollectAwayEarnings();
        return;
    }
    if (Shown(game.views.birdWindow.window)) {
        game.CollectBird();
        return;
    }
    if (game.views.levelUpButton != nullptr && game.views.levelUpButton->Interactable()) {
        game.LevelUpWindow();
        game.LevelUpWindowClose();
        // Passes 1 when a rewarded advertisement is ready and 0 otherwise.
        game.LevelUp(AdManager::IsRewardReady() ? 1 : 0);
        return;
    }
    // The count is compared first because linesUnlocked is also the index of the next line and
    // would run past the last one once all are open.
    if (game.linesUnlocked < game.LineCount() && Shown(game.lineViews[game.linesUnlocked].lineUnlockBtn)) {
        game.UnlockLine(game.linesUnlocked);
        return;
    }
    if (game.views.birdCanvas != nullptr) {
        engine::GameObject* layer = game.views.birdCanvas->GetGameObject();
        for (int child = 0; child < layer->ChildCount(); ++child) {
            if (auto* bird = layer->GetChild(child)->GetComponent<Bird>()) {
                bird->OnPointerDown({});
                // Leaves after one bird, so the loop does not go on over a list of children that
                // the tap may have changed.
                return;
            }
        }
    }
    // Does not end the decision: an offer and a purchase can happen in the same one. The speed
    // taps below are reached just when nothing was bought.
    TakeOffers(game);
    if (BuyCheapest(game)) {
        return;
    }
    game.PortFaster();
    for (int line = 0; line < game.linesUnlocked; ++line) {
        game.LineFaster(line);
    }
}

void Autoplay::TakeOffers(Controller& game) {
    if (!AdManager::IsRewardReady()) {
        return;
    }
    // At most one offer is taken, since readiness was checked once for this call. The order of the
    // branches is the order of preference.
    if (Shown(game.views.doubleBoostOffer)) {
        game.DoubleBoost();
    } else if (Shown(game.views.boomBtn)) {
        game.BoomBoost();
    } else if (Shown(game.views.twoxBtn)) {
        game.TwoxBoost();
    } else if (Shown(game.views.fourxBtn)) {
        game.FourxBoost();
    }
}

// Makes at most one purchase and returns whether it tried one. A line at its top level with
// prestige left is reset before any upgrade is considered; a line at both limits is passed over by
// both loops.
bool Autoplay::BuyCheapest(Controller& game) {
    for (int line = 0; line < game.linesUnlocked; ++line) {
        const LineState& state = game.Line(line);
        if (state.level >= Controller::MAX_LINE_LEVEL && state.prestige < Controller::MAX_PRESTIGE) {
            game.ResetWindow(line);
            game.ResetLine(line);
            game.UpgradeWindowClose();
            return true;
        }
    }
    std::optional<int> cheapestLine;
    for (int line = 0; line < game.linesUnlocked; ++line) {
        // An equal price replaces the earlier choice, so of two lines that both cost 50 the later
        // one is kept.
        if (game.Line(line).level < Controller::MAX_LINE_LEVEL &&
            (!cheapestLine || NoDearer(game.Line(line).upgradeCost, game.Line(*cheapestLine).upgradeCost))) {
            cheapestLine = line;
        }
    }
    const bool portOpen = game.portLevel < PORT_TOP_LEVEL;
    // The port wins a tie with the cheapest line, and is chosen without a comparison when no line
    // can be upgraded; the test for an empty cheapestLine must stay in front of the dereference.
    const bool portFirst = portOpen && (!cheapestLine || NoDearer(game.portUpgradeCost, game.Line(*cheapestLine).upgradeCost));
    // If the cheaper of the two cannot be paid for, the dearer cannot either, so nothing is bought
    // and the balance goes on growing.
    if (portFirst && !game.IsMoreThenMoney(game.portUpgradeCost)) {
        game.UpgradePortWindow();
        game.UpgradePort();
        game.PortUpgradeWindowClose();
        return true;
    }
    if (!portFirst && cheapestLine && !game.IsMoreThenMoney(game.Line(*cheapestLine).upgradeCost)) {
        game.UpgradeWindow(*cheapestLine);
        game.UpgradeLine(*cheapestLine);
        game.UpgradeWindowClose();
        return true;
    }
    return false;
}

}  // namespace game
