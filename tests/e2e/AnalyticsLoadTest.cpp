#include "tests/e2e/E2eWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/LoadHooks.h"
#include "engine/platform/Settings.h"
#include "game/autoplay/Autoplay.h"
#include "platform/client/EnvironmentMode.h"
#include "platform/handlers/RequestHandler.h"
#include "platform/handlers/TrackAnalyticsEventsRequestHandler.h"
#include "sdk/public/TarvixEvent.h"
#include "services/firebase/FirebaseAnalytics.h"

namespace e2etest {
namespace {

using Drelt::Platform::RequestHandlers::RequestHandler;
using Drelt::Platform::RequestHandlers::TrackAnalyticsEventsRequestHandler;

// The platform client's clock in this test. Its polls and retry delays pass at once (the clock
// jumps ahead by them after a token real pause), so a thousand batches and the back-off after
// every failure take seconds, not a quarter of an hour; a call's timeout keeps its real length,
// so a busy machine never times out a call that is merely slow.
class SkippingClock final : public engine::Clock {
public:
    TimePoint Now() const override { return engine::Clock::System().Now() + Duration(_skipped.load()); }

    bool SleepFor(Duration duration, engine::CancellationToken token) override {
        if (duration >= RequestHandler::DefaultTimeout) {
            return engine::Clock::System().SleepFor(duration, token);
        }
        _skipped += duration.count();
        return engine::Clock::System().SleepFor(kRealPause, token);
    }

private:
    static constexpr std::chrono::microseconds kRealPause{500};
    std::atomic<Duration::rep> _skipped{0};
};

// Outlives the SDK's platform client, which ends with the test's shut-down.
SkippingClock skippingClock;

constexpr int kReportedEvents = 10000;
// Long enough for the autoplay to watch ads, whose pauses and continues share the load.
constexpr double kPlayMinutes = 4.0;
constexpr const char* kProbeEvent = "Load_Probe";
constexpr const char* kSequenceKey = "sequence";

// The outcomes of analytics calls, counted on the platform client's threads, which may still be
// raising one as the test ends.
std::atomic<int> failedCalls = 0;
std::atomic<int> answeredCalls = 0;

auto CountingTrackCalls(std::atomic<int>& counter) {
    return [&counter](const DreltPlatformClient::HandlerPointer& handler) {
        if (dynamic_cast<const TrackAnalyticsEventsRequestHandler*>(handler.get()) != nullptr) {
            ++counter;
        }
    };
}

// The whole system with the platform client on the skipping clock. The client is set up and its
// transport opened by a load hook that runs before the SDK's own platform start-up, whose
// Initialize then leaves the open client as it is.
class AnalyticsLoadTest : public E2eWorldTest {
protected:
    void SetUp() override {
        game::Autoplay::Seed(20261222);
        engine::LoadHooks::Register(engine::LoadStage::AfterFirstScene, [] {
            DreltPlatformClient::SetServer(engine::Settings::GetString("platform.host_name"),
                                           engine::Settings::GetString("platform.ca_file"));
            DreltPlatformClient::Initialize(Drelt::Platform::EnvironmentMode::Live, false,
                                            &DreltPlatformClient::CreateHttpServiceClient, skippingClock);
            DreltPlatformClient::OpenTransport();
            EXPECT_TRUE(WaitFor([] { return DreltPlatformClient::Initialized(); }));
        });
        E2eWorldTest::SetUp();
    }

    void SetFaultRate(const std::string& body) {
        const auto reply = admin->Post("/admin/fault-rates", body, "application/json");
        ASSERT_TRUE(reply);
        ASSERT_EQ(reply->status, 200) << reply->body;
    }

    // How many events of each name the platform holds.
    std::map<std::string, int> StoredCounts() {
        const auto reply = admin->Get("/admin/event-counts");
        if (!reply || reply->status != 200) {
            ADD_FAILURE() << "the admin endpoint did not answer";
            return {};
        }
        return json::parse(reply->body).get<std::map<std::string, int>>();
    }

