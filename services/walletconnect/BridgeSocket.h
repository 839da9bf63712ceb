#pragma once

#include "services/walletconnect/SocketMessage.h"

#include "engine/platform/Background.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace services {

struct BridgeSocketOptions {
    std::string bridgeUrl;               // http(s):// or ws(s)://
    std::filesystem::path caFile;        // trusted beside the system's CAs for wss; empty: the system's only
    engine::Clock* clock = &engine::Clock::System();
    std::chrono::milliseconds reconnectDelay{1000};
};

// One peer's WebSocket to a WalletConnect bridge, on its own thread. It connects at once and,
// after any close or failed attempt, again after the reconnect delay, until Close. On every open
// it sends a subscription for each topic it listens on, then the frames queued meanwhile, in
// order; publications made while no socket is open wait in that queue. Every publication
// received on a subscribed topic is acknowledged and handed to the message handler; other frames
// (acks, stray text, topics it does not listen on) are ignored. Pings are answered.
//
// The handlers run on the socket's thread. The object may be destroyed from inside them.
class BridgeSocket {
public:
    using MessageHandler = std::function<void(const SocketMessage& message)>;
    using OpenHandler = std::function<void()>;

    // Throws std::invalid_argument for a bridge URL that WebSocketUrl does not take.
    BridgeSocket(BridgeSocketOptions options, MessageHandler onMessage, OpenHandler onOpen);
    ~BridgeSocket();  // closes at once
    BridgeSocket(const BridgeSocket&) = delete;
    BridgeSocket& operator=(const BridgeSocket&) = delete;

    void Subscribe(const std::string& topic);
    void Publish(const std::string& topic, std::string payload);
    // Writes every queued frame, then closes the socket with a closing handshake and calls
    // `closed` on the socket's thread. With no socket open the queue is dropped with a warning and
    // `closed` runs at once, since waiting for a bridge that may never come back helps nobody.
    void CloseAfterSending(std::function<void()> closed);
    // Stops at once: no more frames, no reconnect, no handler calls.
    void Close();

    // The WebSocket address for a bridge URL: an "https" prefix becomes "wss", "http" becomes
    // "ws", and env=native, protocol=wc and version=1 join its query, in key order. None for other
    // schemes or a URL without a host.
    static std::optional<std::string> WebSocketUrl(std::string_view bridgeUrl);

private:
    struct Impl;
    std::shared_ptr<Impl> _impl;
};

}  // namespace services
