#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/Background.h"
#include "engine/platform/Log.h"
#include "platform/client/DreltPlatformClient.h"
#include "sdk/core/TKAnalyticsWorker.h"
#include "tests/engine/platform/TempFolder.h"

namespace analyticstest {

// The analytics without a platform server: the SDK's classes registered as the app registers
// them, a logged-in user, and the analytics clock on a manual clock whose server time starts at
// StartMs. The test makes its own analytics worker and platform client, and the client's
// transport stays closed, so the platform sink holds its events; what Firebase was told is read
// back from its record file.
class AnalyticsFixture : public ::testing::Test {
protected:
    static constexpr std::int64_t StartMs = 1'760'000'000'000;

    void SetUp() override;

    void Advance(std::chrono::milliseconds duration) { clock.Advance(duration); }
    std::int64_t NowMs() const;

    // The Firebase record's lines, in order.
    static std::vector<nlohmann::ordered_json> FirebaseRecords();
    // Its events only.
    static std::vector<nlohmann::ordered_json> FirebaseEvents();
    static std::vector<nlohmann::ordered_json> FirebaseEventsNamed(const std::string& name);

    TempFolder appData;
    engine::ManualClock clock;
    engine::LogCapture log;
    // Made first and destroyed last, as the SDK makes its own.
    Tarvix::TKAnalyticsWorker analyticsWorker;
    Drelt::Platform::DreltPlatformClient::Installed platformClient;
};

}  // namespace analyticstest
