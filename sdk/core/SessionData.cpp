/*
 * Builds a session's id and start time from two separate readings of the server time, so the start
 * may be slightly later than the time inside the id.
 */
#include "sdk/core/SessionData.h"

#include <random>
#include <string>

#include "sdk/core/AnalyticsClock.h"
#include "sdk/core/TKLogger.h"

namespace Tarvix {

namespace {

constexpr std::int64_t kIdsPerMillisecond = 10000;

std::int64_t RandomIdPart() {
    static std::mt19937_64 generator{std::random_device{}()};
    // Both bounds are included, giving 0 to 9998: millisecond 5 yields ids 50000 to 59998, below
    // the 60000 where millisecond 6 begins.
    return std::uniform_int_distribution<std::int64_t>(0, kIdsPerMillisecond - 2)(generator);
}

}  // namespace

SessionData::SessionData()
    : _id(AnalyticsClock::ServerTimeMilliseconds() * kIdsPerMillisecond + RandomIdPart()),
      _sessionStartTime(AnalyticsClock::ServerTimeMilliseconds()) {
    TKLogger::Log([this] {
        return "New Session Created With Id:" + std::to_string(_id) +
               ":SessionStartTime:" + std::to_string(_sessionStartTime);
    });
}

}  // namespace Tarvix
