/*
 * Runs a simulated ad SDK over one state object that lasts as long as the process. The public
 * calls check and change that state at once but put their events in a pending queue. AdRunner's
 * update enters through AdvanceFrame, which collects load answers, moves the advertisement on
 * screen forward and then raises what is queued, so a handler meets a state that is already up to
 * date. InitializeSdk has to accept the key before loads, shows and new banners work. The state
 * has no lock, which is why calls must stay on one thread.
 */
#include "services/ads/AdMediation.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/WeakRef.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "services/ads/AdInventory.h"
#include "services/ads/AdPanel.h"
#include "services/ads/AdRunner.h"
#include "services/ads/AdSimulationSettings.h"
#include "services/ads/BannerView.h"

namespace services {
namespace {

constexpr std::size_t kSdkKeyLength = 86;
constexpr std::size_t kAdUnitIdLength = 16;
constexpr const char* kNetworkName = "Skyport Test Network";

// The one advertisement on screen. The panel reference is weak, so its object can vanish first;
// the countdown and Close() both go on without it.
struct ShowingAd {
    AdInfo info;
    double remainingSeconds = 0.0;
    // Set when the time runs out. It stops AdvanceShowing from counting further, so a reward is
    // queued once per show.
    bool watched = false;
    engine::WeakRef<AdPanel> panel;
};

struct MediationState {
    std::string sdkKey;
    bool hasConsent = false;
    bool initialized = false;
    AdSimulationSettings settings;
    // Null until InitializeSdk accepts the key, so each use must sit behind a test of
    // `initialized`.
    std::unique_ptr<AdInventory> inventory;
    // Carries AdRunner and is the parent of panels and banners. It exists before `initialized`
    // turns true, and code past Refusal uses it without a null test.
    engine::WeakRef<engine::GameObject> host;
    std::optional<ShowingAd> showing;
    std::map<std::string, engine::WeakRef<BannerView>> banners;
    std::vector<std::function<void()>> pending;
    engine::Event<> sdkInitialized;
    AdEvents interstitial;
    AdEvents rewarded;
};

// Built on the first call, so it is ready even for a caller that runs during static
// initialisation.
MediationState& State() {
    static MediationState state;
    return state;
}

bool IsValidSdkKey(const std::string& key) {
    return key.size() == kSdkKeyLength && std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
           });
}

