#pragma once

#include <string>

namespace services {

// How one HTTP exchange ended, as far as a JSON-RPC reply needs to know.
struct HttpOutcome {
    long status = 0;             // 0 when no response arrived
    std::string body;            // also for error statuses
    bool timedOut = false;       // the time limit ran out before a response
    std::string transportError;  // why no response arrived, when none did
};

}  // namespace services
