/*
 * Runs the client on a manual clock, so that delays of many seconds pass quickly and in a fixed
 * order. SetUp starts the client with the scripted service and waits until its main loop sleeps.
 * RunUntil and RunSteps then move the clock one poll interval at a time, and do so only while the
 * required number of loops is asleep on it. The helpers at the end build events and login requests
 * with recognisable contents.
 */
#include "tests/platform/client/PlatformClientFixture.h"

#include <atomic>
#include <thread>

#include "platform/client/DreltPlatformConfig.h"
#include "platform/handlers/LoginRequestHandler.h"

namespace platformtest {

void PlatformClientFixture::SetUp() {
    DreltPlatformClient::Initialize(
        Drelt::Platform::EnvironmentMode::Live, false,
        [service = service](const std::string&, bool) -> std::shared_ptr<TKClient::ServiceClient> { return service; },
        Clock());
    // Start from a quiet client: the main loop's first pass is over and it sleeps.
    ASSERT_TRUE(WaitForLoopsAsleep(1));
}

// Also runs after tests that closed or destroyed the client themselves; Close accepts both.
void PlatformClientFixture::TearDown() { DreltPlatformClient::Close(); }

bool PlatformClientFixture::RunUntil(const std::function<bool()>& done, std::size_t loops) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < limit) {
        // Checked before the clock moves, so no more time passes than the condition needs.
        if (done()) {
            return true;
        }
        if (Clock().LoopSleepers() >= loops) {
            Clock().Advance(Drelt::Platform::DreltPlatformConfig::PollInterval);
        } else {
            // A loop that is still working gets real time to finish. Advancing now would move the
            // clock under it and make its waits unpredictable.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    return done();
}

void PlatformClientFixture::RunSteps(std::size_t steps, std::size_t loops) {
    for (std::size_t step = 0; step < steps; ++step) {
        // A failed ASSERT leaves this function but not the calling test, which goes on with its
        // own checks.
        ASSERT_TRUE(WaitForLoopsAsleep(loops));
        Clock().Advance(Drelt::Platform::DreltPlatformConfig::PollInterval);
    }
}

bool PlatformClientFixture::WaitForLoopsAsleep(std::size_t loops) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Clock().LoopSleepers() < loops) {
        if (std::chrono::steady_clock::now() > limit) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

void PlatformClientFixture::LogIn() {
    std::atomic<bool> loggedIn = false;
    const auto subscription =
        DreltPlatformClient::RequestSucceededEvent.Subscribe([&](const DreltPlatformClient::HandlerPointer& handler) {
            // Once set, the flag stays set; a later success of another request would otherwise
            // clear it.
            loggedIn = loggedIn || dynamic_cast<Drelt::Platform::RequestHandlers::LoginRequestHandler*>(handler.get());
        });
    DreltPlatformClient::OpenTransport();
    DreltPlatformClient::Login(MakeLoginRequest());
    // One sleeping loop is enough, as just the main loop runs before login. EXPECT rather than
    // ASSERT, so that a failure still reaches the Unsubscribe below: the subscriber refers to the
    // local flag.
    EXPECT_TRUE(RunUntil([&] { return loggedIn.load(); }, 1));
    DreltPlatformClient::RequestSucceededEvent.Unsubscribe(subscription);
}

std::vector<TKClient::AnalyticsEvent> MakeEvents(std::size_t count, const std::string& prefix) {
    std::vector<TKClient::AnalyticsEvent> events(count);
    for (std::size_t i = 0; i < count; ++i) {
        events[i].__set_name("Level_Start");
        // Prefix and index tell where an event came from: "b-4" is the fifth event of the group
        // "b".
        events[i].__set_replay_id(prefix + "-" + std::to_string(i));
        events[i].__set_timestamp(1700000000000 + static_cast<std::int64_t>(i));
    }
    return events;
}

TKClient::LoginRequest MakeLoginRequest(const std::string& apiKey) {
    TKClient::LoginRequest request;
    request.__set_apiKey(apiKey);
    return request;
}

}  // namespace platformtest
