#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <string>

#include "devworld/platform/Fault.h"

namespace devworld {

// Faults waiting for the next calls of a method. Safe to use from any thread.
class FaultPlan {
public:
    static constexpr const char* kAnyMethod = "*";

    // The next `count` calls of `method` (or of any method, for kAnyMethod) meet `fault`.
    void Add(const std::string& method, const Fault& fault, int count);
    // The oldest pending fault for this call, used up by taking it.
    std::optional<Fault> Take(const std::string& method);

private:
    struct Pending {
        std::string method;
        Fault fault;
        int remaining;
    };

    std::mutex _mutex;
    std::deque<Pending> _pending;
};

}  // namespace devworld
