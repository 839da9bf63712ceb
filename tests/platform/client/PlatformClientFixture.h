#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "platform/client/DreltPlatformClient.h"
#include "tests/platform/client/ScriptedServiceClient.h"
#include "tests/platform/client/TestClock.h"

namespace platformtest {

using Drelt::Platform::DreltPlatformClient;
using RequestStatus = DreltPlatformClient::RequestStatus;

// Values noted by event subscribers on the client's threads and read by the test.
template <typename T>
class Recorded {
public:
    void Add(T value) {
        std::lock_guard lock(_mutex);
        _items.push_back(std::move(value));
    }
    std::vector<T> Items() const {
        std::lock_guard lock(_mutex);
        return _items;
    }
    std::size_t Size() const { return Items().size(); }

private:
    mutable std::mutex _mutex;
    std::vector<T> _items;
};

// `count` Level_Start events with the replay ids "<prefix>-0", "<prefix>-1", ...
std::vector<TKClient::AnalyticsEvent> MakeEvents(std::size_t count, const std::string& prefix = "event");
TKClient::LoginRequest MakeLoginRequest(const std::string& apiKey = "api-key");

// The platform client on a scripted service client and the test clock, installed for the test.
class PlatformClientFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Moves the test clock in poll steps, each once `loops` loops sleep, until `done` holds.
    bool RunUntil(const std::function<bool()>& done, std::size_t loops = 2);
    // Moves the test clock `steps` poll steps, each once `loops` loops sleep.
    void RunSteps(std::size_t steps, std::size_t loops = 2);
    // Waits in real time until `loops` loops sleep on the test clock.
    static bool WaitForLoopsAsleep(std::size_t loops);
    // Opens the transport and logs in with the scripted client's next login reply; returns once
    // the main loop has reported the login.
    void LogIn();

    // What the handlers a test drives itself reach the client through.
    Drelt::Platform::RequestHandlers::RequestContext& Context() { return installed->Client().HandlerContext(); }

    engine::LogCapture log;
    std::shared_ptr<ScriptedServiceClient> service = std::make_shared<ScriptedServiceClient>();
    // A test may end it early.
    std::optional<DreltPlatformClient::Installed> installed{std::in_place};
};

}  // namespace platformtest
