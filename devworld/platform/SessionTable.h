#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/Background.h"

namespace devworld {

// What the admin endpoint may show of a session.
struct SessionSummary {
    std::string maskedSessionId;
    std::string userId;
    std::chrono::milliseconds remaining;  // 0 once expired
};

// The platform's live sessions, in memory only: a restarted server knows none, as after an outage.
// Sessions are kept under the digest of their id, so lookups do not depend on the id's bytes.
class SessionTable {
public:
    // Makes the id of each new session.
    using IdMaker = std::function<std::string()>;
    // Random ids, as the platform hands out.
    static std::string RandomId();

    SessionTable(engine::Clock& clock, std::chrono::milliseconds lifetime, IdMaker makeId = RandomId);

    // A fresh session id for the user.
    std::string Open(const std::string& userId);
    // The session's user, or nullopt when the id is unknown or the session has expired.
    std::optional<std::string> UserOf(const std::string& sessionId) const;
    void ExpireAll();
    std::vector<SessionSummary> Summaries() const;

private:
    struct Session {
        std::string maskedId;
        std::string userId;
        engine::Clock::TimePoint expiresAt;
    };

    engine::Clock& _clock;
    const std::chrono::milliseconds _lifetime;
    const IdMaker _makeId;
    mutable std::mutex _mutex;
    std::unordered_map<std::string, Session> _sessions;
};

}  // namespace devworld
