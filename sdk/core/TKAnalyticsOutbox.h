#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/rpc/drelt_types.h"

struct sqlite3;

namespace Tarvix {

// The platform events not yet answered by the server, kept in SQLite so that they survive the
// process: an event is stored once it is made and forgotten once the server accepted it; what is
// left is sent again on the next start with its replay id, and the server keeps one of each. The
// outbox is capped by count and by age, the oldest going first with a warning. A file that cannot
// be read is logged, set aside next to itself and replaced by a new one; when no outbox can be
// opened at all, every operation does nothing and the events live in memory only. One thread.
class TKAnalyticsOutbox {
public:
    using AnalyticsEvent = Drelt::Platform::TKClient::AnalyticsEvent;

    struct Limits {
        std::size_t maxEvents;
        std::chrono::milliseconds maxAge;

        // "tarvix.analytics_outbox_max_events" and "tarvix.analytics_outbox_max_age_days".
        static Limits FromSettings();
    };

    static constexpr const char* FILE_NAME = "analytics-outbox.sqlite";
    // What a damaged outbox is renamed to, beside it.
    static constexpr const char* DAMAGED_SUFFIX = ".damaged";

    TKAnalyticsOutbox(std::filesystem::path file, Limits limits);
    ~TKAnalyticsOutbox();
    TKAnalyticsOutbox(const TKAnalyticsOutbox&) = delete;
    TKAnalyticsOutbox& operator=(const TKAnalyticsOutbox&) = delete;

    bool IsOpen() const { return _db != nullptr; }
    // Every kept event, oldest first, after the age limit; a record that cannot be read is dropped
    // with an error.
    std::vector<AnalyticsEvent> Load(std::int64_t nowMilliseconds);
    // Stores the events and forgets the answered ones in one transaction, then applies the limits:
    // `nowMilliseconds` is the server time the age counts to.
    void Write(const std::vector<AnalyticsEvent>& made, const std::vector<std::string>& answeredReplayIds,
               std::int64_t nowMilliseconds);
    std::size_t Count() const;

private:
    void Open();
    // Logs why the file cannot be used, renames it aside and opens a new one.
    void SetAside(const std::string& reason);
    void Close();
    void Execute(const char* sql) const;
    void ApplyLimits(std::int64_t nowMilliseconds);

    std::filesystem::path _file;
    Limits _limits;
    sqlite3* _db = nullptr;
    // Consecutive failed writes; the first is logged, and the recovery.
    int _failedWrites = 0;
};

}  // namespace Tarvix
