#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace services {

// One frame between a WalletConnect peer and its bridge:
// {"topic": ..., "type": "pub" | "sub" | "ack", "payload": <envelope JSON text or "">, "silent": bool}.
struct SocketMessage {
    std::string topic;
    std::string type;
    std::string payload;
    bool silent = true;

    static SocketMessage Publication(std::string topic, std::string payload);
    static SocketMessage Subscription(std::string topic);
    static SocketMessage Acknowledgement(std::string topic);

    std::string ToJson() const;
    // None for text that is not a JSON object with string topic and type. A missing payload reads
    // as "" and a missing silent as false, as some peers leave them out.
    static std::optional<SocketMessage> Parse(std::string_view text);
};

}  // namespace services
