/*
 * Checks how coroutine routines start, wait, stop and fail when a FrameLoop steps them.
 * StartRoutine runs a routine at once up to its first co_await; after that, RunFrames(count,
 * seconds) resumes it whenever its wait is over. A routine belongs to the component that started
 * it and ends with that component or its object. Tasks are nested coroutines that hand a value or
 * an exception to whoever awaits them. Tests observe progress through locals passed by reference,
 * which must stay alive while the routine can still run.
 */
#include "Recorder.h"

#include "engine/core/Awaiters.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

using ::testing::ElementsAre;
using engine::test::Journal;
using engine::test::Recorder;
using engine::test::TakeJournal;

class Host : public ComponentOf<Host> {};

Host* MakeHost(const char* name = "Host") { return GameObject::Create(name)->AddComponent<Host>(); }

// Counts how many routine frames holding one were destroyed.
struct FrameProbe {
    int* destroyed;
    // Runs when the coroutine frame holding the probe goes away, whether or not the body reached
    // its end.
    ~FrameProbe() { ++*destroyed; }
};

// Never finishes by itself, so it ends only when its frame is destroyed. The count is 1 right
// after the start and grows by one per frame.
Routine CountFrames(int& frames, int& destroyed) {
    // Built only once the body begins, so a routine that is refused before its first step leaves
    // the destroyed count at 0.
    FrameProbe probe{&destroyed};
    while (true) {
        ++frames;
        co_await WaitForNextFrame();
    }
}

TEST(Routines, ScaledWaitStallsAtTimeScaleZeroWhileARealTimeWaitCompletes) {
    FrameLoop loop;
    Host* host = MakeHost();
    bool scaledDone = false;
    bool realDone = false;
    // The lambda captures nothing and takes its data as a parameter. Parameters are stored in the
    // coroutine frame, while captures would die with the temporary lambda at the end of this
    // statement.
    host->StartRoutine([](bool& done) -> Routine {
        co_await WaitForSeconds(1.0);
        done = true;
    }(scaledDone));
    host->StartRoutine([](bool& done) -> Routine {
        co_await WaitForSecondsRealtime(1.0);
        done = true;
    }(realDone));
    Time::SetTimeScale(0.0f);

    // Nine frames make 0.9 s of real time, just short of the wait; the tenth completes it.
    loop.RunFrames(9, 0.1);
    EXPECT_FALSE(realDone);
    loop.RunFrames(1, 0.1);
    EXPECT_TRUE(realDone);
    loop.RunFrames(50, 0.1);
    EXPECT_FALSE(scaledDone);
    EXPECT_EQ(Time::DeltaTime(), 0.0f);

    Time::SetTimeScale(2.0f);
    // At double speed a frame adds 0.2 s of game time: 0.8 s after four frames, 1.0 s after the
    // fifth. The 50 frames at scale zero added nothing.
    loop.RunFrames(4, 0.1);
    EXPECT_FALSE(scaledDone);
    loop.RunFrames(1, 0.1);
    EXPECT_TRUE(scaledDone);
    EXPECT_EQ(RoutineScheduler::RunningCount(), 0u);
}

struct StopCase {
    const char* name;
    std::function<void(Host&)> act;
    // Whether the routine should survive the action.
    bool keepsRunning;
};

void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }

class RoutineStopTest : public ::testing::TestWithParam<StopCase> {};

TEST_P(RoutineStopTest, RoutineEndsWithItsObject) {
    FrameLoop loop;
    Host* host = MakeHost();
    int frames = 0;
    int destroyed = 0;
    const RoutineHandle handle = host->StartRoutine(CountFrames(frames, destroyed));
    loop.RunFrames(2, 0.1);
    // One step at the start plus one in each of the two frames.
    ASSERT_EQ(frames, 3);

    GetParam().act(*host);
    loop.RunFrames(3, 0.1);

    EXPECT_EQ(handle.IsRunning(), GetParam().keepsRunning);
    // A stopped routine must not take even one more step, also when the destruction was requested
    // with plain Destroy. A surviving one adds three: 3 + 3 = 6.
    EXPECT_EQ(frames, GetParam().keepsRunning ? 6 : 3);
    EXPECT_EQ(destroyed, GetParam().keepsRunning ? 0 : 1);
}

