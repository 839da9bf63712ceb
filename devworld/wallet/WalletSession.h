#pragma once

#include "devworld/wallet/WalletDecision.h"
#include "services/walletconnect/BridgeSocket.h"
#include "services/walletconnect/ConnectionUri.h"
#include "services/walletconnect/PeerMeta.h"

#include "engine/core/Event.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace services {
class PayloadCipher;
struct SocketMessage;
}  // namespace services

namespace devworld {

// The wallet's side of one WalletConnect session: it listens on the URI's handshake topic and
// on its own id, hands the dApp's session request to the decision, answers on the dApp's id, and
// afterwards can move to another chain or end the session. An end of session from the dApp ends
// it quietly.
class WalletSession : public std::enable_shared_from_this<WalletSession> {
public:
    enum class State { Joining, Deciding, Connected, Rejected, Ended };

    static std::shared_ptr<WalletSession> Join(const services::ConnectionUri& uri, std::shared_ptr<WalletDecision> decision,
                                               services::PeerMeta walletMeta, services::BridgeSocketOptions socketOptions);
    ~WalletSession();
    WalletSession(const WalletSession&) = delete;
    WalletSession& operator=(const WalletSession&) = delete;

    // Raised on the session's threads with the new state.
    engine::Event<State> StateChanged;

    State CurrentState() const;
    int ChainId() const;
    // The dApp's metadata from its session request.
    services::PeerMeta DappMeta() const;

    // Publishes the end of session to the dApp (with the current chain, as some wallets do) and
    // closes. False unless connected.
    bool EndSession();
    // Tells the dApp the wallet moved to another chain. False unless connected.
    bool SwitchChain(int chainId);
    // Tells the dApp the wallet now shares another account. False unless connected.
    bool SwitchAccount(const std::string& account);

private:
    WalletSession(const services::ConnectionUri& uri, std::shared_ptr<WalletDecision> decision, services::PeerMeta walletMeta);

    void OnMessage(const services::SocketMessage& message);
    void OnAnswer(const WalletAnswer& answer);
    void MoveTo(State state);
    // Takes the chain and account given, then tells the dApp both; false unless connected.
    bool PublishUpdate(std::optional<int> chainId, std::optional<std::string> account);

    mutable std::mutex _mutex;
    State _state = State::Joining;
    std::unique_ptr<services::PayloadCipher> _cipher;
    std::string _handshakeTopic;
    std::string _ownId;
    std::string _dappId;
    std::int64_t _requestId = 0;
    services::PeerMeta _dappMeta;
    std::string _account;
    int _chainId = 0;
    std::shared_ptr<WalletDecision> _decision;
    services::PeerMeta _walletMeta;
    std::unique_ptr<services::BridgeSocket> _socket;
};

}  // namespace devworld
