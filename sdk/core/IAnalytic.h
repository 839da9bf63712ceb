#pragma once

#include <map>
#include <string>

namespace Tarvix {

// An analytics event's parameters, name to value.
using EventParameters = std::map<std::string, std::string>;

// An analytics sink. The analytics controller calls every sink for every event; a sink holds
// what it is given until it is initialised. Main thread.
class IAnalytic {
public:
    virtual ~IAnalytic() = default;

    virtual bool IsInitialized() const = 0;
    virtual void Init() = 0;
    virtual void Dispose() = 0;
    virtual void SendSessionStartedEvent() = 0;
    virtual void SendSessionPausedEvent() = 0;
    virtual void SendSessionContinuedEvent() = 0;
    virtual void SendSessionEndedEvent() = 0;
    // The platform sink, called last, copies `parameters` into its event and adds its own entries
    // there.
    virtual void SendLevelStartedEvent(EventParameters& parameters) = 0;
    virtual void SendLevelFailedEvent(EventParameters& parameters) = 0;
    virtual void SendLevelCompletedEvent(EventParameters& parameters) = 0;
    virtual void SendCustomEvent(const std::string& eventName, EventParameters& parameters) = 0;
    virtual void SendWalletConnectedEvent(const std::string& walletAddress) = 0;
    virtual void SendWalletDisconnectedEvent(const std::string& walletAddress) = 0;
};

}  // namespace Tarvix