// Disabling the component is the one case that keeps the routine running; deactivating its object
// ends it. The names become test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Routines, RoutineStopTest,
    ::testing::Values(StopCase{"ObjectDestroyed", [](Host& h) { Object::Destroy(h.GetGameObject()); }, false},
                      StopCase{"ObjectDestroyedAtOnce", [](Host& h) { Object::DestroyImmediate(h.GetGameObject()); }, false},
                      StopCase{"ComponentDestroyed", [](Host& h) { Object::Destroy(&h); }, false},
                      StopCase{"ObjectDeactivated", [](Host& h) { h.GetGameObject()->SetActive(false); }, false},
                      StopCase{"AllStopped", [](Host& h) { h.StopAllRoutines(); }, false},
                      StopCase{"ComponentDisabled", [](Host& h) { h.SetEnabled(false); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Routines, StartingOnAnInactiveObjectIsRefused) {
    LogCapture log;
    Host* host = MakeHost("Sleeper");
    host->GetGameObject()->SetActive(false);
    int frames = 0;
    int destroyed = 0;
    // The returned handle is usable but not running, and the body never began, so both counters
    // stay at 0.
    EXPECT_FALSE(host->StartRoutine(CountFrames(frames, destroyed)).IsRunning());
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(destroyed, 0);
    EXPECT_TRUE(log.Contains("Sleeper"));
}

TEST(Routines, RoutineStoppingItselfFinishesItsCurrentStep) {
    FrameLoop loop;
    Host* host = MakeHost();
    std::vector<std::string> steps;
    host->StartRoutine([](Host& self, std::vector<std::string>& log) -> Routine {
        log.push_back("before");
        co_await WaitForNextFrame();
        // The frame cannot be destroyed while its own code is executing. The step therefore runs
        // on to the next co_await, and the routine is not resumed from there.
        self.StopAllRoutines();
        log.push_back("after stop");
        co_await WaitForNextFrame();
        log.push_back("never");
    }(*host, steps));
    loop.RunFrames(3, 0.1);
    EXPECT_THAT(steps, ElementsAre("before", "after stop"));
}

Task<int> Fare(int base) {
    co_await WaitForSeconds(0.5);
    co_return base * 2;
}

Task<std::string> Ticket(int base) {
    // The routine awaiting Ticket stays suspended through both levels: 0.5 s in Fare, then one
    // more frame here. For base 21 the text is "fare 42".
    const int fare = co_await Fare(base);
    co_await WaitForNextFrame();
    co_return "fare " + std::to_string(fare);
}

Task<int> Broken() {
    // Suspends first, so the exception arises in a later frame and not inside StartRoutine.
    co_await WaitForNextFrame();
    throw std::runtime_error("metadata unreadable");
}

TEST(Routines, TasksHandTheirValueAndTheirExceptionToTheAwaitingRoutine) {
    FrameLoop loop;
    Host* host = MakeHost();
    std::vector<std::string> results;
    host->StartRoutine([](std::vector<std::string>& out) -> Routine {
        out.push_back(co_await Ticket(21));
        try {
            // The exception leaves the task through this co_await, so an ordinary catch in the
            // routine handles it and the routine goes on.
            out.push_back(std::to_string(co_await Broken()));
        } catch (const std::runtime_error& error) {
            out.push_back(std::string("caught ") + error.what());
        }
        out.push_back("done");
    }(results));

    loop.RunFrames(20, 0.1);
    EXPECT_THAT(results, ElementsAre("fare 42", "caught metadata unreadable", "done"));
}

TEST(Routines, UncaughtExceptionIsLoggedAndEndsOnlyThatRoutine) {
    LogCapture log;
    FrameLoop loop;
    Host* host = MakeHost("Gallery");
    int frames = 0;
    int destroyed = 0;
    const RoutineHandle survivor = host->StartRoutine(CountFrames(frames, destroyed));
    const RoutineHandle failing = host->StartRoutine([]() -> Routine { co_await Broken(); }());
    loop.RunFrames(3, 0.1);
    EXPECT_FALSE(failing.IsRunning());
    EXPECT_TRUE(survivor.IsRunning());
    // One step at the start plus three frames: the survivor missed none when the other routine
    // failed.
    EXPECT_EQ(frames, 4);
    EXPECT_EQ(log.Count("metadata unreadable"), 1u);
    EXPECT_TRUE(log.Contains("Gallery"));
}

// WaitForCompletion works with a plain type like this one that offers IsDone().
struct FakeRequest {
    bool done = false;
    bool IsDone() const { return done; }
};

TEST(Routines, ConditionsAndRequestsArePolledEachFrame) {
    FrameLoop loop;
    Host* host = MakeHost();
    FakeRequest request;
    int polls = 0;
    std::vector<std::string> steps;
    host->StartRoutine([](FakeRequest& req, int& count, std::vector<std::string>& out) -> Routine {
        co_await WaitForCompletion(req);
        out.push_back("request done");
        // The predicate is first polled in the same frame as the co_await, then once per frame. It
        // counts 1 in the frame that finished the request and reaches 3 two frames later, after
        // which it is not called again.
        co_await WaitUntil([&count] { return ++count == 3; });
        out.push_back("condition held");
        try {
            // The first poll returns false in the frame where this wait begins. The second, one
            // frame later, throws, and the exception comes out of the co_await.
            co_await WaitUntil([polled = 0]() mutable -> bool {
                if (++polled > 1) {
                    throw std::runtime_error("bad predicate");
                }
                return false;
            });
        } catch (const std::runtime_error& error) {
            out.push_back(error.what());
        }
    }(request, polls, steps));

    loop.RunFrames(5, 0.1);
    EXPECT_TRUE(steps.empty());
    request.done = true;
    loop.RunFrames(1, 0.1);
    EXPECT_THAT(steps, ElementsAre("request done"));
    loop.RunFrames(2, 0.1);
    EXPECT_THAT(steps, ElementsAre("request done", "condition held"));
    loop.RunFrames(1, 0.1);
    EXPECT_THAT(steps, ElementsAre("request done", "condition held", "bad predicate"));
    EXPECT_EQ(polls, 3);
}

TEST(Routines, WaitsResumeAtTheirPlaceInTheFrame) {
    FrameLoop loop;
    loop.SetInputHook([] { Journal().push_back("input"); });
    loop.SetRenderHook([] { Journal().push_back("render"); });
    GameObject* object = GameObject::Create("A");
    object->AddComponent<Recorder>();
    Host* host = object->AddComponent<Host>();
    host->StartRoutine([]() -> Routine {
        Journal().push_back("routine started");
        co_await WaitForNextFrame();
        Journal().push_back("next frame");
        co_await WaitForEndOfFrame();
        Journal().push_back("end of frame");
        co_await WaitForSeconds(0.0);
        Journal().push_back("zero seconds");
    }());
    // Drops the entries made during setup, such as Awake, OnEnable and "routine started".
    TakeJournal();

    loop.RunFrames(2, 0.1);
    // Ordinary waits resume between Update and LateUpdate, end-of-frame waits after rendering. The
    // zero-second wait begins at the end of the first frame, so it resumes in the second, at the
    // ordinary place.
    EXPECT_THAT(TakeJournal(), ElementsAre("input", "A.Start", "A.Update", "next frame", "A.LateUpdate", "render",
                                           "end of frame", "input", "A.Update", "zero seconds", "A.LateUpdate", "render"));
}

}  // namespace
}  // namespace engine
