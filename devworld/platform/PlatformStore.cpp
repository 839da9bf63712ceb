/*
 * Keeps users and analytics events in one SQLite connection, opened and given its schema by the
 * constructor. Each public method takes the mutex for its whole run, then prepares a Statement,
 * binds, steps and reads, so the connection and its last error message belong to one thread at a
 * time. Events are stored as serialized records, with name and replay_id copied into columns for
 * counting and for spotting duplicates. SQLite failures surface as std::runtime_error, and a
 * failed batch is rolled back.
 */
#include "devworld/platform/PlatformStore.h"

#include <sqlite3.h>

#include <stdexcept>

#include "platform/rpc/RecordBytes.h"

namespace devworld {
namespace {

using Drelt::Platform::TKClient::AnalyticsEvent;

// IF NOT EXISTS lets an existing file be reopened with its rows kept. The unique index spans all
// users, so a replay_id stored for one user is also a duplicate for another. Rows whose replay_id
// is NULL or empty lie outside it and never count as duplicates.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS users (
  user_id TEXT PRIMARY KEY,
  auth_token_sha256 TEXT NOT NULL,
  device_token_sha256 TEXT NOT NULL,
  created_at_ms INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS events (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  user_id TEXT NOT NULL,
  replay_id TEXT,
  name TEXT,
  record BLOB NOT NULL
);
CREATE UNIQUE INDEX IF NOT EXISTS events_by_replay_id ON events(replay_id)
  WHERE replay_id IS NOT NULL AND replay_id <> '';
)sql";

// Owns one prepared statement and turns SQLite error codes into exceptions. Bind indexes start at
// 1, column indexes at 0. It must be destroyed before the connection closes, which holds as each
// one is local to a store method.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : _db(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &_statement, nullptr) != SQLITE_OK) {
            throw std::runtime_error(std::string("SQLite prepare failed: ") + sqlite3_errmsg(db));
        }
    }
    ~Statement() { sqlite3_finalize(_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void BindText(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes during the call. Callers depend on it:
        // AddEvents binds a temporary blob that is gone before Step runs.
        Check(sqlite3_bind_text(_statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
    }
    void BindBlob(int index, const std::string& bytes) {
        Check(sqlite3_bind_blob(_statement, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT));
    }
    void BindInt(int index, std::int64_t value) { Check(sqlite3_bind_int64(_statement, index, value)); }
    void BindNull(int index) { Check(sqlite3_bind_null(_statement, index)); }

    // True while a row is available.
    bool Step() {
        // An INSERT finishes with SQLITE_DONE and so returns false; failure is reported only by
        // the exception.
        const int rc = sqlite3_step(_statement);
        if (rc == SQLITE_ROW) {
            return true;
        }
        if (rc != SQLITE_DONE) {
            throw std::runtime_error(std::string("SQLite step failed: ") + sqlite3_errmsg(_db));
        }
        return false;
    }
    void Reset() {
        // The result can be ignored, since sqlite3_reset repeats the error of the last step and
        // Step has already thrown that. Bindings survive a reset, hence the separate clear.
        sqlite3_reset(_statement);
        sqlite3_clear_bindings(_statement);
    }

    std::string Text(int column) const {
        // The text must be fetched before its byte count, because fetching may convert the value
        // and change its length. A NULL column reads as an empty string, and the explicit length
        // keeps embedded zero bytes.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_statement, column));
        return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(_statement, column))) : "";
    }
    std::string Blob(int column) const {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(_statement, column));
        return bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(_statement, column))) : "";
    }
    std::int64_t Int(int column) const { return sqlite3_column_int64(_statement, column); }

private:
    void Check(int rc) {
        if (rc != SQLITE_OK) {
            throw std::runtime_error(std::string("SQLite bind failed: ") + sqlite3_errmsg(_db));
        }
    }

    sqlite3* _db;
    sqlite3_stmt* _statement = nullptr;
};

}  // namespace

