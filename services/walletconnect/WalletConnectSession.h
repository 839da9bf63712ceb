#pragma once

#include "services/walletconnect/PeerMeta.h"
#include "services/walletconnect/WalletConnectOptions.h"

#include "engine/core/Event.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace services {

class BridgeSocket;
class PayloadCipher;
struct RpcMessage;
struct SocketMessage;

// Why a session ended.
enum class SessionEnd { Rejected, EndedByWallet, EndedByUs };

// One WalletConnect v1 session from the dApp side: a fresh key, client id and handshake topic,
// the session request published on the handshake topic as soon as it starts, and then the
// wallet's approval or rejection, its updates and the end of the session. A session is used
// once; a new attempt needs a new session (and URI).
//
// The events are raised on the session's socket thread. The readers may be called from any
// thread.
class WalletConnectSession : public std::enable_shared_from_this<WalletConnectSession> {
public:
    enum class State { Waiting, Connected, Disconnecting, Ended };

    // Starts the session and its bridge socket. `onFirstOpen` runs once, on the socket thread,
    // when the socket first opens. Throws std::invalid_argument for an unusable bridge URL.
    static std::shared_ptr<WalletConnectSession> Start(const WalletConnectOptions& options, std::function<void()> onFirstOpen);
    ~WalletConnectSession();
    WalletConnectSession(const WalletConnectSession&) = delete;
    WalletConnectSession& operator=(const WalletConnectSession&) = delete;

    // The wallet approved; accounts, chain and wallet metadata are set.
    engine::Event<const WalletConnectSession&> Connected;
    // The wallet moved to another chain or changed its accounts.
    engine::Event<const WalletConnectSession&> Updated;
    // Raised once when a waiting or connected session ends.
    engine::Event<const WalletConnectSession&, SessionEnd> Disconnected;

    State CurrentState() const;
    bool IsConnected() const;
    std::vector<std::string> Accounts() const;
    int ChainId() const;
    int NetworkId() const;
    // The connection URI while the session lives; empty once it ended, when its key is wiped.
    // A caller that copies it wipes the copy when done (SecureErase).
    std::string URI() const;
    // The URI without its key, for log lines; it copies no key.
    std::string RedactedURI() const;
    std::optional<PeerMeta> WalletMetadata() const;
    // The topic this side listens on.
    std::string ClientId() const;

    // Ends a connected session: publishes the end of session to the wallet, closes the socket
    // once that is written, then raises Disconnected. False (and nothing happens) when the
    // session is not connected.
    bool Disconnect();
    // Stops at once, without telling the wallet and without events.
    void Close();

private:
    explicit WalletConnectSession(const WalletConnectOptions& options);

    void OnSocketOpen();
    void OnMessage(const SocketMessage& message);
    void OnAnswer(const RpcMessage& answer);
    void OnUpdate(const RpcMessage& update);
    // Moves to Ended, forgets the key and closes the socket; false when it had already ended.
    bool End();
    std::shared_ptr<BridgeSocket> Socket() const;

    mutable std::mutex _mutex;
    State _state = State::Waiting;
    std::unique_ptr<PayloadCipher> _cipher;
    std::string _clientId;
    std::string _handshakeTopic;
    std::int64_t _handshakeId = 0;
    std::string _uri;
    std::string _peerId;
    std::vector<std::string> _accounts;
    int _chainId = 0;
    int _networkId = 0;
    std::optional<PeerMeta> _walletMeta;
    bool _opened = false;
    std::function<void()> _onFirstOpen;
    std::shared_ptr<BridgeSocket> _socket;
};

}  // namespace services
