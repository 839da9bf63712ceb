/*
 * Holds one process-wide pair of time sources that both readers look up on each call, so a Set
 * takes effect from the next read.
 */
#include "sdk/core/AnalyticsClock.h"

#include <utility>

#include "platform/client/DreltPlatformClient.h"
#include "platform/handlers/DreltPlatformUtils.h"

namespace Tarvix {

namespace {

struct Sources {
    AnalyticsClock::ServerTimeSource serverTime = [] { return Drelt::Platform::DreltPlatformClient::ServerTime(); };
    engine::Clock* steady = &engine::Clock::System();
};

Sources& CurrentSources() {
    // Never deleted, so the clocks stay readable while other statics are destroyed at exit.
    static auto* sources = new Sources;
    return *sources;
}

}  // namespace

std::int64_t AnalyticsClock::ServerTimeMilliseconds() {
    return Drelt::Platform::DreltPlatformUtils::ToUnixTimeMilliseconds(CurrentSources().serverTime());
}

engine::Clock& AnalyticsClock::Steady() { return *CurrentSources().steady; }

// The steady clock is kept by pointer, so it must outlive its use here.
void AnalyticsClock::Set(ServerTimeSource serverTime, engine::Clock& steady) {
    CurrentSources().serverTime = std::move(serverTime);
    CurrentSources().steady = &steady;
}

}  // namespace Tarvix
