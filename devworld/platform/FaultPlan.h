#pragma once

#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>

#include "devworld/platform/Fault.h"

namespace devworld {

// Faults waiting for the next calls of a method, and standing faults that take a share of its
// calls until cleared. Safe to use from any thread.
class FaultPlan {
public:
    static constexpr const char* kAnyMethod = "*";

    // The next `count` calls of `method` (or of any method, for kAnyMethod) meet `fault`.
    void Add(const std::string& method, const Fault& fault, int count);
    // From now on a share of the calls of `method` (or of any method) meet `fault`; replaces the
    // standing fault of that method. Throws std::invalid_argument unless exactly one of `every`
    // (at least 1) and `probability` (above 0, at most 1) is set.
    void SetRate(const std::string& method, const Fault& fault, const FaultRate& rate);
    void ClearRates();
    // The fault for this call: the oldest pending one, used up by taking it; when none is pending,
    // the standing fault of the method, or else of any method, if this call is in its share.
    std::optional<Fault> Take(const std::string& method);

private:
    struct Pending {
        std::string method;
        Fault fault;
        int remaining;
    };
    struct Standing {
        Fault fault;
        FaultRate rate;
        std::mt19937 draws;
        long long calls = 0;
    };

    static bool InShare(Standing& standing);

    std::mutex _mutex;
    std::deque<Pending> _pending;
    std::map<std::string, Standing> _standing;
};

}  // namespace devworld
