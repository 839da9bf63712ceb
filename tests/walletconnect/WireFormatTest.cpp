/*
 * Pins down the JSON frames that socket messages are written to and read from, and how a bridge
 * URL becomes a WebSocket URL. Each test builds its own input and shares no state with the others.
 */
#include "services/walletconnect/BridgeSocket.h"
#include "services/walletconnect/SocketMessage.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace services {
namespace {

TEST(SocketMessage, CarriesTheEnvelopeAsJsonTextInsideTheFrame) {
    const std::string envelope = R"({"data":"78bc","hmac":"0bbb","iv":"1c2b"})";
    const std::string frame = SocketMessage::Publication("6c1e2f3a", envelope).ToJson();
    // Parsing both sides makes member order irrelevant, while the escaped quotes still require
    // payload to be a string, not a nested object.
    EXPECT_EQ(nlohmann::json::parse(frame),
              nlohmann::json::parse(R"({"topic":"6c1e2f3a","type":"pub","payload":"{\"data\":\"78bc\",\"hmac\":\"0bbb\",\"iv\":\"1c2b\"}","silent":true})"));
    const auto read = SocketMessage::Parse(frame);
    ASSERT_TRUE(read);
    // Compared as raw text, so even a reordered or respaced envelope fails.
    EXPECT_EQ(read->payload, envelope);
    EXPECT_EQ(nlohmann::json::parse(SocketMessage::Subscription("t").ToJson()),
              nlohmann::json::parse(R"({"topic":"t","type":"sub","payload":"","silent":true})"));
}

TEST(SocketMessage, ReadsFramesOfPeersThatLeaveMembersOut) {
    const auto read = SocketMessage::Parse(R"({"topic":"t","type":"pub","payload":"p"})");
    ASSERT_TRUE(read);
    // An absent silent reads as false, although frames written here carry true.
    EXPECT_FALSE(read->silent);
    // Non-JSON text, a non-object, a missing topic and a numeric topic must all give an empty
    // result, not an exception.
    for (const char* text : {"Socket message is invalid", "pong", R"(["t"])", R"({"type":"pub"})", R"({"topic":5,"type":"pub"})"}) {
        EXPECT_FALSE(SocketMessage::Parse(text)) << text;
    }
}

TEST(BridgeSocket, DerivesTheWebSocketAddressFromTheBridgeUrl) {
    // Only the leading scheme changes, whatever its case, and parameters end up sorted by name:
    // zeta=1&alpha=2 puts alpha before env and zeta after version.
    const std::pair<const char*, const char*> cases[] = {
        {"https://bridge.example.org", "wss://bridge.example.org/?env=native&protocol=wc&version=1"},
        {"HTTP://127.0.0.1:5001", "ws://127.0.0.1:5001/?env=native&protocol=wc&version=1"},
        {"wss://bridge.example.org/ws", "wss://bridge.example.org/ws?env=native&protocol=wc&version=1"},
        {"http://b.example/x?zeta=1&alpha=2", "ws://b.example/x?alpha=2&env=native&protocol=wc&version=1&zeta=1"},
        {"https://b.example/path-with-http", "wss://b.example/path-with-http?env=native&protocol=wc&version=1"},
    };
    for (const auto& [bridge, expected] : cases) {
        EXPECT_EQ(BridgeSocket::WebSocketUrl(bridge), expected) << bridge;
    }
    // Respectively: unsupported scheme, no scheme, no host, malformed port, user info.
    for (const char* refused : {"ftp://b.example", "bridge.example.org", "https://", "https://b.example:80x", "https://user@b.example"}) {
        EXPECT_FALSE(BridgeSocket::WebSocketUrl(refused)) << refused;
    }
}

}  // namespace
}  // namespace services
