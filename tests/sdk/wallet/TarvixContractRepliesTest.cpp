/*
 * Checks the verdict IsLockOver gives for a lock length in seconds, a birth in milliseconds and a
 * fixed current time, with inputs at both ends of the 64-bit range.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>

#include "sdk/wallet/TarvixContractReplies.h"

namespace {

using Tarvix::TarvixContractReplies;

// Locks and births beyond what milliseconds hold must be judged, not wrapped.
TEST(TarvixContractRepliesTest, ExtremeLocksAndBirthsAreJudgedWithoutWrapping) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    const auto now = std::chrono::system_clock::time_point(std::chrono::milliseconds(1'760'000'000'000));
    // A lock that ends exactly now counts as over: 3600 s after a birth 3'600'000 ms ago is true,
    // and so is -1 s after a birth 1000 ms ahead.
    const struct {
        std::int64_t lockSeconds;
        std::int64_t birth;
        bool over;
    } cases[] = {
        {3600, 1'760'000'000'000 - 3'600'000, true},
        {kMax, 0, false},
        {kMax / 1000, kMin, true},
        {kMin, kMax, true},
        {-1, 1'760'000'001'000, true},
        {0, kMax, false},
    };
    for (const auto& kase : cases) {
        SCOPED_TRACE(std::to_string(kase.lockSeconds) + " s after " + std::to_string(kase.birth));
        EXPECT_EQ(TarvixContractReplies::IsLockOver(kase.lockSeconds, kase.birth, now), kase.over);
    }
}

}  // namespace
