/*
 * Carries one wallet session from the handshake to its end. Join builds the session, opens its
 * socket and subscribes; socket messages then enter OnMessage, which passes the dApp's first
 * request to the decision, and the decision's answer returns through OnAnswer, which seals a reply
 * and publishes it. One mutex guards the state, the cipher and the dApp's details. Frames are
 * sealed under that lock, but publishing, raising StateChanged and calling the decision happen
 * after it is released, because those calls may lead back into methods that take the same
 * non-recursive mutex.
 */
#include "devworld/wallet/WalletSession.h"

#include "services/evm/Hex.h"
#include "services/walletconnect/PayloadCipher.h"
#include "services/walletconnect/SecureRandom.h"
#include "services/walletconnect/SessionMessages.h"
#include "services/walletconnect/SocketMessage.h"

#include "engine/platform/Log.h"

namespace devworld {

using engine::Log;
using services::SessionMessages;

// Leaves _socket empty: its callback needs a weak pointer to the session, which exists only once a
// shared pointer owns it, so Join creates the socket afterwards.
WalletSession::WalletSession(const services::ConnectionUri& uri, std::shared_ptr<WalletDecision> decision,
                             services::PeerMeta walletMeta)
    : _cipher(std::make_unique<services::PayloadCipher>(*services::Hex::Decode(uri.keyHex))),
      _handshakeTopic(uri.handshakeTopic),
      _ownId(services::SecureRandom::Uuid()),
      _decision(std::move(decision)),
      _walletMeta(std::move(walletMeta)) {}

std::shared_ptr<WalletSession> WalletSession::Join(const services::ConnectionUri& uri, std::shared_ptr<WalletDecision> decision,
                                                   services::PeerMeta walletMeta, services::BridgeSocketOptions socketOptions) {
    // The constructor is private, so std::make_shared cannot reach it.
    std::shared_ptr<WalletSession> session(new WalletSession(uri, std::move(decision), std::move(walletMeta)));
    // The URI decides the bridge; a bridgeUrl already set in the caller's options is overwritten.
    socketOptions.bridgeUrl = uri.bridgeUrl;
    session->_socket = std::make_unique<services::BridgeSocket>(
        socketOptions,
        [weak = std::weak_ptr<WalletSession>(session)](const services::SocketMessage& message) {
            // The session owns the socket, so a strong pointer held in the socket's callback would
            // form a cycle and the destructor would not run.
            if (const auto self = weak.lock()) self->OnMessage(message);
        },
        nullptr);
    // The dApp's request arrives on the handshake topic; later messages arrive on the wallet's own
    // id, which the approval hands to the dApp.
    session->_socket->Subscribe(session->_handshakeTopic);
    session->_socket->Subscribe(session->_ownId);
    // The URI contains the session key, so it is logged in redacted form.
    Log::Info("Devworld wallet: joining " + services::ConnectionUri::Redacted(uri.ToString()));
    return session;
}

WalletSession::~WalletSession() { _socket->Close(); }

WalletSession::State WalletSession::CurrentState() const {
    std::lock_guard lock(_mutex);
    return _state;
}

int WalletSession::ChainId() const {
    std::lock_guard lock(_mutex);
    return _chainId;
}

services::PeerMeta WalletSession::DappMeta() const {
    std::lock_guard lock(_mutex);
    return _dappMeta;
}

bool WalletSession::EndSession() {
    std::string frame;
    std::string dappId;
    {
        std::lock_guard lock(_mutex);
        // The state stays Connected until the socket reports that it has closed; only then does
        // the callback below move it to Ended.
        if (_state != State::Connected) return false;
        services::SessionUpdate end;
        end.chainId = _chainId;
        frame = _cipher->Seal(SessionMessages::Update(services::SecureRandom::RpcId(), end));
        dappId = _dappId;
    }
    Log::Info("Devworld wallet: ending the session.");
    _socket->Publish(dappId, std::move(frame));
    _socket->CloseAfterSending([weak = weak_from_this()] {
        if (const auto self = weak.lock()) self->MoveTo(State::Ended);
    });
    return true;
}

bool WalletSession::SwitchChain(int chainId) { return PublishUpdate(chainId, std::nullopt); }

bool WalletSession::SwitchAccount(const std::string& account) { return PublishUpdate(std::nullopt, account); }

bool WalletSession::PublishUpdate(std::optional<int> chainId, std::optional<std::string> account) {
    std::string frame;
    std::string dappId;
    {
        std::lock_guard lock(_mutex);
        if (_state != State::Connected) return false;
        // A value not given keeps its stored one, and the update carries both. After approval on
        // chain 1 with account A, SwitchChain(137) sends 137 with A, and a following
        // SwitchAccount(B) sends 137 with B.
        if (chainId) _chainId = *chainId;
        if (account) _account = std::move(*account);
        services::SessionUpdate update{true, _chainId, std::nullopt, std::vector<std::string>{_account}};
        frame = _cipher->Seal(SessionMessages::Update(services::SecureRandom::RpcId(), update));
        dappId = _dappId;
    }
    _socket->Publish(dappId, std::move(frame));
    return true;
}

void WalletSession::OnMessage(const services::SocketMessage& message) {
    services::OpenedPayload opened;
    {
        // The cipher is shared with the methods that seal frames on other threads, so opening
        // takes the lock too.
        std::lock_guard lock(_mutex);
        opened = _cipher->Open(message.payload);
    }
    if (!opened.plaintext) {
        Log::Warning("Devworld wallet: dropped a message from the bridge: " + opened.failure + ".");
        return;
    }
    const auto rpc = SessionMessages::ParseRpc(*opened.plaintext);
    if (!rpc) return;

    if (message.topic == _handshakeTopic) {
        const auto request = SessionMessages::ParseRequest(*rpc);
        if (!request) return;
        {
            std::lock_guard lock(_mutex);
            // A request delivered twice is decided once.
            if (_state != State::Joining) return;
            // Deciding is set before Decide is called, so an answer given from inside that call
            // passes the state check in OnAnswer.
            _state = State::Deciding;
            _dappId = request->peerId;
            _requestId = request->id;
            _dappMeta = request->peerMeta;
        }
        StateChanged.Raise(State::Deciding);
        _decision->Decide(*request, [weak = weak_from_this()](const WalletAnswer& answer) {
            if (const auto self = weak.lock()) self->OnAnswer(answer);
        });
        return;
    }
    if (rpc->kind == services::RpcMessage::Kind::Request && rpc->method == SessionMessages::SessionUpdateMethod) {
        const auto update = SessionMessages::ParseUpdate(rpc->body);
        // Only an update with approved set to false ends the session; other updates from the dApp
        // change nothing here.
        if (update && !update->approved && CurrentState() == State::Connected) {
            Log::Info("Devworld wallet: the dApp ended the session.");
            _socket->Close();
            MoveTo(State::Ended);
        }
    }
}

void WalletSession::OnAnswer(const WalletAnswer& answer) {
    std::string frame;
    std::string dappId;
    {
        std::lock_guard lock(_mutex);
        // An answer that comes once the state has left Deciding is dropped.
        if (_state != State::Deciding) return;
        if (answer.approve) {
            _account = answer.account;
            _chainId = answer.chainId;
            const services::SessionApproval approval{true, answer.chainId, 0, {answer.account}, _ownId, _walletMeta};
            frame = _cipher->Seal(SessionMessages::Approval(_requestId, approval));
        } else {
            frame = _cipher->Seal(SessionMessages::Rejection(_requestId));
        }
        // The reply goes to the peer id taken from the request, not to the handshake topic.
        dappId = _dappId;
    }
    Log::Info(answer.approve ? "Devworld wallet: approving on chain " + std::to_string(answer.chainId) + "."
                             : std::string("Devworld wallet: rejecting the session."));
    _socket->Publish(dappId, std::move(frame));
    // An approval counts as connected as soon as its frame is handed to the socket. A rejection
    // becomes Rejected only in the closing callback, so the frame can go out first.
    if (answer.approve) {
        MoveTo(State::Connected);
        return;
    }
    _socket->CloseAfterSending([weak = weak_from_this()] {
        if (const auto self = weak.lock()) self->MoveTo(State::Rejected);
    });
}

void WalletSession::MoveTo(State state) {
    {
        std::lock_guard lock(_mutex);
        // Moving to the current state raises nothing, so listeners hear of a change once.
        if (_state == state) return;
        _state = state;
    }
    StateChanged.Raise(state);
}

}  // namespace devworld
