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
#include <vector>

namespace services {

// Turns a host name and port into numeric addresses; throws with the reason when it cannot.
using HostResolver = std::function<std::vector<std::string>(const std::string& host, const std::string& port)>;

struct BridgeSocketOptions {
    std::string bridgeUrl;               // http(s):// or ws(s)://
    std::filesystem::path caFile;        // trusted beside the system's CAs for wss; empty: the system's only
    engine::Clock* clock = &engine::Clock::System();
    std::chrono::milliseconds reconnectDelay{1000};
    // How the bridge's host name is looked up, on a thread of its own since a lookup may block for
    // long; empty: the system's resolver. An IP address is never looked up.
    HostResolver resolve;
    // How long CloseAfterSending waits for a socket that is reconnecting.
    std::chrono::milliseconds closeWaitLimit{5000};
};

// One peer's WebSocket to a WalletConnect bridge, on its own thread. It connects at once and,
// after any close or failed attempt, again after the reconnect delay, until Close. On every open
// it sends a subscription for each topic it listens on, then the frames queued meanwhile, in
// order; publications made while no socket is open wait in that queue. Every publication
// received on a subscribed topic is acknowledged and handed to the message handler; other frames
// (acks, stray text, topics it does not listen on) are ignored. Pings are answered.
//
// The handlers run on the socket's thread. The object may be destroyed from inside them, and
// none runs once its destructor has returned. Destroying it never waits on the network: the
// closing handshake, a host lookup still under way and the end of the thread finish in the
// background, and the process waits for them when it exits.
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
    // `closed` on the socket's thread. A socket that is reconnecting gets up to closeWaitLimit to
    // come back; after that the queue is dropped with a warning and `closed` runs.
    void CloseAfterSending(std::function<void()> closed);
    // Ends at once for the caller: no more frames, no reconnect, no handler calls. An open socket
    // still gets its closing handshake, in the background.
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
