/*
 * Feeds made-up frame costs to the statistics and compares the percentiles of the recent window
 * with those since the start. A table of cases is replayed as runs of equal frames, one fresh
 * FrameStatistics per case. Window values must match exactly, while values since the start may be
 * off by the width of a bucket. Separate tests cover extreme costs, invalid windows and the
 * printed text.
 */
#include "engine/core/FrameStatistics.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr double MS = 0.001;
constexpr double SIXTIETH = 1.0 / 60.0;

// Frames of one cost each, drawing costing twice the update.
struct Stretch {
    int frames;
    double updateSeconds;
    // Cases override this to test the window's edges: 0 makes frames that take no time, and 2 s
    // exceeds a window of 1 s.
    double stepSeconds = SIXTIETH;
};

struct Case {
    std::string name;
    double windowSeconds;
    std::vector<Stretch> runs;
    // Update costs over the window and since the start.
    std::int64_t windowFrames;
    // Both percentile pairs are written as p50, then p99.
    FramePercentiles window;
    FramePercentiles sinceStart;
};

// The window's percentiles are exact; those since the start are within their 1 % bucket.
void ExpectExact(double actual, double expected, const std::string& what) { EXPECT_NEAR(actual, expected, 1e-12) << what; }

void ExpectWithinBucket(double actual, double expected, const std::string& what) {
    // The tolerance grows with the value: 40 ms may be off by 0.4 ms, 1 ms by 0.01 ms.
    EXPECT_NEAR(actual, expected, expected * 0.01) << what;
}

TEST(FrameStatistics, PercentilesOverTheWindowAndSinceTheStart) {
    std::vector<Stretch> oneToHundred;
    for (int ms = 1; ms <= 100; ++ms) oneToHundred.push_back({1, ms * MS});
    // Percentiles go by rank. Among 100 frames the p99 is the 99th smallest, so one slow frame
    // stays above it and two reach it. In the last case 1000 frames of 9 ms precede a full window
    // of 3 ms; the expected values since the start hold only while the frame cap is at least 1000
    // and below 99000.
    const std::vector<Case> cases{
        {"a hundred frames of 1 to 100 ms", 60.0, oneToHundred, 100, {50 * MS, 99 * MS}, {50 * MS, 99 * MS}},
        {"only the last second stays in the window", 1.0, {{60, 10 * MS}, {60, 1 * MS}}, 60, {1 * MS, 1 * MS},
         {1 * MS, 10 * MS}},
        {"one slow frame in a hundred stays above the p99", 60.0, {{99, 2 * MS}, {1, 40 * MS}}, 100,
         {2 * MS, 2 * MS}, {2 * MS, 2 * MS}},
        {"two slow frames among a hundred reach the p99", 60.0, {{98, 2 * MS}, {2, 40 * MS}}, 100, {2 * MS, 40 * MS},
         {2 * MS, 40 * MS}},
        {"a frame longer than the window stays alone in it", 1.0, {{30, 5 * MS}, {1, 40 * MS, 2.0}}, 1,
         {40 * MS, 40 * MS}, {5 * MS, 40 * MS}},
        {"steps of 0 fill the window up to its frame cap", 1.0,
         {{1000, 9 * MS, 0.0}, {static_cast<int>(FrameStatistics::MAX_WINDOW_FRAMES), 3 * MS, 0.0}},
         static_cast<std::int64_t>(FrameStatistics::MAX_WINDOW_FRAMES), {3 * MS, 3 * MS}, {3 * MS, 9 * MS}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameStatistics statistics(c.windowSeconds);
        std::int64_t frames = 0;
        for (const Stretch& run : c.runs) {
            for (int i = 0; i < run.frames; ++i, ++frames) {
                // Drawing costs twice the update, so a whole frame costs three times the update.
                // The order of the frames by cost is the same for all three, which lets the checks
                // below simply multiply the expected percentiles by 2 or 3.
                statistics.Add({run.stepSeconds, run.updateSeconds, 2 * run.updateSeconds});
            }
        }
        const FrameSummary window = statistics.Window();
        const FrameSummary sinceStart = statistics.SinceStart();
        EXPECT_EQ(window.frames, c.windowFrames);
        EXPECT_EQ(sinceStart.frames, frames);
        ExpectExact(window.update.p50, c.window.p50, "window update p50");
        ExpectExact(window.update.p99, c.window.p99, "window update p99");
        ExpectExact(window.draw.p99, 2 * c.window.p99, "window draw p99");
        ExpectExact(window.frame.p50, 3 * c.window.p50, "window frame p50");
        ExpectWithinBucket(sinceStart.update.p50, c.sinceStart.p50, "update p50 since the start");
        ExpectWithinBucket(sinceStart.update.p99, c.sinceStart.p99, "update p99 since the start");
        ExpectWithinBucket(sinceStart.frame.p99, 3 * c.sinceStart.p99, "frame p99 since the start");
    }
}

TEST(FrameStatistics, CostsOutsideTheBucketsCountAtTheirEnds) {
    FrameStatistics statistics;
    // With no frames added the summary is all zeros, not an error or a division by zero.
    EXPECT_EQ(statistics.Window().frames, 0);
    EXPECT_DOUBLE_EQ(statistics.Window().frame.p99, 0.0);
    statistics.Add({SIXTIETH, 0.0, 0.0});
    // A nanosecond lies below the smallest bucket, so the statistics since the start read it as 0.
    statistics.Add({SIXTIETH, 1e-9, 0.0});
    EXPECT_DOUBLE_EQ(statistics.SinceStart().update.p99, 0.0);
    statistics.Add({SIXTIETH, 1000.0, 0.0});
    // The cost of 1000 s lands in the last bucket and reads as about 100 s, while the window keeps
    // the exact value. With three frames the p99 is the largest.
    EXPECT_NEAR(statistics.SinceStart().update.p99, 100.0, 1.0);
    EXPECT_DOUBLE_EQ(statistics.Window().update.p99, 1000.0);
}

TEST(FrameStatistics, AWindowMustBeAPositiveSpan) {
    EXPECT_THROW(FrameStatistics(0.0), std::invalid_argument);
    EXPECT_THROW(FrameStatistics(-1.0), std::invalid_argument);
    // An infinite span is refused too, although it is positive.
    EXPECT_THROW(FrameStatistics(std::numeric_limits<double>::infinity()), std::invalid_argument);
}

TEST(FrameStatistics, TheTextGivesBothPartsInMilliseconds) {
    FrameSummary summary;
    summary.update = {0.00042, 0.0012};
    summary.draw = {0.0031, 0.005};
    // Costs are held in seconds and printed in milliseconds with two decimals, so 0.00042 becomes
    // 0.42. The whole-frame percentiles are not part of the text.
    EXPECT_EQ(summary.ToString(), "update p50 0.42 ms p99 1.20 ms | draw p50 3.10 ms p99 5.00 ms");
}

}  // namespace
}  // namespace engine
