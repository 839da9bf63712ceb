/*
 * Sends 1000 events through the client over a real connection to a local server that fails every
 * third of the first trackEvents calls, and checks that each event is stored with its content
 * unchanged. Faults and subscribers are set up before the client starts; then the events go in by
 * chunks while the test polls the server's store. One subscriber logs in again when a session
 * expires, the other makes all sessions expire once midway. The client is closed before the
 * subscribers are removed and the server stops.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "devworld/SecretText.h"
#include "devworld/platform/PlatformServer.h"
#include "engine/platform/Log.h"
#include "platform/client/DreltPlatformClient.h"
#include "platform/handlers/TrackAnalyticsEventsRequestHandler.h"

namespace {

using namespace std::chrono_literals;
using devworld::Fault;
using devworld::FaultKind;
using Drelt::Platform::DreltPlatformClient;
namespace TKClient = Drelt::Platform::TKClient;

// Real time divided by a factor: the loops' polls, retry delays and request timeouts run fast
// while the server and the network stay real.
class ScaledClock final : public engine::Clock {
public:
    // The factor divides durations, so it must not be zero.
    explicit ScaledClock(int factor) : _factor(factor) {}
    // Readings of the time stay real; waits alone are shortened.
    TimePoint Now() const override { return engine::Clock::System().Now(); }
    bool SleepFor(Duration duration, engine::CancellationToken token) override {
        // With a factor of 50, a 16 s retry delay takes 320 ms and a 30 s timeout 600 ms.
        return engine::Clock::System().SleepFor(duration / _factor, token);
    }

private:
    int _factor;
};

// The server is configured with this key and the login sends it, so both must use the same
// constant.
constexpr const char* kApiKey = "no-event-lost-api-key";

TKClient::LoginRequest FirstLogin() {
    TKClient::LoginRequest request;
    request.__set_apiKey(kApiKey);
    TKClient::SessionProperties properties;
    properties.__set_os(TKClient::OS::Android);
    properties.__set_sdkVersion("0.1.2");
    request.__set_properties(properties);
    return request;
}

std::vector<TKClient::AnalyticsEvent> MakeEvents(std::size_t count) {
    std::vector<TKClient::AnalyticsEvent> events(count);
    for (std::size_t i = 0; i < count; ++i) {
        auto& event = events[i];
        event.__set_name(i % 2 == 0 ? "Level_Start" : "Level_Completed");
        event.__set_timestamp(1700000000000 + static_cast<std::int64_t>(i));
        // The note holds characters outside ASCII, so damage to the text encoding on the way would
        // show in the final comparison.
        event.__set_data({{"level", std::to_string(i % 40)}, {"play_time", std::to_string(i * 250)}, {"note", "ü ✈"}});
        // The random ID is the key by which a stored event is matched with the sent one, so it has
        // to be unique among the events.
        event.__set_replay_id("replay-" + devworld::SecretText::RandomHex(16));
        event.__set_gameSessionID(17000000000000 + static_cast<std::int64_t>(i / 100));
        event.__set_isOffline(i % 7 == 0);
    }
    return events;
}

// The failing third of the calls, in turn.
std::vector<Fault> VariedFaults() {
    // Each entry makes a call fail in a different way: at the connection, in the HTTP reply, in
    // its content or as an error from the service. The delay works because 1500 ms outlasts the 30
    // s timeout, which is 600 ms on the clock used here.
    return {
        Fault::Of(FaultKind::Http500WithB3),
        Fault::Of(FaultKind::DropConnection),
        Fault::Of(FaultKind::GarbageBytes),
        Fault::ServiceErrorWith(TKClient::ErrorCode::UnknownError),
        Fault::Of(FaultKind::ApplicationException),
        Fault::Of(FaultKind::EmptyResult),
        Fault::ServiceErrorWith(TKClient::ErrorCode::InvalidSession),
        Fault::DelayFor(1500ms),  // beyond the scaled 30 s timeout
    };
}

TEST(NoEventLostTest, ThousandEventsArriveUnchangedThroughAServerFailingEveryThirdCall) {
    // The random suffix keeps runs that overlap from sharing a data directory.
    const auto dataDirectory =
        std::filesystem::temp_directory_path() / ("no-event-lost-" + devworld::SecretText::RandomHex(8));
    devworld::PlatformServer server({.apiKey = kApiKey, .dataDirectory = dataDirectory});
    server.Start();
    engine::Log::SetConsoleEnabled(false);
    engine::LogCapture log;
    ScaledClock fastClock(50);
    // Declared after the server and the clock, so it is destroyed before them and its loops do not
    // outlive what they use.
    const DreltPlatformClient::Installed installed;

    // Two good calls (one answering in the old header form, one gzip-compressed), then a failure.
    const auto faults = VariedFaults();
    // Two rounds of 8 faults make 16 failures and 32 good calls. At 10 events to a batch, 1000
    // events need at least 100 good calls, so the whole list is used up before the last event
    // arrives.
    for (std::size_t round = 0; round < 2 * faults.size(); ++round) {
        server.InjectFault("trackEvents", Fault::Of(FaultKind::OldHeaderForm), 1);
        server.InjectFault("trackEvents", Fault::Of(FaultKind::GzipBody), 1);
        server.InjectFault("trackEvents", faults[round % faults.size()], 1);
    }

    // Logging in again on an expired session is the SDK's part; do it the same way.
    std::atomic<int> successes = 0;
    const auto relogin =
        DreltPlatformClient::RequestFailedEvent.Subscribe([](const DreltPlatformClient::HandlerPointer& handler) {
            // Other failures are retried by the client itself, but an expired session holds the
            // queue until a new login.
            if (handler->Status() == DreltPlatformClient::RequestStatus::FailedSessionExpired) {
                DreltPlatformClient::Login(FirstLogin());
            }
        });
    const auto expiry =
        DreltPlatformClient::RequestSucceededEvent.Subscribe([&](const DreltPlatformClient::HandlerPointer& handler) {
            // The type check comes first, so logins and other requests do not count. Thirty
            // batches hold at most 300 events, which leaves plenty to send after the expiry.
            if (dynamic_cast<Drelt::Platform::RequestHandlers::TrackAnalyticsEventsRequestHandler*>(handler.get()) &&
                ++successes == 30) {
                server.ExpireAllSessions();  // one real expiry: the retried batch must carry the new session
            }
        });

    // The factory runs inside Initialize, so host and CA file are set before it.
    DreltPlatformClient::SetServer(server.HostName(), server.CaFile());
    DreltPlatformClient::Initialize(Drelt::Platform::EnvironmentMode::Live, true,
                                    &DreltPlatformClient::CreateHttpServiceClient, fastClock);
    DreltPlatformClient::OpenTransport();
    DreltPlatformClient::Login(FirstLogin());

    const auto sent = MakeEvents(1000);
    // Chunks of 37 do not divide evenly into batches of 10, so batches are topped up across calls.
    // 27 chunks cover 999 events and the last holds a single one.
    for (std::size_t first = 0; first < sent.size(); first += 37) {
        std::vector<TKClient::AnalyticsEvent> chunk(
            sent.begin() + static_cast<std::ptrdiff_t>(first),
            sent.begin() + static_cast<std::ptrdiff_t>(std::min(first + 37, sent.size())));
        // The client empties the vector it is given; the chunk is a copy, so `sent` stays whole
        // for the comparison.
        DreltPlatformClient::TrackAnalyticsEvent(chunk);
    }

    std::map<std::string, TKClient::AnalyticsEvent> stored;
    const auto limit = std::chrono::steady_clock::now() + 90s;
    while (stored.size() < sent.size() && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(50ms);
        // Every poll reads the full store again. emplace ignores an ID it already has, so neither
        // repeated polls nor a batch stored twice after a lost reply raises the count.
        for (const auto& event : server.StoredEvents()) stored.emplace(event.replay_id, event);
    }
    DreltPlatformClient::Close();
    // The second subscriber refers to local variables of this test, so it must not stay registered
    // after they are gone.
    DreltPlatformClient::RequestFailedEvent.Unsubscribe(relogin);
    DreltPlatformClient::RequestSucceededEvent.Unsubscribe(expiry);

    ASSERT_EQ(stored.size(), sent.size());
    for (const auto& event : sent) {
        ASSERT_EQ(stored.count(event.replay_id), 1u) << event.replay_id;
        EXPECT_EQ(stored.at(event.replay_id), event) << event.replay_id;
    }
    // At least, not exactly, 16: the real expiry adds a failure to the injected ones.
    EXPECT_GE(log.Count("Request Failed Due To"), 2 * faults.size());
    EXPECT_TRUE(log.Contains("Request Failed Due To Expired Session"));

    server.Stop();
    std::filesystem::remove_all(dataDirectory);
}

}  // namespace
