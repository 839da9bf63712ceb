#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Subscriptions.h"
#include "sdk/core/IAnalytic.h"
#include "sdk/core/IAnalyticsController.h"
#include "sdk/core/IController.h"
#include "sdk/core/IMono.h"
#include "sdk/core/LevelData.h"
#include "sdk/core/PlayData.h"
#include "sdk/core/SessionData.h"

namespace Tarvix {

// Owns the analytics state (the current session, the play-time stopwatches and the current
// level's replay id) and passes every analytics event to the sinks registered for IAnalytic, in
// registration order: Firebase first, then the platform. The sending operations may be called
// at any time, also before Init: the sinks hold the events until they are initialised. Init
// sends what waited first and only then the session start, so early events precede it.
//
// The SDK root makes one instance as a controller and one as a lifecycle listener; the state is
// class-wide, so both act on the same session. Main thread.
class TarvixAnalyticsController : public IAnalyticsController, public IController, public IMono {
public:
    // The session made at Init and replaced at every later login; null before Init.
    static const SessionData* CurrentSession();
    // Made on first use.
    static PlayData& GetPlayData();
    static const LevelData& GetLevelData();
    // The sinks, made on first use.
    static const std::vector<std::unique_ptr<IAnalytic>>& Analytics();

    bool IsInitialized() const override;
    void Init() override;
    void Dispose() override;

    static void SendSessionStartedEvent();
    // Pause and continue alternate: a second pause, or a continue without a pause, only logs.
    // The stopwatches stop or run on either way. Before the first session there is nothing to
    // pause or continue, and only the stopwatches change.
    static void SendSessionPausedEvent();
    static void SendSessionContinuedEvent();
    // Leaves the session and the stopwatches as they are.
    static void SendSessionEndedEvent();
    // A new replay id; the watches start unless a level is playing.
    static void SendLevelStartedEvent(EventParameters& parameters);
    static void SendLevelFailedEvent(EventParameters& parameters);
    static void SendLevelCompletedEvent(EventParameters& parameters);
    static void SendCustomEvent(const std::string& eventName, EventParameters& parameters);

    void OnApplicationPause(bool pauseStatus) override;
    void OnApplicationQuit() override;

private:
    static void CreateNewSession();
    static void OnWalletConnectedToPolygon(const std::string& walletAddress);
    static void OnWalletDisconnected(const std::string& walletAddress);

    // Made in Init, ended in Dispose.
    engine::Subscriptions _subscriptions;
};

}  // namespace Tarvix
