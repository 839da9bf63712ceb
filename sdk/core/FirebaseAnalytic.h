#pragma once

#include <string>
#include <vector>

#include "sdk/core/IAnalytic.h"
#include "services/firebase/FirebaseParameter.h"

namespace Tarvix {

// The analytics sink for Firebase analytics. Events wait in a queue until the sink is
// initialised with the logged-in user; from then on every event sends the whole queue, which the
// analytics worker hands to Firebase and logs, off the frame and in order. The sink sees only the
// caller's parameters: it runs before the platform sink adds its own. Main thread.
class FirebaseAnalytic : public IAnalytic {
public:
    struct EventArgs {
        std::string EventId;
        std::vector<services::FirebaseParameter> Parameters;
    };

    static void SendEvent(const std::string& eventName, std::vector<services::FirebaseParameter> parameters);
    static void SendStoredEvents();

    bool IsInitialized() const override;
    // Sets the user id and the SDK's user properties, then sends what waited.
    void Init() override;
    void Dispose() override;
    void SendSessionStartedEvent() override;
    void SendSessionPausedEvent() override;
    void SendSessionContinuedEvent() override;
    void SendSessionEndedEvent() override;
    void SendLevelStartedEvent(EventParameters& parameters) override;
    void SendLevelFailedEvent(EventParameters& parameters) override;
    void SendLevelCompletedEvent(EventParameters& parameters) override;
    void SendCustomEvent(const std::string& eventName, EventParameters& parameters) override;
    void SendWalletConnectedEvent(const std::string& walletAddress) override;
    void SendWalletDisconnectedEvent(const std::string& walletAddress) override;
};

}  // namespace Tarvix
