/*
 * Brings the SDK into a known state before each analytics test and reads back what Firebase was
 * told. The readers build on one another: FirebaseEventsNamed filters FirebaseEvents, which
 * filters FirebaseRecords. That last one flushes the worker before it opens the file, so a test
 * sees the events it has reported so far.
 */
#include "tests/sdk/analytics/AnalyticsFixture.h"

#include <algorithm>

#include "engine/platform/Application.h"
#include "platform/client/DreltPlatformClient.h"
#include "sdk/core/AnalyticsClock.h"
#include "sdk/core/TKAnalyticsWorker.h"
#include "sdk/core/TKLogger.h"
#include "sdk/public/TarvixStartup.h"
#include "services/firebase/FirebaseAnalytics.h"
#include "services/recording/NdjsonRecorder.h"

namespace analyticstest {

void AnalyticsFixture::SetUp() {
    engine::Application::SetDataDirectory(appData.Path());
    engine::Application::SetInternetReachable(true);
    Tarvix::RegisterLoadHooks();
    Tarvix::TKLogger::EnableVerboseLogging();
    // Server time is StartMs plus the manual clock's reading, so Advance(60s) moves both by 60000
    // ms and no test depends on real time.
    Tarvix::AnalyticsClock::Set(
        [this] {
            return std::chrono::system_clock::time_point(std::chrono::milliseconds(StartMs)) +
                   std::chrono::duration_cast<std::chrono::system_clock::duration>(clock.Now().time_since_epoch());
        },
        clock);
    // Sets the user directly, with no login call, so tests have a user id while the transport
    // stays closed.
    Drelt::Platform::TKClient::LoginResponse response;
    response.__set_tkUserID("user-17");
    Drelt::Platform::DreltPlatformClient::SetLoginResponse(response);
}

std::int64_t AnalyticsFixture::NowMs() const {
    return StartMs + std::chrono::duration_cast<std::chrono::milliseconds>(clock.Now().time_since_epoch()).count();
}

std::vector<nlohmann::ordered_json> AnalyticsFixture::FirebaseRecords() {
    Tarvix::TKAnalyticsWorker::Flush();
    return services::NdjsonRecorder::ReadAll(services::FirebaseAnalytics::RecordFile());
}

std::vector<nlohmann::ordered_json> AnalyticsFixture::FirebaseEvents() {
    auto records = FirebaseRecords();
    std::erase_if(records, [](const auto& record) { return record.at("kind") != "event"; });
    return records;
}

std::vector<nlohmann::ordered_json> AnalyticsFixture::FirebaseEventsNamed(const std::string& name) {
    auto events = FirebaseEvents();
    std::erase_if(events, [&](const auto& event) { return event.at("name") != name; });
    return events;
}

}  // namespace analyticstest