    // How many events of each name the SDK reported: its Firebase sink records every one.
    static std::map<std::string, int> ReportedCounts() {
        std::map<std::string, int> counts;
        std::ifstream records(services::FirebaseAnalytics::RecordFile());
        for (std::string line; std::getline(records, line);) {
            const json record = json::parse(line);
            if (record.value("kind", "") == "event") {
                ++counts[record.value("name", "")];
            }
        }
        return counts;
    }
};

TEST_F(AnalyticsLoadTest, TenThousandEventsOfAnAutoplayRunAllReachAServerFailingAQuarterOfTheirCalls) {
    StartSdk();
    ASSERT_EQ(&DreltPlatformClient::TimeSource(), &skippingClock) << "the SDK's start-up replaced the test's clock";
    // Each batch's attempt logs all its events: some thirty megabytes no reader wants on the console.
    engine::Log::SetConsoleEnabled(false);
    // Every fourth call fails, so a failed batch's retry always succeeds: the back-off never
    // grows past its first step, and the run fails the same calls every time.
    SetFaultRate(R"({"method": "trackEvents", "kind": "Http500WithB3", "every": 4})");
    DreltPlatformClient::RequestFailedEvent.Subscribe(CountingTrackCalls(failedCalls));
    DreltPlatformClient::RequestSucceededEvent.Subscribe(CountingTrackCalls(answeredCalls));

    engine::GameObject* player = engine::GameObject::Create("Autoplay");
    player->AddComponent<game::Autoplay>();
    const auto frames = static_cast<long long>(kPlayMinutes * 60.0 / game::Autoplay::FRAME_SECONDS);
    int sequence = 0;
    for (long long frame = 1; frame <= frames; ++frame) {
        // Spread evenly over the run's frames.
        for (; sequence < kReportedEvents * frame / frames; ++sequence) {
            Tarvix::TarvixEvent::SendCustomEvent(kProbeEvent, {{kSequenceKey, std::to_string(sequence)}});
        }
        loop.RunFrames(1, game::Autoplay::FRAME_SECONDS);
    }
    const game::AutoplayReport report = player->GetComponent<game::Autoplay>()->Report();
    engine::Object::Destroy(player);

    // The game goes on while the backlog drains; the stand-ins' ads still end.
    std::map<std::string, int> stored;
    std::map<std::string, int> reported;
    const bool delivered = WaitFor(
        [&] {
            loop.RunFrames(6, game::Autoplay::FRAME_SECONDS);
            stored = StoredCounts();
            if (stored[kProbeEvent] < kReportedEvents) {
                return false;
            }
            reported = ReportedCounts();
            return stored == reported;
        },
        90s);
    ASSERT_TRUE(delivered) << "stored " << json(stored).dump() << " of " << json(reported).dump();
    const int calls = failedCalls + answeredCalls;
    EXPECT_GE(calls, kReportedEvents / 10) << "batches of ten at most";
    EXPECT_NEAR(4 * failedCalls, calls, 4) << "a quarter of the calls failed";
    ASSERT_GT(report.adsSeen, 0) << report.ToString();
    EXPECT_GT(stored["SDKSession_Pause"], 0) << "the game's own events arrived with the rest";

    // Each report arrived as one event: all sequence numbers, each under its own replay id.
    std::set<std::string> sequences;
    std::set<std::string> replayIds;
    for (const json& event : StoredEvents()) {
        if (event.value("name", "") == kProbeEvent) {
            sequences.insert(event["data"].value(kSequenceKey, ""));
            replayIds.insert(event.value("replayId", ""));
        }
    }
    EXPECT_EQ(sequences.size(), static_cast<std::size_t>(kReportedEvents));
    EXPECT_EQ(replayIds.size(), static_cast<std::size_t>(kReportedEvents));
}

}  // namespace
}  // namespace e2etest
