#pragma once

#include <cstdint>

namespace game {

// The game's one source of chance (passenger looks, VIP rolls, bus lanes, clouds, offers), so a
// run can be replayed from a seed. Main thread only.
class GameRandom {
public:
    // Starts the sequence again from a seed; without a call the sequence is seeded by the device.
    static void Seed(std::uint32_t seed);

    // A float in min..max, both ends included.
    static float Range(float min, float max);
    // A whole number in min..max, both ends included; max below min gives min.
    static int RangeInclusive(int min, int max);
    // A float in 0..1.
    static float Value();
};

}  // namespace game
