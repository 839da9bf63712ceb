#include "devworld/platform/FaultPlan.h"

#include <algorithm>

namespace devworld {

void FaultPlan::Add(const std::string& method, const Fault& fault, int count) {
    if (count <= 0) {
        return;
    }
    std::lock_guard lock(_mutex);
    _pending.push_back(Pending{method, fault, count});
}

std::optional<Fault> FaultPlan::Take(const std::string& method) {
    std::lock_guard lock(_mutex);
    const auto found = std::find_if(_pending.begin(), _pending.end(), [&](const Pending& pending) {
        return pending.method == method || pending.method == kAnyMethod;
    });
    if (found == _pending.end()) {
        return std::nullopt;
    }
    Fault fault = found->fault;
    if (--found->remaining == 0) {
        _pending.erase(found);
    }
    return fault;
}

}  // namespace devworld