// Upper-case hex is refused: sixteen characters with an 'A' among them fail.
bool IsValidAdUnitId(const std::string& id) {
    return id.size() == kAdUnitIdLength &&
           std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

AdEvents& EventsOf(AdFormat format) { return format == AdFormat::Rewarded ? State().rewarded : State().interstitial; }

AdInfo InfoOf(AdFormat format, const std::string& adUnitId) { return AdInfo{adUnitId, format, kNetworkName}; }

void Queue(std::function<void()> delivery) { State().pending.push_back(std::move(delivery)); }

void QueueLoadFailed(AdFormat format, const std::string& adUnitId, AdErrorCode code, std::string message) {
    // Captures copies, because the caller's strings may be gone when the delivery runs.
    Queue([format, adUnitId, error = AdError{code, std::move(message)}] { EventsOf(format).loadFailed.Raise(adUnitId, error); });
}

void QueueDisplayFailed(const AdInfo& info, AdErrorCode code, std::string message) {
    Queue([info, error = AdError{code, std::move(message)}] { EventsOf(info.format).displayFailed.Raise(info, error); });
}

// The reason a unit cannot be used now, if any.
std::optional<std::pair<AdErrorCode, std::string>> Refusal(const std::string& adUnitId) {
    // Tested before the id, so a malformed id reports NotInitialized for as long as the SDK is not
    // ready.
    if (!State().initialized) {
        return std::pair{AdErrorCode::NotInitialized, std::string("The ads SDK is not initialised")};
    }
    if (!IsValidAdUnitId(adUnitId)) {
        return std::pair{AdErrorCode::InvalidAdUnitId, std::string("The ad-unit id is not 16 lower-case hex characters")};
    }
    return std::nullopt;
}

// Answers by event in each case it settles itself: a refusal queues loadFailed, an advertisement
// already held queues loaded. Otherwise the answer comes from the inventory's Advance in a later
// AdvanceFrame.
void Load(AdFormat format, const std::string& adUnitId) {
    if (const auto refusal = Refusal(adUnitId)) {
        QueueLoadFailed(format, adUnitId, refusal->first, refusal->second);
        return;
    }
    if (State().inventory->Load(format, adUnitId)) {
        // Already holding one: say so again, as the caller is waiting for an answer.
        Queue([info = InfoOf(format, adUnitId)] { EventsOf(info.format).loaded.Raise(info); });
    }
}

bool IsReady(AdFormat format, const std::string& adUnitId) {
    auto& state = State();
    // The order matters: before initialisation there is no inventory to ask.
    return state.initialized && state.inventory->IsReady(format, adUnitId);
}

// Reached from the close button and, with autoClose, from AdvanceShowing. With nothing showing it
// returns, so a second tap queues no second closed event.
void Close() {
    auto& state = State();
    if (!state.showing) {
        return;
    }
    // A copy, since the reset below destroys the original before the event is queued.
    const AdInfo info = state.showing->info;
    if (AdPanel* panel = state.showing->panel.Get()) {
        engine::Object::Destroy(panel->GetGameObject());
    }
    // Frees the slot at once, so a Show made before the closed event arrives is not refused as
    // AlreadyShowing.
    state.showing.reset();
    Queue([info] { EventsOf(info.format).closed.Raise(info); });
}

void Show(AdFormat format, const std::string& adUnitId) {
    auto& state = State();
    const AdInfo info = InfoOf(format, adUnitId);
    if (const auto refusal = Refusal(adUnitId)) {
        QueueDisplayFailed(info, refusal->first, refusal->second);
        return;
    }
    // Comes before TakeForDisplay, so a show refused here leaves the inventory untouched.
    if (state.showing) {
        QueueDisplayFailed(info, AdErrorCode::AlreadyShowing, "Another advertisement is on screen");
        return;
    }
    if (const auto failure = state.inventory->TakeForDisplay(format, adUnitId)) {
        QueueDisplayFailed(info, *failure,
                           *failure == AdErrorCode::NotReady ? "No advertisement is loaded for this unit"
                                                             : "The advertisement could not be played");
        return;
    }
    // The two callbacks differ: a click just queues its event, while a close acts on the state
    // immediately and queues closed from there.
    auto* panel = AdPanel::Open(
        state.host.Get()->GetTransform(), info, state.hasConsent,
        [info] { Queue([info] { EventsOf(info.format).clicked.Raise(info); }); }, [] { Close(); });
    panel->ShowRemaining(state.settings.videoSeconds);
    state.showing = ShowingAd{info, state.settings.videoSeconds, false, panel};
    Queue([info] { EventsOf(info.format).displayed.Raise(info); });
}

// Counts down by frame time; reaching exactly zero counts as played. With 5 seconds and frames of
// 2, the rest goes 3, 1, -1, so the third frame ends it.
void AdvanceShowing(double seconds) {
    auto& state = State();
    if (!state.showing || state.showing->watched) {
        return;
    }
    ShowingAd& showing = *state.showing;
    showing.remainingSeconds -= seconds;
    AdPanel* panel = showing.panel.Get();
    if (showing.remainingSeconds > 0.0) {
        if (panel != nullptr) panel->ShowRemaining(showing.remainingSeconds);
        return;
    }
    showing.watched = true;
    // Queued before Close() queues its own event, so handlers get rewardReceived ahead of closed.
    if (showing.info.format == AdFormat::Rewarded) {
        Queue([info = showing.info] { EventsOf(info.format).rewardReceived.Raise(info); });
    }
    // Close() destroys what `showing` refers to, so nothing may read that reference after this
    // call.
    if (state.settings.autoClose) {
        Close();
    } else if (panel != nullptr) {
        panel->ShowWatched();
    }
}

void Deliver() {
    std::vector<std::function<void()>> due;
    // Empties the queue before handlers run. A handler that calls Load or Show then appends to
    // `pending` without disturbing this loop, and its events go out in the next update.
    due.swap(State().pending);
    for (const auto& delivery : due) {
        // Each delivery has its own try, so a handler that throws a standard exception does not
        // hold back the later events.
        try {
            delivery();
        } catch (const std::exception& error) {
            engine::Log::Error(std::string("[AdMediation] An ad event handler failed: ") + error.what());
        }
    }
}

}  // namespace

// Read by InitializeSdk alone, so a change after a successful start has no effect.
void AdMediation::SetSdkKey(const std::string& sdkKey) { State().sdkKey = sdkKey; }

// Read when a panel opens: a change reaches the next advertisement, not the one on screen.
void AdMediation::SetHasUserConsent(bool hasConsent) { State().hasConsent = hasConsent; }

