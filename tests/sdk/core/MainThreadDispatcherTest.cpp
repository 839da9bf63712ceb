/*
 * Checks when and where the dispatcher runs the callbacks given to it. Callbacks are queued
 * through a static call, possibly from another thread; one frame moves them in and a later frame
 * runs them once their delay is over. The tests step the fixture's loop by exact frame counts and
 * compare what was appended to a shared list.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "sdk/core/MainThreadDispatcher.h"
#include "sdk/core/TKLogger.h"

namespace {

using Tarvix::MainThreadDispatcher;

class MainThreadDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        Tarvix::TKLogger::EnableVerboseLogging();
        dispatcher = engine::GameObject::Create("Tarvix")->AddComponent<MainThreadDispatcher>();
    }

    void RunFrames(int count, double seconds = 0.1) { loop.RunFrames(count, seconds); }

    engine::FrameLoop loop;
    MainThreadDispatcher* dispatcher = nullptr;
    std::vector<std::string> ran;
};

TEST_F(MainThreadDispatcherTest, ACallbackFromABackgroundThreadRunsOnTheMainThreadInTheFrameAfterItIsMovedIn) {
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::thread::id> threads;
    std::thread([&] {
        MainThreadDispatcher::AddMainThreadCallback([&] { ran.push_back("first"); threads.push_back(std::this_thread::get_id()); }, 0, false);
        MainThreadDispatcher::AddMainThreadCallback([&] { ran.push_back("second"); }, 0, false);
    }).join();

    RunFrames(1);
    EXPECT_TRUE(ran.empty()) << "the drain that moves a callback in does not run it";
    RunFrames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(threads, (std::vector<std::thread::id>{mainThread}));
    RunFrames(3);
    EXPECT_EQ(ran.size(), 2u) << "each callback runs once";
}

TEST_F(MainThreadDispatcherTest, RealTimeDelaysRunWhileTheTimeScaleIsZeroAndScaledOnesWait) {
    engine::Time::SetTimeScale(0.0f);
    MainThreadDispatcher::AddMainThreadCallback([&] { ran.push_back("real"); }, 1.0f, false);
    MainThreadDispatcher::AddMainThreadCallback([&] { ran.push_back("scaled"); }, 1.0f, true);
    RunFrames(1, 0.25);  // moves both in

    // Both delays count from the frame that moved the callbacks in. Three more frames make 0.75 s,
    // and the fourth reaches the full second.
    RunFrames(3, 0.25);
    EXPECT_TRUE(ran.empty());
    RunFrames(1, 0.25);
    EXPECT_EQ(ran, (std::vector<std::string>{"real"}));
    // Another 5 s of real time pass, but scaled time stands still at a scale of zero, so the
    // scaled callback keeps waiting.
    RunFrames(20, 0.25);
    EXPECT_EQ(ran, (std::vector<std::string>{"real"}));

    engine::Time::SetTimeScale(1.0f);
    // Four frames of 0.25 s give the one second of scaled time that the second callback still
    // needs.
    RunFrames(4, 0.25);
    EXPECT_EQ(ran, (std::vector<std::string>{"real", "scaled"}));
}

TEST_F(MainThreadDispatcherTest, AThrowingCallbackIsLoggedOnceAndDroppedWhileTheNextOneRuns) {
    engine::LogCapture log;
    int attempts = 0;
    MainThreadDispatcher::AddMainThreadCallback(
        [&] {
            ++attempts;
            throw std::runtime_error("gate closed");
        },
        0, false);
    MainThreadDispatcher::AddMainThreadCallback([&] { ran.push_back("next"); }, 0, false);

    // The first frame moves both in and the second runs them; the other four leave room for a
    // repeated call to show.
    RunFrames(6);
    EXPECT_EQ(attempts, 1) << "what it did before it failed is not done again";
    // The failure leaves two different entries, the SDK's own with a stack trace and one that
    // names the exception type. Each may appear once.
    EXPECT_EQ(log.Count("[TarvixSDK] [TARVIX-ERROR] gate closed, Stack Trace: "), 1u);
    EXPECT_EQ(log.Count("std::runtime_error: gate closed"), 1u);
    EXPECT_EQ(ran, (std::vector<std::string>{"next"}));
}

TEST_F(MainThreadDispatcherTest, DoAfterRunsOnceInTheFirstFrameTheConditionHolds) {
    int frame = 0;
    int calls = 0;
    // The condition counts its own checks and would hold again from the fourth on, so a single
    // call after five frames shows that the wait ends with the action.
    dispatcher->DoAfter([&] { return ++frame >= 4; }, [&] { ++calls; });
    RunFrames(2);
    EXPECT_EQ(calls, 0);
    RunFrames(3);
    EXPECT_EQ(calls, 1);
}

}  // namespace
