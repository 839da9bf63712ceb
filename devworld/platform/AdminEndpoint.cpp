/*
 * Turns the platform's state into JSON text and JSON requests into changes of the fault plan and
 * the sessions. The listings read the store and the session table; the two fault commands parse
 * the body, build a Fault with shared helpers, pass it to the plan and echo what was set. The
 * endpoint holds references only, so the store, table and plan must outlive it.
 */
#include "devworld/platform/AdminEndpoint.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

namespace devworld {
namespace {

using nlohmann::json;

// Event texts come from clients and need not be valid UTF-8; the listing must still be JSON.
std::string Dump(const json& value) { return value.dump(2, ' ', false, json::error_handler_t::replace); }

json ParseObject(const std::string& body) {
    // With exceptions turned off, malformed text parses to a discarded value, which is not an
    // object either, so the one check below covers bad JSON as well as arrays and plain values.
    json request = json::parse(body, nullptr, false);
    if (!request.is_object()) {
        throw std::invalid_argument("the body must be a JSON object");
    }
    return request;
}

// The integer field `name` of a request, or `fallback` when it is absent. A number with a
// fraction, or one outside minimum..maximum, is refused: converting it would be undefined.
template <typename Integer>
Integer IntegerField(const json& request, const char* name, Integer fallback, Integer minimum,
                     Integer maximum = std::numeric_limits<Integer>::max()) {
    const auto field = request.find(name);
    if (field == request.end()) {
        return fallback;
    }
    // The parser keeps a non-negative number unsigned, so one beyond the signed range is compared as such.
    const bool inRange = field->is_number_unsigned()
                             ? std::cmp_greater_equal(field->get<std::uint64_t>(), minimum) &&
                                   std::cmp_less_equal(field->get<std::uint64_t>(), maximum)
                             : field->is_number_integer() && std::cmp_greater_equal(field->get<std::int64_t>(), minimum) &&
                                   std::cmp_less_equal(field->get<std::int64_t>(), maximum);
    // For an int field with minimum 0, -1 fails the lower bound, 3000000000 fails the upper bound
    // of 2147483647, and 2.5 is neither integer kind. A string or an explicit null is refused too;
    // the fallback is for an absent field.
    if (!inRange) {
        throw std::invalid_argument(std::string(name) + " must be a whole number from " + std::to_string(minimum) +
                                    " to " + std::to_string(maximum));
    }
    return field->get<Integer>();
}

// The fault fields of a request. Throws json::exception for a field of the wrong type.
Fault FaultOf(const json& request) {
    // Starts from Fault's own defaults, so optional fields that are absent keep them. The kind is
    // required: at() throws a json::exception when it is missing.
    Fault fault;
    const auto kindName = request.at("kind").get<std::string>();
    const auto kind = Fault::KindNamed(kindName);
    if (!kind) {
        throw std::invalid_argument("unknown fault kind: " + kindName);
    }
    fault.kind = *kind;
    // The literal zeros make this an int field, so the delay runs from 0 to 2147483647 ms.
    fault.delay = std::chrono::milliseconds(IntegerField(request, "delayMs", 0, 0));
    fault.errorCode = IntegerField(request, "errorCode", fault.errorCode, std::numeric_limits<std::int32_t>::min());
    fault.message = request.value("message", fault.message);
    fault.b3 = request.value("b3", fault.b3);
    return fault;
}

}  // namespace

AdminEndpoint::AdminEndpoint(const PlatformStore& store, SessionTable& sessions, FaultPlan& faults)
    : _store(store), _sessions(sessions), _faults(faults) {}

std::string AdminEndpoint::Users() const {
    // An explicit array, so that an empty store lists as [] and not as null.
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
        // Thrift's __isset flags tell which fields the client sent. Leaving the others out lets a
        // reader tell an absent field from an empty text or a false.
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

std::string AdminEndpoint::EventCounts() const {
    // An explicit object, so that no events gives {} and not null.
    json counts = json::object();
    for (const auto& [name, count] : _store.EventCounts()) {
        counts[name] = count;
    }
    return Dump(counts);
}

std::string AdminEndpoint::AddFault(const std::string& body) {
    const json request = ParseObject(body);
    // The catch below rewords missing and wrongly typed fields; the std::invalid_argument from the
    // helpers passes through it with its own message.
    try {
        const Fault fault = FaultOf(request);
        const std::string method = request.value("method", std::string(FaultPlan::kAnyMethod));
        const int count = IntegerField(request, "count", 1, 1);
        // The plan changes after every field has been read, so a refused request leaves it as it
        // was. A body of {"kind": "Delay", "delayMs": 500} delays the next call of any method
        // once.
        _faults.Add(method, fault, count);
        return Dump({{"method", method}, {"kind", request.at("kind")}, {"count", count}});
    } catch (const json::exception& error) {
        throw std::invalid_argument(std::string("bad fault: ") + error.what());
    }
}

std::string AdminEndpoint::SetFaultRate(const std::string& body) {
    const json request = ParseObject(body);
    try {
        const Fault fault = FaultOf(request);
        const std::string method = request.value("method", std::string(FaultPlan::kAnyMethod));
        FaultRate rate;
        // Here 0 stands for not given, as 0.0 does for the probability; SetRate refuses a request
        // with both or neither.
        rate.every = IntegerField(request, "every", 0, 0);
        rate.probability = request.value("probability", 0.0);
        // The minimum is spelled as std::uint32_t to match the seed's type; a plain 0 would make
        // the template's type ambiguous.
        rate.seed = IntegerField(request, "seed", rate.seed, std::uint32_t{0});
        _faults.SetRate(method, fault, rate);
        json answer = {{"method", method}, {"kind", request.at("kind")}};
        // SetRate has accepted the rate, so exactly one of the two is set. The seed is echoed even
        // when it was defaulted, so the same draws can be asked for again.
        if (rate.every > 0) {
            answer["every"] = rate.every;
        } else {
            answer["probability"] = rate.probability;
            answer["seed"] = rate.seed;
        }
        return Dump(answer);
    } catch (const json::exception& error) {
        throw std::invalid_argument(std::string("bad fault rate: ") + error.what());
    }
}

std::string AdminEndpoint::ClearFaultRates() {
    _faults.ClearRates();
    return Dump({{"cleared", true}});
}

std::string AdminEndpoint::ExpireSessions() {
    _sessions.ExpireAll();
    return Dump({{"expired", true}});
}

}  // namespace devworld
