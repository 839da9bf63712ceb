/*
 * Checks the Firebase worker, the dependency check and remote config against a RemoteConfigServer
 * on loopback. Calls on Firebase return tasks, so a test runs the engine's frame loop until the
 * task completes and only then reads its result. Values travel from SetDefaultsAsync and
 * FetchAsync through ActivateAsync to GetValue, which also tells their source. The fixture has the
 * server running, its URL in the settings and the dependency check completed before a test body
 * starts. Much of what the tests touch is reached through static functions, so one worker has to
 * exist while they run.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "devworld/remoteconfig/RemoteConfigServer.h"
#include "engine/core/FrameLoop.h"
#include "engine/platform/Application.h"
#include "engine/platform/Background.h"
#include "engine/platform/Settings.h"
#include "services/firebase/FirebaseApp.h"
#include "services/firebase/FirebaseRemoteConfig.h"
#include "services/firebase/FirebaseWorker.h"
#include "tests/vendors/TempDataDirectory.h"

namespace {

using services::FirebaseRemoteConfig;
using services::FirebaseTask;
using services::ValueSource;

constexpr double kFrame = 1.0 / 60.0;

// Runs frames until the condition holds; the worker answers from loopback within milliseconds.
bool RunFramesUntil(engine::FrameLoop& loop, const std::function<bool()>& condition) {
    // The limit only bounds a failing run: a condition that holds earlier ends the loop at once.
    // The steady clock keeps a change of the system time from shortening or stretching it.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        // Continuations meant for the main thread run as frames pass, so merely sleeping here
        // would leave ContinueWithOnMainThread callbacks waiting until the limit.
        loop.RunFrames(1, kFrame);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// False means that ten seconds went by, not that the task failed. A faulted task counts as
// completed too, so callers look at IsFaulted themselves.
template <typename T>
bool Completes(engine::FrameLoop& loop, const FirebaseTask<T>& task) {
    return RunFramesUntil(loop, [&task] { return task.IsCompleted(); });
}

// The devworld's remote values on loopback, named by the fetch setting.
class FirebaseTest : public testing::Test {
protected:
    // The server starts before its URL goes into the setting, and the dependency check comes last
    // because DefaultInstance throws when the dependencies are unavailable. A failed ASSERT here
    // makes GoogleTest skip the test body.
    void SetUp() override {
        server = std::make_unique<devworld::RemoteConfigServer>(devworld::RemoteConfigServerOptions{data.Path()});
        server->Start();
        engine::Settings::Set("firebase.remote_config_url", server->Url());
        ASSERT_TRUE(Completes(loop, services::FirebaseApp::CheckAndFixDependenciesAsync()));
    }

    // Sets the defaults, fetches and activates: true when the activation changed the values.
    bool FetchAndActivate(std::chrono::seconds cacheExpiration, bool expectFetchFault = false) {
        // Uses whatever defaults are in place; a test that needs its own sets them first, as the
        // failure test does.
        const auto fetch = FirebaseRemoteConfig::FetchAsync(cacheExpiration);
        EXPECT_TRUE(Completes(loop, fetch));
        // Compares instead of just refusing a fault, so a fetch that succeeds where a failure was
        // expected is reported as well.
        EXPECT_EQ(fetch.IsFaulted(), expectFetchFault) << fetch.Error();
        // Activation runs even after a faulted fetch, which lets a test see that such a fetch left
        // nothing to activate.
        const auto activate = FirebaseRemoteConfig::ActivateAsync();
        EXPECT_TRUE(Completes(loop, activate));
        return activate.Result();
    }

    // The order of these members matters. They are destroyed in reverse: first the server, then
    // the worker, then the loop, and the directory is removed last, when nothing declared after it
    // can still use it.
    vendors::test::TempDataDirectory data;
    engine::FrameLoop loop;
    // Occupies the one worker slot for the whole test, so a test on this fixture that made its own
    // worker would get a std::logic_error.
    services::FirebaseWorker worker;
    std::unique_ptr<devworld::RemoteConfigServer> server;
};

// One worker at a time; what is posted between two workers waits and runs first on the next.
TEST(FirebaseWorkerTest, JobsPostedBetweenWorkersRunFirstOnTheNextOne) {
    using services::FirebaseWorker;
    // Guards the list, which the jobs fill on the worker's thread and the test reads on its own.
    std::mutex mutex;
    std::vector<int> ran;
    std::promise<void> thirdRan;
    const auto record = [&](int job) {
        // The number is captured by value because the parameter is gone once record returns, long
        // before the job runs. The rest are locals of the test and are captured by reference.
        return [&, job](std::stop_token) {
            std::lock_guard lock(mutex);
            ran.push_back(job);
            // A promise can be set only once, so job 3 must be posted only once.
            if (job == 3) thirdRan.set_value();
        };
    };
    {
        // The inner scope ends this worker before anything is posted, which is what creates the
        // gap between two workers.
        const FirebaseWorker first;
        EXPECT_EQ(FirebaseWorker::Current(), &first);
        EXPECT_THROW(FirebaseWorker{}, std::logic_error);
    }
    EXPECT_EQ(FirebaseWorker::Current(), nullptr);
    // No worker exists at this point, so these two jobs can only be waiting when the next one is
    // made.
    FirebaseWorker::Post(record(1));
    FirebaseWorker::Post(record(2));

    // Declared after the mutex, the list and the promise, so it is destroyed before the things its
    // jobs refer to.
    const FirebaseWorker second;
    FirebaseWorker::Post(record(3));
    // Job 3 is posted last. Once it has run, a list of 1, 2, 3 shows that the waiting jobs went
    // ahead of it and in their own order.
    ASSERT_EQ(thirdRan.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    std::lock_guard lock(mutex);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

// Works without the fixture, whose SetUp would run a dependency check before the setting below is
// made.
TEST(FirebaseDependencyTest, ASettingMakesTheDependenciesUnavailable) {
    engine::FrameLoop loop;
    const services::FirebaseWorker worker;
    // Has to be set before the check starts, since the check takes its answer from it.
    engine::Settings::Set("firebase.dependencies_available", "false");
    const auto check = services::FirebaseApp::CheckAndFixDependenciesAsync();
    ASSERT_TRUE(Completes(loop, check));
    EXPECT_EQ(check.Result(), services::DependencyStatus::UnavailableMissing);
    EXPECT_EQ(services::DependencyStatusName(check.Result()), "UnavailableMissing");
    // After an unfavourable check the default instance is refused with an exception, so code must
    // look at the status before asking for it.
    EXPECT_THROW(services::FirebaseApp::DefaultInstance(), std::logic_error);
}

// Each step starts in the continuation of the one before: defaults, then fetch, then activation.
// The first two continuations must run away from the main thread, and the last one must come back
// to it.
TEST_F(FirebaseTest, StartsUpOffTheMainThreadAndEndsOnItWithTheServersValues) {
    EXPECT_EQ(services::FirebaseApp::DefaultInstance().Name(), "[DEFAULT]");
    server->MergeValues(R"({"tarvixActive": false, "greeting": "hello"})");
    const auto mainThread = std::this_thread::get_id();
    std::thread::id defaultsThread;
    std::thread::id fetchThread;
    // The starting values are the failing ones, so a callback that never ran cannot pass for a
    // good result.
    bool fetchFaulted = true;
    bool finalOnMainThread = false;
    bool finished = false;

    FirebaseRemoteConfig::SetDefaultsAsync({{"tarvixActive", true}, {"onlyDefault", "yes"}})
        .ContinueWith([&](const FirebaseTask<>&) {
            defaultsThread = std::this_thread::get_id();
            FirebaseRemoteConfig::FetchAsync(std::chrono::seconds(0)).ContinueWith([&](const FirebaseTask<>& fetch) {
                fetchThread = std::this_thread::get_id();
                fetchFaulted = fetch.IsFaulted();
                // Result is true here because the fetched values differ from those active before.
                FirebaseRemoteConfig::ActivateAsync().ContinueWithOnMainThread([&](const FirebaseTask<bool>& activate) {
                    finalOnMainThread = std::this_thread::get_id() == mainThread && activate.Result();
                    finished = true;
                });
            });
        });
    // Frames have to run on this thread for the last continuation to be called. That continuation
    // sets the flag on the same thread, so a plain bool is enough.
    ASSERT_TRUE(RunFramesUntil(loop, [&finished] { return finished; }));
    EXPECT_NE(defaultsThread, mainThread);
    EXPECT_NE(fetchThread, mainThread);
    EXPECT_FALSE(fetchFaulted);
    EXPECT_TRUE(finalOnMainThread);

    const auto active = FirebaseRemoteConfig::GetValue("tarvixActive");
    // The key has a default of true and a server value of false; reading false from RemoteValue
    // shows that the server wins.
    EXPECT_EQ(active.Source(), ValueSource::RemoteValue);
    EXPECT_FALSE(active.BooleanValue());
    EXPECT_EQ(FirebaseRemoteConfig::GetValue("greeting").StringValue(), "hello");
    const auto onlyDefault = FirebaseRemoteConfig::GetValue("onlyDefault");
    EXPECT_EQ(onlyDefault.Source(), ValueSource::DefaultValue);
    EXPECT_TRUE(onlyDefault.BooleanValue());
    const auto unknown = FirebaseRemoteConfig::GetValue("unknown");
    // A key that is neither fetched nor given a default does not throw: it reads as false, and
    // only its source tells it from a real false.
    EXPECT_EQ(unknown.Source(), ValueSource::StaticValue);
    EXPECT_FALSE(unknown.BooleanValue());
}

// The ways in which a fetch is made to fail; each is set up by its own case in the test's switch.
enum class FetchFailure { NoServer, Offline, NoAddress };

// GoogleTest finds this by argument-dependent lookup. It also supplies the test name suffixes
// below, so the texts must stay unique and free of spaces and punctuation.
void PrintTo(FetchFailure failure, std::ostream* out) {
    *out << (failure == FetchFailure::NoServer ? "NoServer" : failure == FetchFailure::Offline ? "Offline" : "NoAddress");
}

class FirebaseFetchFailureTest : public FirebaseTest, public testing::WithParamInterface<FetchFailure> {};

TEST_P(FirebaseFetchFailureTest, LeavesTheDefaultsInPlace) {
    switch (GetParam()) {
        case FetchFailure::NoServer: server->Stop(); break;
        case FetchFailure::Offline: engine::Application::SetInternetReachable(false); break;
        case FetchFailure::NoAddress: engine::Settings::Set("firebase.remote_config_url", ""); break;
    }
    // The server holds false while the default is true, so a fetch that got through after all
    // would show in the value. Merging does not need a listening server, as the NoServer case has
    // stopped it already.
    server->MergeValues(R"({"tarvixActive": false})");
    ASSERT_TRUE(Completes(loop, FirebaseRemoteConfig::SetDefaultsAsync({{"tarvixActive", true}})));
    // The fetch must fault and the activation must then report no change.
    EXPECT_FALSE(FetchAndActivate(std::chrono::seconds(0), true));
    const auto value = FirebaseRemoteConfig::GetValue("tarvixActive");
    EXPECT_EQ(value.Source(), ValueSource::DefaultValue);
    EXPECT_TRUE(value.BooleanValue());
}

INSTANTIATE_TEST_SUITE_P(Causes, FirebaseFetchFailureTest,
                         testing::Values(FetchFailure::NoServer, FetchFailure::Offline, FetchFailure::NoAddress),
                         [](const testing::TestParamInfo<FetchFailure>& info) { return testing::PrintToString(info.param); });

// With an expiration of 60 minutes, the fetch at minute 59 is answered from the cache and the one
// at minute 61 goes to the server again.
TEST_F(FirebaseTest, AFetchWithinTheCacheExpirationAsksNobodyAndActivatesNothingNew) {
    engine::ManualClock clock;
    // Set before the first fetch, so that the age of the cache is measured on this clock from the
    // start.
    FirebaseRemoteConfig::SetClock(clock);
    EXPECT_TRUE(FetchAndActivate(std::chrono::hours(1)));
    EXPECT_TRUE(FirebaseRemoteConfig::GetValue("tarvixActive").BooleanValue());

    server->MergeValues(R"({"tarvixActive": false})");
    clock.Advance(std::chrono::minutes(59));
    // A fetch served from the cache still succeeds. Only the false from the activation tells that
    // nothing new came.
    EXPECT_FALSE(FetchAndActivate(std::chrono::hours(1)));
    EXPECT_TRUE(FirebaseRemoteConfig::GetValue("tarvixActive").BooleanValue());

    // 59 + 2 = 61 minutes since the first fetch, past the expiration, so the changed value arrives
    // now.
    clock.Advance(std::chrono::minutes(2));
    EXPECT_TRUE(FetchAndActivate(std::chrono::hours(1)));
    EXPECT_FALSE(FirebaseRemoteConfig::GetValue("tarvixActive").BooleanValue());
}

TEST(ConfigValueTest, ReadsBooleanTextsAndRefusesOthers) {
    using services::ConfigValue;
    // Letter case is ignored, and short forms count as much as whole words.
    for (const char* text : {"true", "TRUE", "t", "yes", "Y", "on", "1"}) {
        EXPECT_TRUE(ConfigValue("k", text, ValueSource::RemoteValue).BooleanValue()) << text;
    }
    for (const char* text : {"false", "False", "f", "no", "n", "off", "0", ""}) {
        EXPECT_FALSE(ConfigValue("k", text, ValueSource::RemoteValue).BooleanValue()) << text;
    }
    // Reading is strict: "2" is not taken as a nonzero true, and the leading space of " true" is
    // not trimmed. Such texts throw instead of becoming false.
    for (const char* text : {"maybe", "2", " true"}) {
        EXPECT_THROW(ConfigValue("k", text, ValueSource::RemoteValue).BooleanValue(), std::invalid_argument) << text;
    }
}

}  // namespace
