#pragma once

#include <string>

#include "devworld/platform/FaultPlan.h"
#include "devworld/platform/PlatformStore.h"
#include "devworld/platform/SessionTable.h"

namespace devworld {

// The JSON admin endpoint's answers. Session ids appear masked and tokens never appear.
// Bad input throws std::invalid_argument with a message fit for the reply.
class AdminEndpoint {
public:
    AdminEndpoint(const PlatformStore& store, SessionTable& sessions, FaultPlan& faults);

    std::string Users() const;
    std::string Sessions() const;
    std::string Events() const;
    // {"Level_Start": 3, ...}: how many events of each name are stored, without the events.
    std::string EventCounts() const;
    // {"method": "login" | ... | "*", "kind": "Delay", "count": 2, "delayMs": 500, "errorCode": 2, "message": "..."}
    std::string AddFault(const std::string& body);
    // A standing fault: the fields of AddFault without "count", and either "every": 4 or
    // "probability": 0.25 with an optional "seed".
    std::string SetFaultRate(const std::string& body);
    std::string ClearFaultRates();
    std::string ExpireSessions();

private:
    const PlatformStore& _store;
    SessionTable& _sessions;
    FaultPlan& _faults;
};

}  // namespace devworld
