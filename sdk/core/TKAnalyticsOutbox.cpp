/*
 * Keeps analytics events in a SQLite table until they are answered, so that a later run of the app
 * can load them again. The constructor opens the file; one that cannot be used is moved aside and
 * opening is tried once more. If that fails too, _db stays null and Load, Write and Count do
 * nothing. Load and Write both apply the age and count limits, and they log SQLite errors instead
 * of passing them on. The connection is opened without SQLite's own mutex, so calls must not
 * overlap across threads.
 */
#include "sdk/core/TKAnalyticsOutbox.h"

#include <sqlite3.h>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <system_error>

#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "platform/rpc/RecordBytes.h"

namespace Tarvix {

namespace {

constexpr int kDefaultMaxEvents = 10000;
constexpr int kDefaultMaxAgeDays = 7;
constexpr const char* kLogPrefix = "[AnalyticsOutbox] ";

// AUTOINCREMENT never reuses an id, so ordering by id is the order of insertion even after
// deletions. The UNIQUE replay_id is what lets Write skip an event that is already stored.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS outbox (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  replay_id TEXT NOT NULL UNIQUE,
  made_at_ms INTEGER NOT NULL,
  record BLOB NOT NULL
);
)sql";

// One prepared statement; a failure throws with SQLite's message.
class Query {
public:
    // When this throws the destructor does not run, but a failed prepare leaves no statement to
    // finalize.
    Query(sqlite3* db, const char* sql) : _db(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &_statement, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(db));
        }
    }
    ~Query() { sqlite3_finalize(_statement); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // Indexes start at 1 here, while the column readers below count from 0. SQLITE_TRANSIENT makes
    // SQLite copy the bytes, which Write needs: its serialized record is a temporary that is gone
    // before Step runs.
    Query& Bind(int index, const std::string& text, bool blob = false) {
        const int size = static_cast<int>(text.size());
        Check(blob ? sqlite3_bind_blob(_statement, index, text.data(), size, SQLITE_TRANSIENT)
                   : sqlite3_bind_text(_statement, index, text.data(), size, SQLITE_TRANSIENT));
        return *this;
    }
    Query& Bind(int index, std::int64_t value) {
        Check(sqlite3_bind_int64(_statement, index, value));
        return *this;
    }
    // True while a row is available.
    bool Step() {
        const int rc = sqlite3_step(_statement);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            throw std::runtime_error(sqlite3_errmsg(_db));
        }
        return rc == SQLITE_ROW;
    }
    // Needed between Step and the next Bind, because SQLite refuses new values on a statement that
    // has been stepped and not reset.
    void Reset() { sqlite3_reset(_statement); }
    std::int64_t Int(int column) const { return sqlite3_column_int64(_statement, column); }
    std::string Bytes(int column) const {
        // SQLite returns null for a NULL or zero-length value, and both become an empty string.
        // The size is asked for after the pointer, as it describes the value in the form just
        // fetched.
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(_statement, column));
        return bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(_statement, column))) : "";
    }

private:
    void Check(int rc) const {
        if (rc != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(_db));
        }
    }

    sqlite3* _db;
    sqlite3_stmt* _statement = nullptr;
};

// Appends to the whole file name and keeps its extension: "a.db" with "-wal" gives "a.db-wal", the
// name SQLite uses.
std::filesystem::path WithSuffix(const std::filesystem::path& file, const char* suffix) {
    std::filesystem::path result = file;
    result += suffix;
    return result;
}

}  // namespace

TKAnalyticsOutbox::Limits TKAnalyticsOutbox::Limits::FromSettings() {
    const int maxEvents = engine::Settings::GetInt("tarvix.analytics_outbox_max_events", kDefaultMaxEvents);
    const int maxAgeDays = engine::Settings::GetInt("tarvix.analytics_outbox_max_age_days", kDefaultMaxAgeDays);
    // Settings below 1 count as 1, so the limits never forbid storing altogether. The default of 7
    // days becomes 604800000 ms.
    return Limits{static_cast<std::size_t>(std::max(maxEvents, 1)),
                  std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::days(std::max(maxAgeDays, 1)))};
}

