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
    // {"method": "login" | ... | "*", "kind": "Delay", "count": 2, "delayMs": 500, "errorCode": 2, "message": "..."}
    std::string AddFault(const std::string& body);
    std::string ExpireSessions();

private:
    const PlatformStore& _store;
    SessionTable& _sessions;
    FaultPlan& _faults;
};

}  // namespace devworld
