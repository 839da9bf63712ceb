/*
 * Stores int, float and string preferences as typed rows in one SQLite table, through statements
 * prepared when the store opens and reused by later calls. Opening tries for write access first
 * and then falls back to reading only; a store that cannot be opened at all still answers with the
 * callers' fallbacks. Getters go through Find, setters through Write and deletions through Run,
 * under one recursive mutex. Batch holds that mutex and a transaction around a caller's writes,
 * and a failed write marks the batch so that it is rolled back as a whole.
 */
#include "engine/platform/PreferenceStore.h"

#include "engine/platform/Log.h"

#include <sqlite3.h>

#include <cctype>
#include <mutex>
#include <optional>

namespace engine {
namespace {

// The stored type names; a key's row holds exactly one of them.
constexpr std::string_view kIntType = "int";
constexpr std::string_view kFloatType = "float";
constexpr std::string_view kStringType = "string";

struct Connection {
    sqlite3* handle = nullptr;
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { sqlite3_close(handle); }
};

struct Statement {
    sqlite3_stmt* handle = nullptr;
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(handle); }
};

// Resets a cached statement when a call is done with it, however it leaves.
class Use {
public:
    explicit Use(sqlite3_stmt* statement) : _statement(statement) {}
    ~Use() {
        // The statement must be a prepared one, which callers ensure beforehand. Left on a row, a
        // SELECT would keep its read transaction open and refuse new bindings.
        sqlite3_reset(_statement);
        sqlite3_clear_bindings(_statement);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

private:
    sqlite3_stmt* _statement;
};

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // Positions count from 1. The length is passed, so the text needs no closing null, and
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's text may go away before the
    // step.
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

}  // namespace

struct PreferenceStore::Database {
    std::string name;
    // Declared before the statements, so they are finalized before the connection closes.
    Connection connection;
    Statement select;
    Statement upsert;
    Statement remove;
    Statement removeAll;
    // Recursive because Batch runs its callback under this lock, and the setters called there take
    // it again on the same thread.
    mutable std::recursive_mutex mutex;
    int batchDepth = 0;
    bool batchFailed = false;
    bool readOnly = false;

    std::string LastError() const { return connection.handle ? sqlite3_errmsg(connection.handle) : "out of memory"; }

    void Fail(const std::string& what) {
        Log::Error("Preferences store " + name + ": " + what + " failed: " + LastError());
        // Remembered here, so Batch rolls back even when its callback ignores the false it was
        // given.
        if (batchDepth > 0) batchFailed = true;
    }

