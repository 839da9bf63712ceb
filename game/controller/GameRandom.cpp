/*
 * Draws every value from one generator created on first use, so the same seed and the same order
 * of calls repeat a run.
 */
#include "game/controller/GameRandom.h"

#include <random>

namespace game {

namespace {

std::mt19937& Engine() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

}  // namespace

void GameRandom::Seed(std::uint32_t seed) { Engine().seed(seed); }

float GameRandom::Range(float min, float max) {
    // Negated so that a NaN bound also returns min.
    if (!(max > min)) {
        return min;
    }
    return std::uniform_real_distribution<float>(min, max)(Engine());
}

int GameRandom::RangeInclusive(int min, int max) {
    if (max <= min) {
        return min;
    }
    return std::uniform_int_distribution<int>(min, max)(Engine());
}

float GameRandom::Value() { return Range(0.0f, 1.0f); }

}  // namespace game
