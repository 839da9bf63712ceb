/*
 * Hands out one wall clock and one steady clock from a single shared pair, and Set replaces both
 * together.
 */
#include "game/controller/SaveClocks.h"

#include <utility>

namespace game {

namespace {

struct Clocks {
    SaveClocks::WallClock wall = [] { return std::chrono::system_clock::now(); };
    engine::Clock* steady = &engine::Clock::System();
};

Clocks& Current() {
    static Clocks clocks;
    return clocks;
}

}  // namespace

std::chrono::system_clock::time_point SaveClocks::WallNow() { return Current().wall(); }

engine::Clock& SaveClocks::Steady() { return *Current().steady; }

void SaveClocks::Set(WallClock wall, engine::Clock& steady) {
    Current().wall = std::move(wall);
    // Only the address is kept, so the clock passed in must outlive its use here.
    Current().steady = &steady;
}

}  // namespace game
