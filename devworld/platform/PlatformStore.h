#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/rpc/drelt_types.h"

struct sqlite3;

namespace devworld {

// A platform user. Only digests of the tokens are kept: the server checks tokens, it never shows them.
struct StoredUser {
    std::string userId;
    std::string authTokenSha256;
    std::string deviceTokenSha256;
    std::int64_t createdAtMs = 0;
};

struct StoredEvent {
    std::string userId;
    Drelt::Platform::TKClient::AnalyticsEvent event;
};

// The platform's users and received analytics events in one SQLite file. Safe to use from any thread.
class PlatformStore {
public:
    explicit PlatformStore(const std::filesystem::path& file);
    ~PlatformStore();
    PlatformStore(const PlatformStore&) = delete;
    PlatformStore& operator=(const PlatformStore&) = delete;

    void AddUser(const StoredUser& user);
    std::optional<StoredUser> FindUser(const std::string& userId) const;
    std::vector<StoredUser> Users() const;

    // Stores the batch in one transaction; an event whose replay_id is already stored is skipped.
    // Returns the positions in `events` of the events that were new.
    std::vector<std::size_t> AddEvents(const std::string& userId, const std::vector<Drelt::Platform::TKClient::AnalyticsEvent>& events);
    // Every stored event, in the order it first arrived, with exactly the fields it arrived with.
    std::vector<StoredEvent> Events() const;
    // How many events of each name are stored; events without a name count under "".
    std::map<std::string, std::int64_t> EventCounts() const;

private:
    void Execute(const char* sql) const;

    mutable std::mutex _mutex;
    sqlite3* _db = nullptr;
};

}  // namespace devworld
