/*
 * Checks the SDK's helper functions: map insertion, number text, timestamps, polling with a
 * time-out, making registered classes and finding components. The plain helpers are called
 * directly and compared with fixed results. The polling tests share a fixture that owns the frame
 * loop and notes when the action ran, so time passes only as far as a test runs frames. The last
 * tests define small types of their own to register or to place in a scene.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/ComponentOf.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "sdk/core/Extensions.h"
#include "sdk/core/MainThreadDispatcher.h"
#include "sdk/core/TypeRegistry.h"

namespace {

using Tarvix::Extensions;

TEST(ExtensionsTest, TryAddKeepsTheFirstValueAndWarnsWithTheOneNotAdded) {
    Tarvix::TKLogger::EnableVerboseLogging();
    engine::LogCapture log;
    std::map<std::string, int> dictionary;
    EXPECT_TRUE(Extensions::TryAdd(dictionary, std::string("level"), 3));
    EXPECT_FALSE(Extensions::TryAdd(dictionary, std::string("level"), 7));
    EXPECT_EQ(dictionary.at("level"), 3);
    // The successful first add logs nothing, so the one record belongs to the second. It names 7,
    // the value that was turned away, and not the 3 that stays in the map.
    ASSERT_EQ(log.Records().size(), 1u);
    EXPECT_EQ(log.Records()[0].level, engine::LogLevel::Warning);
    EXPECT_EQ(log.Records()[0].message, "[TarvixSDK]|[Extensions] key:level already exist with the value:7, not adding");
}

TEST(ExtensionsTest, ZeroIfEmptyOrNullKeepsOnlyPositiveNumbers) {
    // A number that is kept comes back as the same text, so " 12.5 " keeps its spaces and the 39
    // digits of 2^128 are not rounded. Trailing letters make the whole text invalid. 1e-60 is
    // above zero as a double but smaller than the smallest float, and it counts as zero.
    const std::vector<std::pair<std::optional<std::string>, std::string>> cases = {
        {std::nullopt, "0"}, {"", "0"},         {"-3", "0"},         {"abc", "0"},     {"0", "0"},
        {"0.0", "0"},        {"12.5", "12.5"},  {" 12.5 ", " 12.5 "}, {"12.5abc", "0"}, {"nan", "0"},
        {"1e-60", "0"},      {"340282366920938463463374607431768211456", "340282366920938463463374607431768211456"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(Extensions::ZeroIfEmptyOrNull(text), expected) << text.value_or("<absent>");
    }
}

TEST(ExtensionsTest, ToDateTimeCountsMillisecondsFromTheUnixEpoch) {
    EXPECT_EQ(Extensions::ToDateTime(0), std::chrono::system_clock::time_point{});
    EXPECT_EQ(Extensions::ToUtcText(Extensions::ToDateTime(0)), "1970-01-01 00:00:00");
    // The input is 1700000000 seconds and 123 milliseconds; the text shows whole seconds, so the
    // 123 does not appear.
    EXPECT_EQ(Extensions::ToUtcText(Extensions::ToDateTime(1700000000123)), "2023-11-14 22:13:20");
    // A stored or sent timestamp far beyond any real date is held at the clock's ends.
    EXPECT_EQ(Extensions::ToUtcText(Extensions::ToDateTime(std::numeric_limits<std::int64_t>::max())),
              "2116-02-20 23:53:38");
    // Both ends lie about 4611686018 seconds from the epoch, which is close to 2^62 nanoseconds or
    // some 146 years either way. Without the limit, the conversion from milliseconds would
    // overflow.
    EXPECT_EQ(Extensions::ToUtcText(Extensions::ToDateTime(std::numeric_limits<std::int64_t>::min())),
              "1823-11-12 00:06:22");
}

// Runs the polling helper on simulated time. Action stores the time of its call in actionTime,
// which doubles as the sign that it ran at all.
class StartTimeOutTest : public ::testing::Test {
protected:
    // The waits between two checks are run by the dispatcher, so it has to exist before
    // StartTimeOut is called.
    void SetUp() override { engine::GameObject::Create("Tarvix")->AddComponent<Tarvix::MainThreadDispatcher>(); }

    // Frames of 1/8 s until the action ran; the unscaled time at which it ran.
    std::optional<double> RunUntilAction(int maxFrames = 100) {
        // Stops right after the frame in which the action ran. At most 100 frames of 0.125 s pass,
        // which is 12.5 s, and the result is empty if the action did not run by then.
        for (int frame = 0; frame < maxFrames && !actionTime; ++frame) {
            loop.RunFrames(1, 0.125);
        }
        return actionTime;
    }
    std::function<void()> Action() {
        return [this] { actionTime = engine::Time::UnscaledTime(); };
    }

    engine::FrameLoop loop;
    std::optional<double> actionTime;
};

TEST_F(StartTimeOutTest, AConditionAlreadyTrueRunsTheActionAtOnce) {
    int checks = 0;
    // No frame is run in this test, so both the check and the action must happen inside the call
    // itself, while the clock still stands at 0.
    Extensions::StartTimeOut(2, 1000, [&] { ++checks; return true; }, Action());
    EXPECT_EQ(actionTime, 0.0);
    EXPECT_EQ(checks, 1);
}

TEST_F(StartTimeOutTest, AConditionThatNeverHoldsRunsTheActionAfterTheLastAttempt) {
    std::vector<double> checks;
    // Two attempts give three checks: one at once inside the call and one after each wait of 1000
    // ms.
    Extensions::StartTimeOut(2, 1000, [&] { checks.push_back(engine::Time::UnscaledTime()); return false; }, Action());
    const auto ranAt = RunUntilAction();
    ASSERT_TRUE(ranAt);
    ASSERT_EQ(checks.size(), 3u);
    // Each wait counts from the frame that moves it in, so each check comes a frame later.
    EXPECT_NEAR(checks[1], 1.0, 0.2);
    // The tolerance grows with the number of waits, since each may add a frame of 0.125 s: one
    // wait can end at 1.125 s, two at 2.25 s.
    EXPECT_NEAR(checks[2], 2.0, 0.3);
    // The times are equal because the action follows the last failed check in the same frame,
    // without another wait.
    EXPECT_DOUBLE_EQ(*ranAt, checks[2]);
}

TEST_F(StartTimeOutTest, TheActionRunsAtTheFirstCheckThatHolds) {
    int checks = 0;
    // The check at time 0 counts to 1 and fails; the one a second later counts to 2 and holds.
    Extensions::StartTimeOut(5, 1000, [&] { return ++checks == 2; }, Action());
    const auto ranAt = RunUntilAction();
    ASSERT_TRUE(ranAt);
    EXPECT_NEAR(*ranAt, 1.0, 0.2);
    EXPECT_EQ(checks, 2);
}

TEST_F(StartTimeOutTest, AnErrorEndsTheWaitAndIsLogged) {
    engine::LogCapture log;
    int checks = 0;
    Extensions::StartTimeOut(3, 100, [&]() -> bool {
        // The second check is the first one made from a frame. An error there reaches the main
        // thread's handler instead of the caller of StartTimeOut.
        if (++checks == 2) throw std::runtime_error("condition failed");
        return false;
    }, Action());
    // These 30 frames cover 3 s, far more than three waits of 100 ms need, so a check made after
    // the error would show up in the count.
    loop.RunFrames(30, 0.1);
    EXPECT_EQ(checks, 2);
    EXPECT_FALSE(actionTime);
    EXPECT_TRUE(log.Contains("Unhandled error on the main thread: std::runtime_error: condition failed"));
}

struct IPlugin {
    // The instances are owned and deleted through pointers to this interface, which requires a
    // virtual destructor.
    virtual ~IPlugin() = default;
    virtual std::string Name() const = 0;
};
struct Alpha : IPlugin {
    std::string Name() const override { return "Alpha"; }
};
struct Beta : IPlugin {
    std::string Name() const override { return "Beta"; }
};
struct Gamma : IPlugin {
    std::string Name() const override { return "Gamma"; }
};

TEST(CreateInstancesOfTypeTest, MakesOneInstanceOfEachRegisteredClassInRegistrationOrderExceptTheListed) {
    // Gamma goes first so that registration order differs from alphabetical order and from the
    // order of declaration.
    EXPECT_TRUE(Tarvix::TypeRegistry<IPlugin>::Register<Gamma>());
    EXPECT_TRUE(Tarvix::TypeRegistry<IPlugin>::Register<Alpha>());
    EXPECT_TRUE(Tarvix::TypeRegistry<IPlugin>::Register<Beta>());
    // A second registration of the same class returns false and adds no entry, so Alpha appears
    // once below, in its first place.
    EXPECT_FALSE(Tarvix::TypeRegistry<IPlugin>::Register<Alpha>());

    const auto names = [](const std::vector<std::unique_ptr<IPlugin>>& instances) {
        std::vector<std::string> result;
        for (const auto& instance : instances) result.push_back(instance->Name());
        return result;
    };
    EXPECT_EQ(names(Extensions::CreateInstancesOfType<IPlugin>()), (std::vector<std::string>{"Gamma", "Alpha", "Beta"}));
    EXPECT_EQ(names(Extensions::CreateInstancesOfType<IPlugin>({std::type_index(typeid(Alpha))})),
              (std::vector<std::string>{"Gamma", "Beta"}));

    // Both results are kept alive while they are compared; if the first were already freed, the
    // second could be given the same address.
    const auto first = Extensions::CreateInstancesOfType<IPlugin>();
    const auto second = Extensions::CreateInstancesOfType<IPlugin>();
    EXPECT_NE(first[0].get(), second[0].get()) << "every call makes new instances";
}

struct IWidget {
    virtual ~IWidget() = default;
};
// The search asks for the interface, so a component is found by what it implements and not by its
// own class.
class Widget : public engine::ComponentOf<Widget>, public IWidget {};

TEST(GetAllInstancesOfMonoTest, FindsComponentsInBothScenesAndBelowAParentIncludingInactiveOnes) {
    auto* sceneRoot = engine::GameObject::Create("SceneRoot");
    auto* sceneWidget = sceneRoot->AddComponent<Widget>();
    auto* hidden = engine::GameObject::Create("Hidden", sceneRoot->GetTransform());
    auto* hiddenWidget = hidden->AddComponent<Widget>();
    hidden->SetActive(false);
    auto* persistentRoot = engine::GameObject::Create("Persistent");
    auto* persistentWidget = persistentRoot->AddComponent<Widget>();
    persistentRoot->MarkPersistent();
    engine::GameObject::Create("Plain");

    // The order is part of the expectation: the parent before its inactive child, and the
    // persistent object last. The object without a widget adds nothing.
    EXPECT_EQ(Extensions::GetAllInstancesOfMono<IWidget>(),
              (std::vector<IWidget*>{sceneWidget, hiddenWidget, persistentWidget}));
    // The search below a parent leaves out the parent's own widget, so only the child's is found.
    EXPECT_EQ(Extensions::GetAllInstancesOfMono<IWidget>(*sceneRoot->GetTransform()), (std::vector<IWidget*>{hiddenWidget}));
}

}  // namespace
