#pragma once

#include <chrono>
#include <string>

#include "platform/client/DreltPlatformClient.h"
#include "sdk/core/IAnalytic.h"

namespace Tarvix {

// The analytics sink for the Drelt platform. Each event gets the predefined parameters, the
// server time, a fresh replay id and the device's offline state, all read on the main thread when
// it is made; the rest runs on the analytics worker, in order: the event waits in a queue until the sink is initialised and
// the platform client's transport is open; then every event hands the whole queue to the platform
// client, stamped with the session's id. The platform client retries a failed batch itself; only a
// batch it drops as invalid puts its events back in the queue, so an event is queued or in flight,
// never both. Every event is kept in the analytics outbox until the server accepted it, so what a
// killed process had not delivered goes out on the next start.
//
// One lock guards the queue. It is held while the platform client takes its request-queue lock,
// never the other way round; the client's events come on its background threads, which hand
// their work to the worker.
//
// The session's end comes right before the app quits or the SDK shuts off and closes the platform
// client, which first gives the batches handed to the client up to EndWaitLimit, on the client's
// clock, to be answered (AwaitUnansweredBatches), off the main thread.
class DreltAnalytic : public IAnalytic {
public:
    using HandlerPointer = Drelt::Platform::DreltPlatformClient::HandlerPointer;

    static constexpr std::chrono::milliseconds EndWaitLimit{2000};

    // Main thread. The event gets a copy of `parameters`; the predefined parameters, read now, are
    // added to it on the worker.
    static void SendEvent(const std::string& eventName, const EventParameters& parameters);

    bool IsInitialized() const override;
    // Subscribes to the platform client's outcomes (once for the process) and sends what waited.
    void Init() override;
    // Later events wait in the queue; the subscriptions stay.
    void Dispose() override;
    void SendSessionStartedEvent() override;
    void SendSessionPausedEvent() override;
    void SendSessionContinuedEvent() override;
    void SendSessionEndedEvent() override;
    void SendLevelStartedEvent(EventParameters& parameters) override;
    void SendLevelFailedEvent(EventParameters& parameters) override;
    void SendLevelCompletedEvent(EventParameters& parameters) override;
    void SendCustomEvent(const std::string& eventName, EventParameters& parameters) override;
    // The address reaches the platform as the predefined "scholar_address".
    void SendWalletConnectedEvent(const std::string& walletAddress) override;
    void SendWalletDisconnectedEvent(const std::string& walletAddress) override;

    // Any thread: returns once no batch handed to the platform client waits to be sent or
    // answered, or when EndWaitLimit has passed.
    static void AwaitUnansweredBatches();

    // Background threads of the platform client.
    static void OnRequestSucceededEvent(const HandlerPointer& handler);
    static void OnRequestFailedEvent(const HandlerPointer& handler);
};

}  // namespace Tarvix