// Does nothing once it has succeeded. After a refused key it can be called again with a better
// one, and the host made the first time is reused.
void AdMediation::InitializeSdk() {
    auto& state = State();
    if (state.initialized) {
        return;
    }
    // The per-frame update starts even for a refused key, so the failures of later calls arrive.
    if (state.host.Get() == nullptr) {
        auto* host = engine::GameObject::Create("AdMediation");
        host->MarkPersistent();
        host->AddComponent<AdRunner>();
        state.host = host;
    }
    if (!IsValidSdkKey(state.sdkKey)) {
        engine::Log::Error("[AdMediation] The SDK key is missing or malformed (86 letters, digits or '_' expected); "
                           "the ads SDK stays uninitialised");
        return;
    }
    state.settings = AdSimulationSettings::Read();
    state.inventory = std::make_unique<AdInventory>(state.settings);
    state.initialized = true;
    engine::Log::Info("[AdMediation] Initialised with the simulated inventory");
    Queue([] { State().sdkInitialized.Raise(); });
}

bool AdMediation::IsInitialized() { return State().initialized; }

engine::Event<>& AdMediation::OnSdkInitialized() { return State().sdkInitialized; }

void AdMediation::LoadInterstitial(const std::string& adUnitId) { Load(AdFormat::Interstitial, adUnitId); }

bool AdMediation::IsInterstitialReady(const std::string& adUnitId) { return IsReady(AdFormat::Interstitial, adUnitId); }

void AdMediation::ShowInterstitial(const std::string& adUnitId) { Show(AdFormat::Interstitial, adUnitId); }

AdEvents& AdMediation::Interstitial() { return State().interstitial; }

void AdMediation::LoadRewardedAd(const std::string& adUnitId) { Load(AdFormat::Rewarded, adUnitId); }

bool AdMediation::IsRewardedAdReady(const std::string& adUnitId) { return IsReady(AdFormat::Rewarded, adUnitId); }

void AdMediation::ShowRewardedAd(const std::string& adUnitId) { Show(AdFormat::Rewarded, adUnitId); }

AdEvents& AdMediation::Rewarded() { return State().rewarded; }

// A refusal is only logged here; unlike loads and shows, banners raise no failure event.
void AdMediation::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    auto& state = State();
    if (const auto refusal = Refusal(adUnitId)) {
        engine::Log::Error("[AdMediation] Cannot create the banner " + adUnitId + ": " + refusal->second);
        return;
    }
    // Overwriting the map entry alone would leave the old strip in the scene with nothing here
    // able to reach it.
    DestroyBanner(adUnitId);
    state.banners[adUnitId] = BannerView::Create(state.host.Get()->GetTransform(), adUnitId, position, BannerHeight());
}

void AdMediation::ShowBanner(const std::string& adUnitId) {
    const auto banner = State().banners.find(adUnitId);
    if (banner == State().banners.end() || banner->second.Get() == nullptr) {
        engine::Log::Error("[AdMediation] Cannot show the banner " + adUnitId + ": it was not created");
        return;
    }
    banner->second.Get()->GetGameObject()->SetActive(true);
}

// An unknown id is ignored. The entry is erased even when its view has already gone.
void AdMediation::DestroyBanner(const std::string& adUnitId) {
    auto& banners = State().banners;
    if (const auto banner = banners.find(adUnitId); banner != banners.end()) {
        if (BannerView* view = banner->second.Get()) {
            engine::Object::Destroy(view->GetGameObject());
        }
        banners.erase(banner);
    }
}

const char* AdMediation::NetworkName() { return kNetworkName; }

float AdMediation::BannerHeight() {
    const int screenHeight = engine::Application::ScreenHeight();
    // The limits are exclusive: a height of 720 gives 50 and 400 gives 32. A screen 1920 high at
    // 320 dots per inch gives 90 * 320 / 160 = 180 pixels.
    const float points = screenHeight > 720 ? 90.0f : screenHeight > 400 ? 50.0f : 32.0f;
    return points * engine::Application::ScreenDpi() / 160.0f;
}

void AdMediation::AdvanceFrame(double unscaledSeconds) {
    auto& state = State();
    // Without the SDK there are no answers, yet the rest still runs so that queued refusals are
    // delivered.
    const auto answers = state.initialized ? state.inventory->Advance(unscaledSeconds) : std::vector<AdInventory::Answer>{};
    for (const AdInventory::Answer& answer : answers) {
        if (answer.filled) {
            Queue([info = InfoOf(answer.format, answer.adUnitId)] { EventsOf(info.format).loaded.Raise(info); });
        } else {
            QueueLoadFailed(answer.format, answer.adUnitId, AdErrorCode::NoFill, "No advertisement to fill the request");
        }
    }
    // Runs after the load answers are queued and before Deliver, so events from both go out in
    // this same frame.
    AdvanceShowing(unscaledSeconds);
    Deliver();
}

}  // namespace services
