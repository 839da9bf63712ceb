/*
 * Decides which fault, if any, a call meets. Take tries the queue of pending faults first and the
 * standing ones after it, with all state under one mutex.
 */
#include "devworld/platform/FaultPlan.h"

#include <algorithm>
#include <stdexcept>

namespace devworld {

void FaultPlan::Add(const std::string& method, const Fault& fault, int count) {
    if (count <= 0) {
        return;
    }
    std::lock_guard lock(_mutex);
    _pending.push_back(Pending{method, fault, count});
}

void FaultPlan::SetRate(const std::string& method, const Fault& fault, const FaultRate& rate) {
    const bool byCount = rate.every != 0;
    const bool byChance = rate.probability != 0.0;
    // Equal flags mean both were given or neither was.
    if (byCount == byChance) {
        throw std::invalid_argument("a fault rate needs exactly one of every and probability");
    }
    if (byCount && rate.every < 1) {
        throw std::invalid_argument("every must be at least 1");
    }
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (byChance && !(rate.probability > 0.0 && rate.probability <= 1.0)) {
        throw std::invalid_argument("probability must be above 0 and at most 1");
    }
    std::lock_guard lock(_mutex);
    // Replacing a rate restarts its call count and its generator.
    _standing.insert_or_assign(method, Standing{fault, rate, std::mt19937(rate.seed)});
}

void FaultPlan::ClearRates() {
    std::lock_guard lock(_mutex);
    _standing.clear();
}

std::optional<Fault> FaultPlan::Take(const std::string& method) {
    std::lock_guard lock(_mutex);
    // The front is the oldest entry, so an earlier "*" wins over a later entry naming the method.
    const auto found = std::find_if(_pending.begin(), _pending.end(), [&](const Pending& pending) {
        return pending.method == method || pending.method == kAnyMethod;
    });
    if (found != _pending.end()) {
        Fault fault = found->fault;
        if (--found->remaining == 0) {
            _pending.erase(found);
        }
        return fault;
    }
    auto standing = _standing.find(method);
    if (standing == _standing.end()) {
        standing = _standing.find(kAnyMethod);
    }
    // A method's own standing fault hides the "*" one even for calls outside its share.
    if (standing == _standing.end() || !InShare(standing->second)) {
        return std::nullopt;
    }
    return standing->second.fault;
}

bool FaultPlan::InShare(Standing& standing) {
    ++standing.calls;
    // An every of 4 takes calls 4, 8, 12 and so on.
    if (standing.rate.every > 0) {
        return standing.calls % standing.rate.every == 0;
    }
    // The generator's raw output, not a distribution, so the same seed draws the same calls with
    // any standard library.
    constexpr double range = static_cast<double>(std::mt19937::max()) + 1.0;
    // With probability 0.25, draws below 1073741824 of 4294967296 are taken.
    return static_cast<double>(standing.draws()) < standing.rate.probability * range;
}

}  // namespace devworld
