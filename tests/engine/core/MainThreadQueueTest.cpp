/*
 * Checks that actions posted to a MainThreadQueue run in post order, after their delay, and
 * without loss when several threads post. The tests play the main loop: Post hands over an action,
 * and each Drain call stands for one frame with a game-time step and a real-time step. A drain
 * takes newly posted actions in at its end, so even an action without delay needs a second Drain
 * to run. Failures reach the Reported collector through the callback given to the queue's
 * constructor.
 */
#include "engine/core/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Records what the queue reports, so a test sees each failure exactly once.
struct Reported {
    std::vector<std::string> errors;
    // The callback keeps a pointer to this object, so a Reported must outlive its queue; the tests
    // declare it first for that reason.
    engine::MainThreadQueue::ErrorReport Report() {
        return [this](const std::exception& error) { errors.emplace_back(error.what()); };
    }
};

// A quarter second is exact in binary, so four frames add up to exactly 1.0 and a delay ends on a
// predictable drain.
constexpr float kFrame = 0.25f;

TEST(MainThreadQueueTest, RunsInPostOrderFromTheDrainAfterTheOneThatMovesThemIn) {
    Reported reported;
    engine::MainThreadQueue queue(reported.Report());
    std::vector<std::string> calls;
    // An empty action leaves no trace: it adds no call and, as the last check shows, no error.
    queue.Post({});
    queue.Post([&] {
        calls.push_back("a");
        // Posted while draining: waits for a later drain, never this one.
        queue.Post([&] { calls.push_back("posted by a"); });
    });
    queue.Post([&] { calls.push_back("b"); });

    queue.Drain(kFrame, kFrame);
    EXPECT_TRUE(calls.empty());
    queue.Drain(kFrame, kFrame);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    // Moved in at the end of the drain that ran `a`, so it runs in the next one.
    queue.Drain(kFrame, kFrame);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "posted by a"}));
    EXPECT_TRUE(reported.errors.empty());
}

TEST(MainThreadQueueTest, DelaysCountTheChosenFrameTime) {
    struct Case {
        const char* name;
        float delay;
        bool useScaledTime;
        float deltaTime;
        int runsAtDrain;  // counted from the drain that moves it in; 0 = not within the frames
    };
    // Half speed passes 0.125 s of game time per drain, so one second takes 8 drains. The 0.3 s
    // delay is still open after 0.25 s and ends at 0.5 s, on the second drain.
    const Case cases[] = {
        {"no delay", 0.0f, false, kFrame, 1},
        {"one second of real time while the game is stopped", 1.0f, false, 0.0f, 4},
        {"one second of game time while the game is stopped", 1.0f, true, 0.0f, 0},
        {"one second of game time at half speed", 1.0f, true, kFrame / 2, 8},
        {"a delay that ends between frames", 0.3f, false, kFrame, 2},
    };
    constexpr int kDrains = 12;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reported reported;
        engine::MainThreadQueue queue(reported.Report());
        int ranAt = 0;
        int drain = 0;
        // The action reads the loop counter at the moment it runs, so ranAt becomes the number of
        // that drain.
        queue.Post([&] { ranAt = drain; }, c.delay, c.useScaledTime);
        // Moves the action in; this frame's time does not count towards the delay.
        queue.Drain(c.deltaTime, kFrame);
        for (drain = 1; drain <= kDrains; ++drain) {
            queue.Drain(c.deltaTime, kFrame);
        }
        EXPECT_EQ(ranAt, c.runsAtDrain);
    }
}

TEST(MainThreadQueueTest, ActionsDueInOneFrameRunInPostOrderNotDelayOrder) {
    Reported reported;
    engine::MainThreadQueue queue(reported.Report());
    std::vector<std::string> calls;
    queue.Post([&] { calls.push_back("later delay"); }, 0.5f, false);
    queue.Post([&] { calls.push_back("shorter delay"); }, 0.3f, false);
    queue.Post([&] { calls.push_back("due first"); }, 0.1f, false);
    queue.Drain(kFrame, kFrame);
    queue.Drain(kFrame, kFrame);
    // Only 0.25 s has counted so far, enough for the 0.1 s delay. The next drain reaches 0.5 s,
    // where the other two fall due together and run as posted.
    EXPECT_EQ(calls, (std::vector<std::string>{"due first"}));
    queue.Drain(kFrame, kFrame);
    EXPECT_EQ(calls, (std::vector<std::string>{"due first", "later delay", "shorter delay"}));
}

TEST(MainThreadQueueTest, KeepsEveryActionPostedFromOtherThreadsInEachThreadsOrder) {
    Reported reported;
    engine::MainThreadQueue queue(reported.Report());
    constexpr int kThreads = 4;
    constexpr int kPerThread = 500;
    // Actions run inside Drain on the main thread, so these vectors need no lock although other
    // threads post.
    std::vector<std::vector<int>> seen(kThreads);
    {
        std::vector<std::jthread> threads;
        for (int t = 0; t < kThreads; ++t) {
            // The thread number is copied because the loop variable changes while the thread runs.
            threads.emplace_back([&, t] {
                for (int i = 0; i < kPerThread; ++i) {
                    queue.Post([&seen, t, i] { seen[t].push_back(i); });
                }
            });
        }
        // The main thread drains while the others post.
        for (int i = 0; i < 20; ++i) {
            queue.Drain(kFrame, kFrame);
        }
    }
    // The jthreads joined at the end of the block above, so no post can follow. One drain moves
    // the remainder in, the next runs it.
    queue.Drain(kFrame, kFrame);
    queue.Drain(kFrame, kFrame);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kPerThread));
        for (int i = 0; i < kPerThread; ++i) {
            ASSERT_EQ(seen[t][i], i);
        }
    }
}

TEST(MainThreadQueueTest, AThrowingActionIsReportedOnceAndDroppedWhileTheOthersRun) {
    Reported reported;
    engine::MainThreadQueue queue(reported.Report());
    std::vector<std::string> calls;
    queue.Post([&] {
        calls.push_back("throws");
        throw std::runtime_error("broken");
    });
    // An int is no std::exception, so the queue has to report an exception of its own, with the
    // text "unknown error".
    queue.Post([] { throw 42; });
    queue.Post([&] { calls.push_back("after"); });
    // The second drain runs the actions; the three after it would expose a throwing action that
    // was kept and run again.
    for (int i = 0; i < 5; ++i) {
        queue.Drain(kFrame, kFrame);
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"throws", "after"}));
    EXPECT_EQ(reported.errors, (std::vector<std::string>{"broken", "unknown error"}));
}

}  // namespace
