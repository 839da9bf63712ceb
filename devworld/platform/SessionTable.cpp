/*
 * Keeps sessions in a map from the hash of the session id to the masked id, the user and an expiry
 * time. Open fills the map and hands the plain id back to its caller; UserOf hashes what it is
 * given and looks that up. Expired entries are ignored on lookup but stay in the map until the
 * next Open or ExpireAll. One mutex guards the map, and the clock is read before it is taken.
 */
#include "devworld/platform/SessionTable.h"

#include <algorithm>

#include "devworld/SecretText.h"

namespace devworld {
namespace {

constexpr std::size_t kSessionIdBytes = 24;

}  // namespace

std::string SessionTable::RandomId() { return SecretText::RandomHex(kSessionIdBytes); }

SessionTable::SessionTable(engine::Clock& clock, std::chrono::milliseconds lifetime, IdMaker makeId)
    : _clock(clock), _lifetime(lifetime), _makeId(std::move(makeId)) {}

std::string SessionTable::Open(const std::string& userId) {
    std::string sessionId = _makeId();
    const auto now = _clock.Now();
    std::lock_guard lock(_mutex);
    // Same inclusive test as in UserOf: with a lifetime of 1000 ms, a session opened at 0 is live
    // at 999 and gone at 1000.
    std::erase_if(_sessions, [&](const auto& entry) { return entry.second.expiresAt <= now; });
    _sessions[SecretText::Sha256Hex(sessionId)] = Session{SecretText::Masked(sessionId), userId, now + _lifetime};
    return sessionId;
}

std::optional<std::string> SessionTable::UserOf(const std::string& sessionId) const {
    const std::string key = SecretText::Sha256Hex(sessionId);
    const auto now = _clock.Now();
    std::lock_guard lock(_mutex);
    const auto found = _sessions.find(key);
    if (found == _sessions.end() || found->second.expiresAt <= now) {
        return std::nullopt;
    }
    return found->second.userId;
}

void SessionTable::ExpireAll() {
    std::lock_guard lock(_mutex);
    _sessions.clear();
}

std::vector<SessionSummary> SessionTable::Summaries() const {
    const auto now = _clock.Now();
    std::lock_guard lock(_mutex);
    std::vector<SessionSummary> summaries;
    for (const auto& [key, session] : _sessions) {
        // An expired session that no Open has swept yet would give a negative time, so it is shown
        // as 0.
        const auto remaining = std::max(engine::Clock::Duration::zero(), session.expiresAt - now);
        summaries.push_back(SessionSummary{session.maskedId, session.userId,
                                           std::chrono::duration_cast<std::chrono::milliseconds>(remaining)});
    }
    return summaries;
}

}  // namespace devworld