PlatformStore::PlatformStore(const std::filesystem::path& file) {
    // NOMUTEX turns off SQLite's own locking on this connection, so every use of _db after
    // construction has to happen under _mutex.
    if (sqlite3_open_v2(file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails. The message lives in that
        // handle, so it is copied before the close; closing a null handle does nothing.
        const std::string message = _db ? sqlite3_errmsg(_db) : "out of memory";
        sqlite3_close(_db);
        throw std::runtime_error("Cannot open " + file.string() + ": " + message);
    }
    try {
        // Set before the statements below so that they too wait up to 5 seconds for another
        // connection's lock instead of failing at once.
        sqlite3_busy_timeout(_db, 5000);
        // The store mostly appends analytics events that are read back rarely: a small page cache
        // keeps a long session's memory from growing by SQLite's default 2 MB as the file grows.
        Execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA cache_size=-256;");
        Execute(kSchema);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the handle is closed here.
        sqlite3_close(_db);
        throw;
    }
}

PlatformStore::~PlatformStore() { sqlite3_close(_db); }

// Takes no lock itself: callers already hold _mutex, which is not recursive, and locking again
// would deadlock. Suits only SQL without parameters or wanted rows.
void PlatformStore::Execute(const char* sql) const {
    char* error = nullptr;
    if (sqlite3_exec(_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // The message is allocated by SQLite and must be freed with sqlite3_free, so it is copied
        // before the throw.
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("SQLite failed: " + message);
    }
}

void PlatformStore::AddUser(const StoredUser& user) {
    std::lock_guard lock(_mutex);
    Statement insert(_db,
                     "INSERT INTO users (user_id, auth_token_sha256, device_token_sha256, created_at_ms) "
                     "VALUES (?, ?, ?, ?)");
    insert.BindText(1, user.userId);
    insert.BindText(2, user.authTokenSha256);
    insert.BindText(3, user.deviceTokenSha256);
    insert.BindInt(4, user.createdAtMs);
    // A user_id that already exists violates the primary key and makes this throw; an existing
    // user is never overwritten.
    insert.Step();
}

std::optional<StoredUser> PlatformStore::FindUser(const std::string& userId) const {
    std::lock_guard lock(_mutex);
    Statement select(_db,
                     "SELECT user_id, auth_token_sha256, device_token_sha256, created_at_ms FROM users "
                     "WHERE user_id = ?");
    select.BindText(1, userId);
    if (!select.Step()) {
        return std::nullopt;
    }
    return StoredUser{select.Text(0), select.Text(1), select.Text(2), select.Int(3)};
}

// Lists users oldest first, with the id settling equal times. The digests are not selected, so
// those fields stay empty in the result.
std::vector<StoredUser> PlatformStore::Users() const {
    std::lock_guard lock(_mutex);
    Statement select(_db, "SELECT user_id, created_at_ms FROM users ORDER BY created_at_ms, user_id");
    std::vector<StoredUser> users;
    while (select.Step()) {
        StoredUser user;
        user.userId = select.Text(0);
        user.createdAtMs = select.Int(1);
        users.push_back(std::move(user));
    }
    return users;
}

std::vector<std::size_t> PlatformStore::AddEvents(const std::string& userId, const std::vector<AnalyticsEvent>& events) {
    std::lock_guard lock(_mutex);
    // IMMEDIATE takes the write lock up front, so any wait for another writer comes before the
    // first insert rather than in the middle of the batch.
    Execute("BEGIN IMMEDIATE");
    try {
        Statement insert(_db,
                         "INSERT OR IGNORE INTO events (user_id, replay_id, name, record) VALUES (?, ?, ?, ?)");
        std::vector<std::size_t> added;
        for (std::size_t position = 0; position < events.size(); ++position) {
            const AnalyticsEvent& event = events[position];
            insert.BindText(1, userId);
            // An absent field is stored as NULL, which keeps it distinct from one sent empty.
            event.__isset.replay_id ? insert.BindText(2, event.replay_id) : insert.BindNull(2);
            event.__isset.name ? insert.BindText(3, event.name) : insert.BindNull(3);
            insert.BindBlob(4, Drelt::Platform::TKClient::ToBytes(event));
            insert.Step();
            // An ignored insert changes 0 rows. The index also sees rows of this open transaction:
            // replay ids a, b, a sent to an empty store yield positions {0, 1}.
            if (sqlite3_changes(_db) > 0) {
                added.push_back(position);
            }
            insert.Reset();
        }
        Execute("COMMIT");
        return added;
    } catch (...) {
        // By now unwinding has finalized `insert`, so no statement is still active when the
        // transaction is undone.
        Execute("ROLLBACK");
        throw;
    }
}

std::vector<StoredEvent> PlatformStore::Events() const {
    std::lock_guard lock(_mutex);
    Statement select(_db, "SELECT user_id, record FROM events ORDER BY id");
    std::vector<StoredEvent> stored;
    while (select.Step()) {
        // The event is rebuilt from the record alone; the name and replay_id columns are not
        // consulted.
        stored.push_back(
            StoredEvent{select.Text(0), Drelt::Platform::TKClient::FromBytes<AnalyticsEvent>(select.Blob(1))});
    }
    return stored;
}

std::map<std::string, std::int64_t> PlatformStore::EventCounts() const {
    std::lock_guard lock(_mutex);
    // COALESCE puts unnamed events and those named "" into one group, so each key appears once and
    // emplace drops nothing.
    Statement select(_db, "SELECT COALESCE(name, ''), COUNT(*) FROM events GROUP BY 1");
    std::map<std::string, std::int64_t> counts;
    while (select.Step()) {
        counts.emplace(select.Text(0), select.Int(1));
    }
    return counts;
}

}  // namespace devworld
