#pragma once

#include "engine/platform/Background.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace devworld {

struct BridgeServerOptions {
    std::uint16_t port = 0;  // 0 picks a free port on 127.0.0.1; a restart keeps the port
    bool tls = false;        // wss with a certificate made at start
    std::chrono::milliseconds holdTime{std::chrono::minutes(10)};
    // Pings go out after this much silence; a socket silent for twice as long is dropped.
    std::chrono::milliseconds pingInterval{std::chrono::seconds(10)};
    engine::Clock* clock = &engine::Clock::System();  // the hold time runs on it
};

// A WalletConnect v1 bridge on loopback: pub/sub by topic over WebSocket on any path, query
// ignored. A publication goes unchanged to every socket listening on its topic; with none it is
// held for the next subscriber. Acks are accepted and ignored, subscriptions end with their
// socket, and held frames survive a restart.
class BridgeServer {
public:
    explicit BridgeServer(BridgeServerOptions options = {});
    ~BridgeServer();  // stops
    BridgeServer(const BridgeServer&) = delete;
    BridgeServer& operator=(const BridgeServer&) = delete;

    // Returns once listening; throws on failure. After Stop it listens on the same port again.
    void Start();
    // Closes the listener and every socket.
    void Stop();

    std::uint16_t Port() const;
    // The bridge URL as it goes into connection URIs: "http://127.0.0.1:<port>", or https.
    std::string Url() const;
    // The certificate a wss client trusts (empty without tls).
    std::string CertificatePem() const;

    std::size_t HeldCount(const std::string& topic) const;
    std::size_t OpenSockets() const;
    // Sockets that ended with the peer's WebSocket close frame, rather than a dropped connection.
    std::size_t ClosingHandshakes() const;
    // Sends this text frame to every open socket, for testing how peers take stray frames.
    void SendToAll(const std::string& text);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace devworld
