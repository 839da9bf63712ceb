/*
 * Relays the game's widget and banner calls to the overlay. RunOrHold either moves the collected
 * elements through MoveEvery at once or parks the call in the shared WidgetState, where
 * OnTarvixInitialized picks it up; a top-side call is raised as an event or dropped, not held.
 * Storage only collects the elements, while State also subscribes.
 */
#include "sdk/public/TarvixWidget.h"

#include <functional>
#include <mutex>
#include <string_view>
#include <vector>

#include "engine/core/WeakRef.h"
#include "platform/client/DreltPlatformClient.h"
#include "sdk/core/Extensions.h"
#include "sdk/core/IMovableForBanner.h"
#include "sdk/core/TKLogger.h"
#include "sdk/core/TKPlatformController.h"
#include "sdk/core/TarvixController.h"

namespace Tarvix {

namespace {

constexpr std::string_view kTag = "TarvixWidget";

struct WidgetState {
    // Weak, so an element destroyed since (the SDK switched off) is skipped.
    std::vector<engine::WeakRef<IMovableForBanner>> movableForBanners;
    std::function<void()> action;
};

WidgetState& Storage() {
    // Allocated and not freed, so the state stays valid while other statics are destroyed at exit.
    static WidgetState* state = [] {
        auto* collected = new WidgetState;
        for (IMovableForBanner* movable : Extensions::GetAllInstancesOfMono<IMovableForBanner>()) {
            collected->movableForBanners.emplace_back(movable);
        }
        return collected;
    }();
    return *state;
}

void OnTarvixInitialized() {
    // Goes through Storage, not State: SubscribeToInit may run this at once, inside State's
    // call_once, and entering that again would deadlock. The action is empty when no call was
    // held.
    const auto& action = Storage().action;
    if (action) {
        action();
    }
}

// Prepared on first use, once for the process: the movables collected, the wait for readiness.
WidgetState& State() {
    WidgetState& state = Storage();
    static std::once_flag subscribed;
    std::call_once(subscribed, [] { TarvixController::SubscribeToInit(OnTarvixInitialized); });
    return state;
}

template <typename Move>
void MoveEvery(Move move) {
    for (const auto& movable : Storage().movableForBanners) {
        if (IMovableForBanner* element = movable.Get()) {
            move(*element);
        }
    }
}

// Runs the banner call now when logged in, otherwise holds it in place of an earlier one.
void RunOrHold(std::function<void()> call, std::string_view holdingMessage) {
    WidgetState& state = State();
    if (TKPlatformController::LoggedIn()) {
        call();
        return;
    }
    // AdjustHeightForBanner(50) followed by ResetTarvixUI before login leaves just the reset to
    // run.
    state.action = std::move(call);
    TKLogger::Log(holdingMessage);
}

void ChangeTopSideWidget(bool enabled) {
    // Called for its side effect, so a top-side call also counts as the first use, even when it is
    // then dropped.
    State();
    if (!Drelt::Platform::DreltPlatformClient::Initialized()) {
        TKLogger::Log(kTag, "Drelt Platform not initialized yet.");
        return;
    }
    TarvixWidget::ChangeTopSideWidgetStatus.Raise(enabled);
}

}  // namespace

engine::Event<bool> TarvixWidget::ChangeTopSideWidgetStatus;

void TarvixWidget::EnableTopSideWidget() { ChangeTopSideWidget(true); }

void TarvixWidget::DisableTopSideWidget() { ChangeTopSideWidget(false); }

void TarvixWidget::AdjustHeightForBanner(float bannerHeight) {
    // The height is captured by value because a held call runs after this function has returned.
    RunOrHold([bannerHeight] { MoveEvery([&](IMovableForBanner& element) { element.AdjustPosition(bannerHeight); }); },
              "Tarvix not initialized yet, holding AdjustHeightForBanner to run after initialization");
}

void TarvixWidget::ResetTarvixUI() {
    RunOrHold([] { MoveEvery([](IMovableForBanner& element) { element.ResetPosition(); }); },
              "Tarvix not initialized yet, holding ResetTarvixUI to run after initialization");
}

}  // namespace Tarvix
