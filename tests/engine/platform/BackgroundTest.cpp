/*
 * Pins down how sleeps, cancellation and timers behave, mostly on a ManualClock whose time moves
 * only through Advance. The sleeps happen on other threads, so a test first calls WaitForSleepers
 * and only then advances or cancels; otherwise the sleep might not have begun yet.
 */
#include "engine/platform/Background.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>

namespace {

using namespace std::chrono_literals;
using engine::ManualClock;
using engine::Timer;

TEST(ManualClockTest, SleeperWakesOnlyWhenTheClockReachesItsDeadline) {
    ManualClock clock;
    auto slept = std::async(std::launch::async, [&] { return clock.SleepFor(5s, {}); });
    ASSERT_TRUE(clock.WaitForSleepers(1));

    clock.Advance(4s);
    // At 4 of 5 seconds the sleeper must still wait. The 20 real milliseconds give a wrong wake-up
    // the chance to show.
    EXPECT_EQ(slept.wait_for(20ms), std::future_status::timeout);
    EXPECT_EQ(clock.Sleepers(), 1u);

    // 4 + 1 reaches the deadline exactly, which is enough to wake; true means the sleep ran its
    // full length.
    clock.Advance(1s);
    EXPECT_TRUE(slept.get());
    EXPECT_EQ(clock.Sleepers(), 0u);
}

TEST(ManualClockTest, CancellationEndsASleepEarly) {
    ManualClock clock;
    std::stop_source source;
    auto slept = std::async(std::launch::async, [&] { return clock.SleepFor(1h, source.get_token()); });
    ASSERT_TRUE(clock.WaitForSleepers(1));
    source.request_stop();
    EXPECT_FALSE(slept.get());
}

TEST(SystemClockTest, CancellationEndsALongSleepAndACancelledTokenDoesNotSleep) {
    std::stop_source source;
    auto slept = std::async(std::launch::async, [&] { return engine::Clock::System().SleepFor(1h, source.get_token()); });
    // The stop may come before the sleep begins or during it, and both must give false.
    source.request_stop();
    EXPECT_FALSE(slept.get());
    EXPECT_FALSE(engine::Clock::System().SleepFor(1h, source.get_token()));
    EXPECT_TRUE(engine::Clock::System().SleepFor(1ms, {}));
}

TEST(TimerTest, FiresOnceAfterItsDelay) {
    ManualClock clock;
    std::promise<void> fired;
    std::atomic<int> calls = 0;
    Timer timer(clock, 2s, [&] {
        ++calls;
        fired.set_value();
    });
    ASSERT_TRUE(clock.WaitForSleepers(1));
    clock.Advance(1s);
    EXPECT_FALSE(timer.Fired());
    clock.Advance(1s);
    // The callback runs on another thread, so the test waits for it before it reads the results.
    fired.get_future().wait();
    EXPECT_TRUE(timer.Fired());
    EXPECT_EQ(calls, 1);
}

TEST(TimerTest, CancelledTimerNeverFiresEvenWhenItsDeadlinePassesAtOnce) {
    // Repeated because the outcome of a race between cancelling and firing depends on how the
    // threads happen to run.
    for (int round = 0; round < 50; ++round) {
        ManualClock clock;
        std::atomic<int> calls = 0;
        {
            Timer timer(clock, 1s, [&] { ++calls; });
            ASSERT_TRUE(clock.WaitForSleepers(1));
            timer.Cancel();
            clock.Advance(1h);
        }
        ASSERT_EQ(calls, 0) << "round " << round;
    }
}

TEST(TimerTest, DestroyingATimerCancelsIt) {
    ManualClock clock;
    std::atomic<int> calls = 0;
    {
        Timer timer(clock, 1s, [&] { ++calls; });
        ASSERT_TRUE(clock.WaitForSleepers(1));
    }
    // No sleeper may be left once the destructor has returned.
    EXPECT_EQ(clock.Sleepers(), 0u);
    clock.Advance(1h);
    EXPECT_EQ(calls, 0);
}

TEST(OperationCancelledTest, IsARuntimeErrorWithAMessage) {
    try {
        throw engine::OperationCancelled();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "The operation was cancelled.");
    }
}

}  // namespace

