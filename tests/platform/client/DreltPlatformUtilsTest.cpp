/*
 * Checks the readable text form of an analytics event and the conversion between Unix milliseconds
 * and system_clock times, including numbers that the clock cannot hold. The tests share no state.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/handlers/DreltPlatformUtils.h"

namespace {

using Drelt::Platform::DreltPlatformUtils;
namespace TKClient = Drelt::Platform::TKClient;

TEST(DreltPlatformUtilsTest, PrettyFormListsTheFieldsAndEachParameterOnItsOwnLine) {
    TKClient::AnalyticsEvent event;
    event.__set_name("Level_Completed");
    event.__set_replay_id("0f8fad5b-d9cb-469f-a165-70867728950e");
    event.__set_timestamp(1700000000123);
    event.__set_isOffline(true);
    event.__set_gameSessionID(42);
    EXPECT_EQ(DreltPlatformUtils::ToPrettyString(event),
              "[AnalyticsEvent] Level_Completed 0f8fad5b-d9cb-469f-a165-70867728950e:\n"
              "timestamp: 1700000000123\n"
              "offline: True\n"
              "gameSessionId: 42\n");

    // The parameters come after the fixed fields, so comparing the end of the text is enough.
    event.__set_data({{"level", "3"}, {"play_time", "1200"}});
    EXPECT_TRUE(DreltPlatformUtils::ToPrettyString(event).ends_with(
        "gameSessionId: 42\n\"level\" : \"3\"\n\"play_time\" : \"1200\"\n"));
}

TEST(DreltPlatformUtilsTest, UnixMillisecondsRoundTripThroughUtcTime) {
    const auto time = DreltPlatformUtils::FromMilliseconds(1700000000123);
    // Whole seconds lose the 123 ms; the next line shows that the time point itself kept them.
    EXPECT_EQ(std::chrono::system_clock::to_time_t(time), 1700000000);  // 2023-11-14 22:13:20 UTC
    EXPECT_EQ(DreltPlatformUtils::ToUnixTimeMilliseconds(time), 1700000000123);
    // One millisecond before 1970 is an ordinary time and must not be taken for an error value.
    EXPECT_EQ(DreltPlatformUtils::ToUnixTimeMilliseconds(DreltPlatformUtils::FromMilliseconds(-1)), -1);
}

// A peer's timestamp may be any 64-bit number; in nanoseconds most of them would overflow.
TEST(DreltPlatformUtilsTest, TimestampsBeyondTheClockAreHeldAtItsEnds) {
    constexpr std::int64_t kYear2116 = 4611686018427;  // half the clock's range in milliseconds
    // The three cases are the largest possible number, the first millisecond whose count of
    // nanoseconds no longer fits 64 bits (9223372036855 × 1,000,000), and one step past the limit.
    for (const std::int64_t timestamp : {std::numeric_limits<std::int64_t>::max(), std::int64_t{9223372036855},
                                         kYear2116 + 1}) {
        EXPECT_EQ(DreltPlatformUtils::ToUnixTimeMilliseconds(DreltPlatformUtils::FromMilliseconds(timestamp)),
                  kYear2116);
        EXPECT_EQ(DreltPlatformUtils::ToUnixTimeMilliseconds(DreltPlatformUtils::FromMilliseconds(-timestamp)),
                  -kYear2116);
    }
    // Its distance from now still fits the clock.
    const auto farBack = DreltPlatformUtils::FromMilliseconds(std::numeric_limits<std::int64_t>::min());
    // The limit lies at half the range for this subtraction: about 1.7e18 ns for now plus 4.6e18
    // stays below 9.2e18. Held at the full range, the difference would overflow.
    EXPECT_GT(std::chrono::system_clock::now() - farBack, std::chrono::system_clock::duration::zero());
}

}  // namespace