TKAnalyticsOutbox::TKAnalyticsOutbox(std::filesystem::path file, Limits limits)
    : _file(std::move(file)), _limits(limits) {
    try {
        Open();
    } catch (const std::exception& error) {
        SetAside(error.what());
    }
}

TKAnalyticsOutbox::~TKAnalyticsOutbox() { Close(); }

// Throws on any failure and may leave _db open when a later step fails; the callers then close it.
void TKAnalyticsOutbox::Open() {
    std::error_code ignored;
    // The error can be ignored, since a missing directory makes the open below fail with its own
    // message.
    std::filesystem::create_directories(_file.parent_path(), ignored);
    if (sqlite3_open_v2(_file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails. It holds the message, which
        // is copied before Close releases it.
        const std::string message = _db ? sqlite3_errmsg(_db) : "out of memory";
        Close();
        throw std::runtime_error(message);
    }
    // A process that is killed loses nothing a committed transaction wrote, in WAL mode.
    Execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
    Execute(kSchema);
    Query check(_db, "PRAGMA quick_check");
    check.Step();
    const std::string verdict = check.Bytes(0);
    if (verdict != "ok") {
        throw std::runtime_error("integrity check: " + verdict);
    }
}

// Closes the database first, so the file is not renamed under an open connection. A file set aside
// earlier under the same name is replaced, so only the latest is kept.
void TKAnalyticsOutbox::SetAside(const std::string& reason) {
    Close();
    const std::filesystem::path aside = WithSuffix(_file, DAMAGED_SUFFIX);
    std::error_code error;
    std::filesystem::rename(_file, aside, error);
    // SQLite finds these companions by name, so any left behind would be taken as belonging to the
    // new database.
    for (const char* companion : {"-wal", "-shm"}) {
        std::error_code ignored;
        std::filesystem::remove(WithSuffix(_file, companion), ignored);
    }
    engine::Log::Error(std::string(kLogPrefix) + "The analytics outbox " + _file.string() + " cannot be used (" +
                       reason + "); " +
                       (error ? "it could not be moved aside (" + error.message() + ")"
                              : "it is kept as " + aside.string()) +
                       " and a new outbox is started. Its unanswered events are not sent.");
    try {
        Open();
    } catch (const std::exception& again) {
        Close();
        engine::Log::Error(std::string(kLogPrefix) + "No analytics outbox can be opened at " + _file.string() + " (" +
                           again.what() + "); unanswered events are kept in memory only.");
    }
}

// sqlite3_close refuses while a statement is still alive, so every Query must be gone first. Open
// and Load keep theirs inside the try block, which is unwound before the handler calls SetAside.
void TKAnalyticsOutbox::Close() {
    if (_db != nullptr) {
        sqlite3_close(_db);
        _db = nullptr;
    }
}

void TKAnalyticsOutbox::Execute(const char* sql) const {
    char* error = nullptr;
    if (sqlite3_exec(_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errmsg(_db);
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

std::vector<TKAnalyticsOutbox::AnalyticsEvent> TKAnalyticsOutbox::Load(std::int64_t nowMilliseconds) {
    std::vector<AnalyticsEvent> events;
    if (!IsOpen()) {
        return events;
    }
    try {
        // Applied before reading, so expired or surplus events are not returned.
        ApplyLimits(nowMilliseconds);
        // Rows that cannot be decoded are collected and deleted after the loop, so the table is
        // not changed while the select walks it. One bad row costs only itself.
        std::vector<std::int64_t> unreadable;
        Query select(_db, "SELECT id, record FROM outbox ORDER BY id");
        while (select.Step()) {
            try {
                events.push_back(Drelt::Platform::TKClient::FromBytes<AnalyticsEvent>(select.Bytes(1)));
            } catch (const std::exception& error) {
                unreadable.push_back(select.Int(0));
                engine::Log::Error(std::string(kLogPrefix) + "Dropped an unreadable analytics event: " + error.what());
            }
        }
        Query drop(_db, "DELETE FROM outbox WHERE id = ?");
        for (const std::int64_t id : unreadable) {
            drop.Bind(1, id).Step();
            drop.Reset();
        }
    } catch (const std::exception& error) {
        // A database error discards the events already read as well, so the caller gets either the
        // full list or an empty one.
        events.clear();
        SetAside(error.what());
    }
    return events;
}

void TKAnalyticsOutbox::Write(const std::vector<AnalyticsEvent>& made, const std::vector<std::string>& answeredReplayIds,
                              std::int64_t nowMilliseconds) {
    if (!IsOpen() || (made.empty() && answeredReplayIds.empty())) {
        return;
    }
    try {
        // Takes the write lock at once, so a busy database fails here, before anything is
        // inserted. It stands outside the inner try because a failed BEGIN leaves nothing to roll
        // back.
        Execute("BEGIN IMMEDIATE");
        try {
            // An event whose replay id is already stored is skipped, and the earlier row keeps its
            // place and time.
            Query insert(_db, "INSERT OR IGNORE INTO outbox (replay_id, made_at_ms, record) VALUES (?, ?, ?)");
            for (const AnalyticsEvent& event : made) {
                insert.Bind(1, event.replay_id).Bind(2, event.timestamp).Bind(3, Drelt::Platform::TKClient::ToBytes(event), true);
                insert.Step();
                insert.Reset();
            }
            // Deleting comes after inserting, so an event both made and answered within one call
            // does not remain in the table.
            Query forget(_db, "DELETE FROM outbox WHERE replay_id = ?");
            for (const std::string& replayId : answeredReplayIds) {
                forget.Bind(1, replayId).Step();
                forget.Reset();
            }
            ApplyLimits(nowMilliseconds);
            Execute("COMMIT");
        } catch (...) {
            // The result is ignored on purpose: the error worth reporting is the one rethrown
            // below.
            sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
        if (_failedWrites > 0) {
            engine::Log::Info(std::string(kLogPrefix) + "The analytics outbox is written again after " +
                              std::to_string(_failedWrites) + " failed writes");
            _failedWrites = 0;
        }
    } catch (const std::exception& error) {
        // Only the first failure in a row is logged. Three failures followed by a success give one
        // error, then one message counting 3. The caller is not told, and the failed batch is not
        // tried again here.
        if (_failedWrites++ == 0) {
            engine::Log::Error(std::string(kLogPrefix) + "The analytics outbox " + _file.string() +
                               " cannot be written (" + error.what() +
                               "); events made meanwhile live in memory only until a write succeeds.");
        }
    }
}

// Unlike Load and Write, this lets an SQLite error reach the caller; ApplyLimits relies on that to
// pass it on to their handlers.
std::size_t TKAnalyticsOutbox::Count() const {
    if (!IsOpen()) {
        return 0;
    }
    Query count(_db, "SELECT COUNT(*) FROM outbox");
    count.Step();
    return static_cast<std::size_t>(count.Int(0));
}

// Age goes first, so expired events do not use up room in the count. An event exactly maxAge old
// is kept.
void TKAnalyticsOutbox::ApplyLimits(std::int64_t nowMilliseconds) {
    Query dropOld(_db, "DELETE FROM outbox WHERE made_at_ms < ?");
    dropOld.Bind(1, nowMilliseconds - _limits.maxAge.count()).Step();
    // sqlite3_changes reports the latest delete, so it must be read before another statement
    // changes rows.
    if (const int old = sqlite3_changes(_db); old > 0) {
        engine::Log::Warning(std::string(kLogPrefix) + "Dropped " + std::to_string(old) +
                             " unanswered analytics events older than " +
                             std::to_string(std::chrono::duration_cast<std::chrono::hours>(_limits.maxAge).count()) +
                             " hours");
    }
    const std::size_t count = Count();
    if (count <= _limits.maxEvents) {
        return;
    }
    // Cannot wrap around, as smaller counts have returned above. With a limit of 10000 and 10003
    // rows, the 3 lowest ids are deleted.
    const auto excess = static_cast<std::int64_t>(count - _limits.maxEvents);
    Query dropOldest(_db, "DELETE FROM outbox WHERE id IN (SELECT id FROM outbox ORDER BY id LIMIT ?)");
    dropOldest.Bind(1, excess).Step();
    engine::Log::Warning(std::string(kLogPrefix) + "The analytics outbox holds more than " +
                         std::to_string(_limits.maxEvents) + " events; dropped the " + std::to_string(excess) +
                         " oldest");
}

}  // namespace Tarvix
