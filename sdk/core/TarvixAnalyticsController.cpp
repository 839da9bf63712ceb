/*
 * Passes game, wallet and session events on to the analytics sinks and keeps the session,
 * play-time and level data that belong to them. That data sits in one lazily built record behind
 * the static methods, so both instances of the class work on the same session. Methods that change
 * the record do so before they call the sinks, so a sink that reads it while handling an event
 * sees the new values. Init makes the session first, then initialises the sinks, then subscribes
 * to wallet and login events, and sends the session start last.
 */
#include "sdk/core/TarvixAnalyticsController.h"

#include <optional>

#include "sdk/core/DreltAnalytic.h"
#include "sdk/core/Extensions.h"
#include "sdk/core/FirebaseAnalytic.h"
#include "sdk/core/TKLogger.h"
#include "sdk/core/TKPlatformController.h"
#include "sdk/core/TarvixController.h"
#include "sdk/core/TypeRegistry.h"

namespace Tarvix {

namespace {

// An empty optional means "not made yet". For the sinks this differs from an empty list, which
// would mean that they were created and there were none.
struct AnalyticsState {
    bool isInitialized = false;
    std::optional<SessionData> currentSession;
    std::optional<PlayData> playData;
    std::optional<LevelData> levelData;
    std::optional<std::vector<std::unique_ptr<IAnalytic>>> analytics;
};

// Allocated once and not deleted, so no destructor runs at exit and references handed out by the
// getters stay usable until the process ends. The contents have no lock of their own.
AnalyticsState& State() {
    static auto* state = new AnalyticsState;
    return *state;
}

template <typename Send>
void ForEverySink(Send send) {
    // Goes through Analytics(), so the first event sent creates the sinks even when Init has not
    // run.
    for (const auto& sink : TarvixAnalyticsController::Analytics()) {
        send(*sink);
    }
}

}  // namespace

const SessionData* TarvixAnalyticsController::CurrentSession() {
    const auto& session = State().currentSession;
    // The pointer leads into the optional itself. A later login rebuilds the session in that same
    // storage, so copy what has to outlast the current session.
    return session ? &*session : nullptr;
}

PlayData& TarvixAnalyticsController::GetPlayData() {
    auto& playData = State().playData;
    if (!playData) {
        playData.emplace();
    }
    return *playData;
}

const LevelData& TarvixAnalyticsController::GetLevelData() {
    auto& levelData = State().levelData;
    if (!levelData) {
        levelData.emplace();
    }
    return *levelData;
}

const std::vector<std::unique_ptr<IAnalytic>>& TarvixAnalyticsController::Analytics() {
    auto& analytics = State().analytics;
    // Tests whether the list was made, not whether it holds anything, so registration and creation
    // run once.
    if (!analytics) {
        // Registered here rather than at start-up, since the game may report before the SDK's
        // load hooks ran; the order is the order events reach the sinks.
        TypeRegistry<IAnalytic>::Register<FirebaseAnalytic>();
        TypeRegistry<IAnalytic>::Register<DreltAnalytic>();
        analytics = Extensions::CreateInstancesOfType<IAnalytic>();
    }
    return *analytics;
}

bool TarvixAnalyticsController::IsInitialized() const { return State().isInitialized; }

void TarvixAnalyticsController::Init() {
    // Has to precede the sinks' Init, so that CurrentSession is no longer null when they start.
    CreateNewSession();
    // Called for its side effect: it makes the stopwatches if no earlier event has.
    GetPlayData();
    ForEverySink([](IAnalytic& sink) { sink.Init(); });
    _subscriptions.Subscribe(TarvixController::WalletConnectedToPolygon, &OnWalletConnectedToPolygon);
    _subscriptions.Subscribe(TarvixController::WalletDisconnected, &OnWalletDisconnected);
    // Subscribed inside the login's own raise, so the first call is the next login.
    _subscriptions.Subscribe(TKPlatformController::DreltPlatformLoggedIn, &CreateNewSession);
    State().isInitialized = true;
    SendSessionStartedEvent();
}

void TarvixAnalyticsController::Dispose() {
    ForEverySink([](IAnalytic& sink) { sink.Dispose(); });
    _subscriptions.Clear();
}

// Replaces a running session without sending an end or a start event. Init sends the start itself
// after its own call.
void TarvixAnalyticsController::CreateNewSession() { State().currentSession.emplace(); }

void TarvixAnalyticsController::SendSessionStartedEvent() {
    // Without a session the event is dropped here and does not reach the sinks, unlike level and
    // custom events, which they receive before Init too.
    if (CurrentSession() == nullptr) {
        TKLogger::Log("[AnalyticsController] No Session Yet, Cannot Send Start Event");
        return;
    }
    ForEverySink([](IAnalytic& sink) { sink.SendSessionStartedEvent(); });
}

void TarvixAnalyticsController::SendSessionPausedEvent() {
    GetPlayData().PausePlaying();
    auto& session = State().currentSession;
    if (!session) {
        TKLogger::Log("[AnalyticsController] No Session Yet, Cannot Send Pause Event");
        return;
    }
    // Keeps the events in pairs: the calls pause, pause, continue, continue give the sinks one
    // pause and one continue.
    if (session->IsPaused()) {
        TKLogger::Log("[AnalyticsController] Current Session Is Already Paused, Cannot Send Pause Event");
        return;
    }
    session->PauseSession();
    ForEverySink([](IAnalytic& sink) { sink.SendSessionPausedEvent(); });
}

void TarvixAnalyticsController::SendSessionContinuedEvent() {
    GetPlayData().ContinuePlaying();
    auto& session = State().currentSession;
    if (!session) {
        TKLogger::Log("[AnalyticsController] No Session Yet, Cannot Send Continue Event");
        return;
    }
    if (!session->IsPaused()) {
        TKLogger::Log("[AnalyticsController] Current Session Is NOT Paused, Cannot Send Continue Event");
        return;
    }
    session->ContinueSession();
    ForEverySink([](IAnalytic& sink) { sink.SendSessionContinuedEvent(); });
}

void TarvixAnalyticsController::SendSessionEndedEvent() {
    if (CurrentSession() == nullptr) {
        TKLogger::Log("[AnalyticsController] No Session Yet, Cannot Send End Event");
        return;
    }
    ForEverySink([](IAnalytic& sink) { sink.SendSessionEndedEvent(); });
}

void TarvixAnalyticsController::SendLevelStartedEvent(EventParameters& parameters) {
    // Replaces the previous level's data before the sinks run, so that the start event already
    // belongs to the new level.
    State().levelData.emplace();
    GetPlayData().StartPlaying();
    ForEverySink([&](IAnalytic& sink) { sink.SendLevelStartedEvent(parameters); });
}

void TarvixAnalyticsController::SendLevelFailedEvent(EventParameters& parameters) {
    // Stops the play time before the sinks are called. The level data stays, so GetLevelData
    // returns the same level until the next start.
    GetPlayData().EndPlaying();
    ForEverySink([&](IAnalytic& sink) { sink.SendLevelFailedEvent(parameters); });
}

void TarvixAnalyticsController::SendLevelCompletedEvent(EventParameters& parameters) {
    GetPlayData().EndPlaying();
    ForEverySink([&](IAnalytic& sink) { sink.SendLevelCompletedEvent(parameters); });
}

void TarvixAnalyticsController::SendCustomEvent(const std::string& eventName, EventParameters& parameters) {
    // The sinks get the caller's own parameters object one after another; no copy is made here.
    ForEverySink([&](IAnalytic& sink) { sink.SendCustomEvent(eventName, parameters); });
}

void TarvixAnalyticsController::OnWalletConnectedToPolygon(const std::string& walletAddress) {
    ForEverySink([&](IAnalytic& sink) { sink.SendWalletConnectedEvent(walletAddress); });
}

void TarvixAnalyticsController::OnWalletDisconnected(const std::string& walletAddress) {
    ForEverySink([&](IAnalytic& sink) { sink.SendWalletDisconnectedEvent(walletAddress); });
}

void TarvixAnalyticsController::OnApplicationPause(bool pauseStatus) {
    if (pauseStatus) {
        SendSessionPausedEvent();
    } else {
        // A resume that no pause came before ends in the "NOT Paused" log and sends nothing.
        SendSessionContinuedEvent();
    }
}

void TarvixAnalyticsController::OnApplicationQuit() { SendSessionEndedEvent(); }

}  // namespace Tarvix