    bool Execute(const char* sql) {
        if (sqlite3_exec(connection.handle, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
        Fail(sql);
        return false;
    }

    bool Prepare(Statement& statement, const char* sql) {
        return sqlite3_prepare_v2(connection.handle, sql, -1, &statement.handle, nullptr) == SQLITE_OK;
    }

    bool Open(const std::filesystem::path& file) {
        name = file.string();
        std::error_code error;
        std::filesystem::create_directories(file.parent_path(), error);
        const std::optional<std::string> problem = OpenWritable();
        if (!problem) return true;
        // A read-only or full folder cannot take the write-ahead log: read what the file holds.
        if (OpenReadOnly(name, SQLITE_OPEN_READONLY) || OpenReadOnly(ImmutableUri(file), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI)) {
            readOnly = true;
            Log::Error("Preferences store " + name + " cannot be written (" + *problem +
                       "); the saved values are read, but progress cannot be saved.");
            return true;
        }
        Close();
        Log::Error("Preferences store " + name + " could not be opened (" + *problem +
                   "); the defaults are used and progress cannot be saved.");
        return false;
    }

    // Opens the file for reading and writing in WAL mode; the reason when it cannot, with nothing logged.
    std::optional<std::string> OpenWritable() {
        if (sqlite3_open_v2(name.c_str(), &connection.handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            return LastError();
        }
        // Set before the first statement, so the setup below can already wait up to 5 seconds for
        // another connection's lock.
        sqlite3_busy_timeout(connection.handle, 5000);
        if (!Quietly("PRAGMA journal_mode=WAL") || !Quietly("PRAGMA synchronous=FULL") ||
            !Quietly("CREATE TABLE IF NOT EXISTS preferences ("
                     "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL)")) {
            return LastError();
        }
        // SQLite opens a file it may not write for reading only, without saying so.
        if (sqlite3_db_readonly(connection.handle, "main") != 0) return std::string("the file is read-only");
        if (!PrepareAll()) return LastError();
        return std::nullopt;
    }

    // Opens an existing store for reading only; false, with the connection closed, when its
    // values cannot be read.
    bool OpenReadOnly(const std::string& filename, int flags) {
        Close();
        if (sqlite3_open_v2(filename.c_str(), &connection.handle, flags, nullptr) == SQLITE_OK && PrepareAll()) {
            sqlite3_busy_timeout(connection.handle, 5000);
            // Preparing reads only the schema; a first step shows that the rows can be read too.
            Use use(select.handle);
            BindText(select.handle, 1, "");
            const int step = sqlite3_step(select.handle);
            // No row is as good an answer as a row; only an error means the store is unreadable.
            // Use ends with this block, before the Close below finalizes the statement it resets.
            if (step == SQLITE_DONE || step == SQLITE_ROW) return true;
        }
        Close();
        return false;
    }

    // Without its shared-memory file, which a read-only folder cannot hold, a WAL store is read as
    // a file nothing else changes.
    static std::string ImmutableUri(const std::filesystem::path& file) {
        std::string uri = "file:";
        for (const unsigned char c : file.string()) {
            if (std::isalnum(c) != 0 || c == '/' || c == '.' || c == '_' || c == '-' || c == '~') {
                uri += static_cast<char>(c);
            } else {
                // The high four bits give the first digit and the low four the second, so a space,
                // 0x20, becomes %20. Left bare, a '?', '#' or '%' in the path would be read as URI
                // syntax.
                static constexpr char kHex[] = "0123456789ABCDEF";
                uri += '%';
                uri += kHex[c >> 4];
                uri += kHex[c & 0xF];
            }
        }
        return uri + "?immutable=1";
    }

    bool Quietly(const char* sql) { return sqlite3_exec(connection.handle, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

    bool PrepareAll() {
        return Prepare(select, "SELECT type, value FROM preferences WHERE key = ?1") &&
               Prepare(upsert, "INSERT INTO preferences (key, type, value) VALUES (?1, ?2, ?3) "
                               "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value") &&
               Prepare(remove, "DELETE FROM preferences WHERE key = ?1") &&
               Prepare(removeAll, "DELETE FROM preferences");
    }

    void Close() {
        // SQLite refuses to close a connection that still has statements, so they go first.
        // Setting the handles to null makes a second Close, or the destructors, harmless.
        for (Statement* statement : {&select, &upsert, &remove, &removeAll}) {
            sqlite3_finalize(statement->handle);
            statement->handle = nullptr;
        }
        sqlite3_close(connection.handle);
        connection.handle = nullptr;
    }

    // PrepareAll prepares removeAll last and stops at the first failure, so this one handle stands
    // for all four statements.
    bool IsOpen() const { return removeAll.handle != nullptr; }

    // Writes go to a store that was opened for them; the reason one cannot was said when it opened.
    // After a failure inside a batch, its remaining writes are skipped: the batch is lost anyway.
    bool Writable() {
        if (IsOpen() && !readOnly && !(batchDepth > 0 && batchFailed)) return true;
        if (batchDepth > 0) batchFailed = true;
        return false;
    }

    // Ends an open transaction; SQLite may already have rolled it back after some errors.
    void RollBack() {
        // Autocommit is off only while a transaction is open; a ROLLBACK without one would fail
        // and be logged as an error of its own.
        if (sqlite3_get_autocommit(connection.handle) == 0) Execute("ROLLBACK");
    }

    // Runs `read` on the row of `key` when it holds a value of `type` (any type when empty).
    template <typename Read>
    void Find(std::string_view key, std::string_view type, Read&& read) const {
        if (!IsOpen()) return;
        Use use(select.handle);
        BindText(select.handle, 1, key);
        const int step = sqlite3_step(select.handle);
        if (step == SQLITE_ROW) {
            const auto* stored = reinterpret_cast<const char*>(sqlite3_column_text(select.handle, 0));
            // A key stored with another type counts as not found: after SetString("volume", "7"),
            // GetInt("volume", 3) returns 3.
            if (stored != nullptr && (type.empty() || type == stored)) read(select.handle);
        } else if (step != SQLITE_DONE) {
            // Logged here rather than through Fail, so a failed read does not mark an open batch
            // as failed.
            Log::Error("Preferences store " + name + ": reading '" + std::string(key) + "' failed: " + LastError());
        }
    }

    // Binds the key and type as parameters 1 and 2 and leaves 3, the value, to `bind`. The upsert
    // replaces type and value together, so a key can change type without keeping the old one.
    template <typename Bind>
    bool Write(std::string_view key, std::string_view type, Bind&& bind) {
        if (!Writable()) return false;
        Use use(upsert.handle);
        BindText(upsert.handle, 1, key);
        BindText(upsert.handle, 2, type);
        bind(upsert.handle);
        if (sqlite3_step(upsert.handle) == SQLITE_DONE) return true;
        Fail("writing '" + std::string(key) + "'");
        return false;
    }

    bool Run(const Statement& statement, std::optional<std::string_view> key, const std::string& what) {
        if (!Writable()) return false;
        Use use(statement.handle);
        if (key) BindText(statement.handle, 1, *key);
        // Deleting a key that is not there ends in SQLITE_DONE too, so it counts as success.
        if (sqlite3_step(statement.handle) == SQLITE_DONE) return true;
        Fail(what);
        return false;
    }
};

PreferenceStore::PreferenceStore(const std::filesystem::path& file) : _database(std::make_unique<Database>()) {
    // The result can be dropped: after a failure the handles are null, so getters return their
    // fallbacks and writes return false.
    _database->Open(file);
}

PreferenceStore::~PreferenceStore() = default;

bool PreferenceStore::IsOpen() const {
    std::lock_guard lock(_database->mutex);
    return _database->IsOpen();
}

bool PreferenceStore::IsReadOnly() const {
    std::lock_guard lock(_database->mutex);
    return !_database->IsOpen() || _database->readOnly;
}

int PreferenceStore::GetInt(std::string_view key, int fallback) const {
    std::lock_guard lock(_database->mutex);
    int value = fallback;
    _database->Find(key, kIntType, [&](sqlite3_stmt* row) { value = sqlite3_column_int(row, 1); });
    return value;
}

float PreferenceStore::GetFloat(std::string_view key, float fallback) const {
    std::lock_guard lock(_database->mutex);
    float value = fallback;
    _database->Find(key, kFloatType, [&](sqlite3_stmt* row) { value = static_cast<float>(sqlite3_column_double(row, 1)); });
    return value;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
    std::lock_guard lock(_database->mutex);
    std::string value(fallback);
    _database->Find(key, kStringType, [&](sqlite3_stmt* row) {
        // Read by length, so a string with null characters inside comes back whole. SQLite gives a
        // null pointer for a zero-length value, hence the empty literal.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_blob(row, 1));
        value.assign(text != nullptr ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 1)));
    });
    return value;
}

bool PreferenceStore::HasKey(std::string_view key) const {
    std::lock_guard lock(_database->mutex);
    bool found = false;
    _database->Find(key, {}, [&](sqlite3_stmt*) { found = true; });
    return found;
}

bool PreferenceStore::SetInt(std::string_view key, int value) {
    std::lock_guard lock(_database->mutex);
    return _database->Write(key, kIntType, [&](sqlite3_stmt* row) { sqlite3_bind_int(row, 3, value); });
}

bool PreferenceStore::SetFloat(std::string_view key, float value) {
    std::lock_guard lock(_database->mutex);
    // A float fits a double exactly, so GetFloat returns the same number. SQLite turns NaN into
    // NULL, which the NOT NULL column refuses, so setting one returns false.
    return _database->Write(key, kFloatType, [&](sqlite3_stmt* row) { sqlite3_bind_double(row, 3, value); });
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(_database->mutex);
    return _database->Write(key, kStringType, [&](sqlite3_stmt* row) { BindText(row, 3, value); });
}

bool PreferenceStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(_database->mutex);
    return _database->Run(_database->remove, key, "deleting '" + std::string(key) + "'");
}

bool PreferenceStore::DeleteAll() {
    std::lock_guard lock(_database->mutex);
    return _database->Run(_database->removeAll, std::nullopt, "deleting all keys");
}

bool PreferenceStore::Batch(const std::function<void()>& writes) {
    auto& database = *_database;
    std::lock_guard lock(database.mutex);
    // A nested batch joins the open transaction, as SQLite allows no BEGIN inside another. Its
    // true means only that nothing has failed so far; the outermost call commits. An exception
    // lowers the depth again and passes to the outer callback.
    if (database.batchDepth > 0) {
        ++database.batchDepth;
        try {
            writes();
        } catch (...) {
            --database.batchDepth;
            throw;
        }
        --database.batchDepth;
        return !database.batchFailed;
    }
    // IMMEDIATE takes the write lock now, so a busy database is met before the callback runs
    // rather than halfway through it.
    if (!database.Writable() || !database.Execute("BEGIN IMMEDIATE")) return false;
    database.batchDepth = 1;
    database.batchFailed = false;
    try {
        writes();
    } catch (...) {
        database.batchDepth = 0;
        database.RollBack();
        throw;
    }
    database.batchDepth = 0;
    if (!database.batchFailed && database.Execute("COMMIT")) return true;
    // A failed COMMIT can leave the transaction open, which would make the next BEGIN fail.
    database.RollBack();
    return false;
}

bool PreferenceStore::Save() {
    std::lock_guard lock(_database->mutex);
    // SQLite cannot checkpoint while this connection's write transaction is open; the batch's
    // values become durable with its commit.
    if (_database->batchDepth > 0) return true;
    if (!_database->Writable()) return false;
    // Committed values are already in the write-ahead log. This copies them into the main file,
    // and PASSIVE does as much as it can without waiting for other connections.
    return _database->Execute("PRAGMA wal_checkpoint(PASSIVE)");
}

}  // namespace engine
