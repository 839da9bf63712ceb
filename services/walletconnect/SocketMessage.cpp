/*
 * Builds outgoing bridge frames and turns received text back into the same struct, without
 * checking what the topic, type or payload mean.
 */
#include "services/walletconnect/SocketMessage.h"

#include <nlohmann/json.hpp>

namespace services {

using Json = nlohmann::json;

SocketMessage SocketMessage::Publication(std::string topic, std::string payload) {
    return SocketMessage{std::move(topic), "pub", std::move(payload), true};
}

SocketMessage SocketMessage::Subscription(std::string topic) { return SocketMessage{std::move(topic), "sub", "", true}; }

SocketMessage SocketMessage::Acknowledgement(std::string topic) {
    return SocketMessage{std::move(topic), "ack", "", true};
}

// The payload goes in as a JSON string, so an envelope that is itself JSON text is escaped and
// nested, not merged into the frame.
std::string SocketMessage::ToJson() const {
    Json frame = Json::object();
    frame["topic"] = topic;
    frame["type"] = type;
    frame["payload"] = payload;
    frame["silent"] = silent;
    return frame.dump();
}

std::optional<SocketMessage> SocketMessage::Parse(std::string_view text) {
    // With exceptions turned off, malformed text yields a discarded value, which fails the object
    // check below instead of throwing.
    const Json frame = Json::parse(text, nullptr, false);
    if (!frame.is_object()) return std::nullopt;
    const auto topic = frame.find("topic");
    const auto type = frame.find("type");
    if (topic == frame.end() || !topic->is_string() || type == frame.end() || !type->is_string()) return std::nullopt;
    SocketMessage message{topic->get<std::string>(), type->get<std::string>(), "", false};
    // A payload of another type counts as missing: {"topic":"a","type":"pub","payload":5} still
    // parses, with payload "" and silent false.
    if (const auto payload = frame.find("payload"); payload != frame.end() && payload->is_string()) {
        message.payload = payload->get<std::string>();
    }
    if (const auto silent = frame.find("silent"); silent != frame.end() && silent->is_boolean()) {
        message.silent = silent->get<bool>();
    }
    return message;
}

}  // namespace services
