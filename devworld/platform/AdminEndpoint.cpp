#include "devworld/platform/AdminEndpoint.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

namespace devworld {
namespace {

using nlohmann::json;

// Event texts come from clients and need not be valid UTF-8; the listing must still be JSON.
std::string Dump(const json& value) { return value.dump(2, ' ', false, json::error_handler_t::replace); }

}  // namespace

AdminEndpoint::AdminEndpoint(const PlatformStore& store, SessionTable& sessions, FaultPlan& faults)
    : _store(store), _sessions(sessions), _faults(faults) {}

std::string AdminEndpoint::Users() const {
    json users = json::array();
    for (const StoredUser& user : _store.Users()) {
        users.push_back({{"userId", user.userId}, {"createdAtMs", user.createdAtMs}});
    }
    return Dump(users);
}

std::string AdminEndpoint::Sessions() const {
    json sessions = json::array();
    for (const SessionSummary& session : _sessions.Summaries()) {
        sessions.push_back({{"sessionId", session.maskedSessionId},
                            {"userId", session.userId},
                            {"remainingMs", session.remaining.count()},
                            {"expired", session.remaining.count() == 0}});
    }
    return Dump(sessions);
}

std::string AdminEndpoint::Events() const {
    json events = json::array();
    for (const StoredEvent& stored : _store.Events()) {
        const auto& event = stored.event;
        json entry = {{"userId", stored.userId}};
        if (event.__isset.name) entry["name"] = event.name;
        if (event.__isset.replay_id) entry["replayId"] = event.replay_id;
        if (event.__isset.timestamp) entry["timestamp"] = event.timestamp;
        if (event.__isset.data) entry["data"] = event.data;
        if (event.__isset.gameSessionID) entry["gameSessionId"] = event.gameSessionID;
        if (event.__isset.isOffline) entry["isOffline"] = event.isOffline;
        events.push_back(std::move(entry));
    }
    return Dump(events);
}

std::string AdminEndpoint::AddFault(const std::string& body) {
    const json request = json::parse(body, nullptr, false);
    if (!request.is_object()) {
        throw std::invalid_argument("the body must be a JSON object");
    }
    try {
        Fault fault;
        const auto kindName = request.at("kind").get<std::string>();
        const auto kind = Fault::KindNamed(kindName);
        if (!kind) {
            throw std::invalid_argument("unknown fault kind: " + kindName);
        }
        fault.kind = *kind;
        fault.delay = std::chrono::milliseconds(request.value("delayMs", 0));
        fault.errorCode = request.value("errorCode", fault.errorCode);
        fault.message = request.value("message", fault.message);
        fault.b3 = request.value("b3", fault.b3);
        const std::string method = request.value("method", std::string(FaultPlan::kAnyMethod));
        const int count = request.value("count", 1);
        if (count <= 0) {
            throw std::invalid_argument("count must be positive");
        }
        _faults.Add(method, fault, count);
        return Dump({{"method", method}, {"kind", request.at("kind")}, {"count", count}});
    } catch (const json::exception& error) {
        throw std::invalid_argument(std::string("bad fault: ") + error.what());
    }
}

std::string AdminEndpoint::ExpireSessions() {
    _sessions.ExpireAll();
    return Dump({{"expired", true}});
}

}  // namespace devworld
