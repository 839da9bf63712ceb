/*
 * Runs the dApp side of a session as a small state machine: Waiting, Connected, Disconnecting,
 * Ended. Start publishes the sealed request, and whatever the bridge delivers goes through
 * OnMessage, which decrypts it and hands it to OnAnswer or OnUpdate. One mutex guards the state,
 * the cipher and the wallet's data, because the socket thread and callers share them. It is not
 * recursive, so socket calls, events and the first-open callback happen after it is released. End
 * decides which of several competing endings counts, and Close ends the session silently.
 */
#include "services/walletconnect/WalletConnectSession.h"

#include "services/walletconnect/BridgeSocket.h"
#include "services/walletconnect/ConnectionUri.h"
#include "services/evm/Hex.h"
#include "services/walletconnect/PayloadCipher.h"
#include "services/walletconnect/SecureErase.h"
#include "services/walletconnect/SecureRandom.h"
#include "services/walletconnect/SessionMessages.h"

#include "engine/platform/Log.h"

#include <openssl/crypto.h>

namespace services {

using engine::Log;

WalletConnectSession::WalletConnectSession(const WalletConnectOptions& options)
    : _clientId(SecureRandom::Uuid()), _handshakeTopic(SecureRandom::Uuid()), _handshakeId(SecureRandom::RpcId()) {
    // The key ends up in two lasting places, the cipher and the URI text. The raw bytes and their
    // hex form are wiped here once both are built, so the order matters.
    auto key = SecureRandom::Bytes(PayloadCipher::KeySize);
    _cipher = std::make_unique<PayloadCipher>(key);
    ConnectionUri uri{_handshakeTopic, "1", options.bridgeUrl, Hex::Encode(key)};
    _uri = uri.ToString();
    OPENSSL_cleanse(key.data(), key.size());
    SecureErase(uri.keyHex);
}

std::shared_ptr<WalletConnectSession> WalletConnectSession::Start(const WalletConnectOptions& options,
                                                                  std::function<void()> onFirstOpen) {
    // The constructor is private, which rules out make_shared. A shared_ptr must own the session
    // before weak references to it can be taken.
    std::shared_ptr<WalletConnectSession> session(new WalletConnectSession(options));
    // Stored before the socket exists, so that its open callback cannot find this empty.
    session->_onFirstOpen = std::move(onFirstOpen);
    const std::weak_ptr<WalletConnectSession> weak = session;
    BridgeSocketOptions socketOptions;
    socketOptions.bridgeUrl = options.bridgeUrl;
    socketOptions.caFile = options.caFile;
    socketOptions.clock = options.clock;
    socketOptions.reconnectDelay = options.reconnectDelay;
    socketOptions.resolve = options.resolve;
    // The session owns the socket, so the callbacks hold only a weak reference: a strong one could
    // keep both alive for good. A callback that arrives after the session is gone does nothing.
    const auto socket = std::make_shared<BridgeSocket>(
        socketOptions,
        [weak](const SocketMessage& message) {
            if (const auto self = weak.lock()) self->OnMessage(message);
        },
        [weak] {
            if (const auto self = weak.lock()) self->OnSocketOpen();
        });
    std::string request;
    std::string clientId;
    std::string handshakeTopic;
    {
        std::lock_guard lock(session->_mutex);
        session->_socket = socket;
        clientId = session->_clientId;
        handshakeTopic = session->_handshakeTopic;
        const SessionRequest message{session->_handshakeId, session->_clientId, options.clientMeta, options.chainId};
        request = session->_cipher->Seal(SessionMessages::Request(message));
    }
    // The wallet answers on the client id, so that topic is subscribed before the request that
    // invites the answer goes out.
    socket->Subscribe(clientId);
    socket->Publish(handshakeTopic, std::move(request));
    Log::Info("WalletConnect: waiting for a wallet on " + session->RedactedURI());
    return session;
}

WalletConnectSession::~WalletConnectSession() { Close(); }

WalletConnectSession::State WalletConnectSession::CurrentState() const {
    std::lock_guard lock(_mutex);
    return _state;
}

bool WalletConnectSession::IsConnected() const { return CurrentState() == State::Connected; }

std::vector<std::string> WalletConnectSession::Accounts() const {
    std::lock_guard lock(_mutex);
    return _accounts;
}

int WalletConnectSession::ChainId() const {
    std::lock_guard lock(_mutex);
    return _chainId;
}

int WalletConnectSession::NetworkId() const {
    std::lock_guard lock(_mutex);
    return _networkId;
}

std::string WalletConnectSession::URI() const {
    std::lock_guard lock(_mutex);
    return _uri;
}

std::string WalletConnectSession::RedactedURI() const {
    std::lock_guard lock(_mutex);
    return ConnectionUri::Redacted(_uri);
}

std::optional<PeerMeta> WalletConnectSession::WalletMetadata() const {
    std::lock_guard lock(_mutex);
    return _walletMeta;
}

std::string WalletConnectSession::ClientId() const {
    std::lock_guard lock(_mutex);
    return _clientId;
}

// Leaving Connected under the lock makes a second call return false, and an update that arrives
// while the farewell is being written is ignored. The message is sealed in the same locked step
// because ending the session destroys the cipher.
bool WalletConnectSession::Disconnect() {
    std::string peerId;
    std::string endOfSession;
    {
        std::lock_guard lock(_mutex);
        if (_state != State::Connected) return false;
        _state = State::Disconnecting;
        peerId = _peerId;
        endOfSession = _cipher->Seal(SessionMessages::EndOfSession(SecureRandom::RpcId()));
    }
    const auto socket = Socket();
    if (!socket) return false;
    Log::Info("WalletConnect: ending the session.");
    socket->Publish(peerId, std::move(endOfSession));
    socket->CloseAfterSending([weak = weak_from_this()] {
        const auto self = weak.lock();
        // End returns false if Close came first, in which case no event is raised.
        if (self && self->End()) self->Disconnected.Raise(*self, SessionEnd::EndedByUs);
    });
    return true;
}

// Setting Ended here makes any later End return false, which is what keeps this path free of
// events. Repeated calls are harmless, since the socket has already been moved out.
void WalletConnectSession::Close() {
    std::shared_ptr<BridgeSocket> socket;
    {
        std::lock_guard lock(_mutex);
        _state = State::Ended;
        _cipher.reset();
        SecureErase(_uri);
        socket = std::move(_socket);
    }
    if (socket) socket->Close();
}

// Returns a shared copy so that the caller can use the socket without the lock while another
// thread ends the session; null once it has ended.
std::shared_ptr<BridgeSocket> WalletConnectSession::Socket() const {
    std::lock_guard lock(_mutex);
    return _socket;
}

// The check and the change of state share one lock, so of several threads ending the session only
// one gets true and may raise Disconnected. Accounts, chain, network and wallet metadata are kept,
// so listeners can still read them.
bool WalletConnectSession::End() {
    std::shared_ptr<BridgeSocket> socket;
    {
        std::lock_guard lock(_mutex);
        if (_state == State::Ended) return false;
        _state = State::Ended;
        _cipher.reset();
        SecureErase(_uri);
        _peerId.clear();
        _handshakeTopic.clear();
        _handshakeId = 0;
        socket = std::move(_socket);
    }
    // Closed outside the lock, because the socket's callbacks take the same mutex.
    if (socket) socket->Close();
    return true;
}

void WalletConnectSession::OnSocketOpen() {
    std::function<void()> first;
    {
        std::lock_guard lock(_mutex);
        // Later opens, such as after a reconnect, stop here, so the callback runs once.
        if (_opened) return;
        _opened = true;
        // Moving the callback out also releases what it captured once it has run.
        first = std::move(_onFirstOpen);
    }
    if (first) first();
}

void WalletConnectSession::OnMessage(const SocketMessage& message) {
    OpenedPayload opened;
    {
        std::lock_guard lock(_mutex);
        // The cipher is null once the session has ended, so messages that arrive late are dropped
        // here. It is used under the lock because another thread may reset it at any moment.
        if (message.topic != _clientId || !_cipher) return;
        opened = _cipher->Open(message.payload);
    }
    if (!opened.plaintext) {
        Log::Warning("WalletConnect: dropped a message from the bridge: " + opened.failure + ".");
        return;
    }
    const auto rpc = SessionMessages::ParseRpc(*opened.plaintext);
    if (!rpc) {
        Log::Warning("WalletConnect: dropped a message that is not a JSON-RPC message.");
        return;
    }
    if (rpc->kind == RpcMessage::Kind::Request) {
        // Requests with other methods are ignored without a reply.
        if (rpc->method == SessionMessages::SessionUpdateMethod) OnUpdate(*rpc);
        return;
    }
    OnAnswer(*rpc);
}

// Handles approval, rejection and error responses to the session request. An error response leaves
// approval empty and so takes the same path as a result with approved false: the session ends as
// Rejected.
void WalletConnectSession::OnAnswer(const RpcMessage& answer) {
    std::optional<SessionApproval> approval;
    if (answer.kind == RpcMessage::Kind::Result) {
        approval = SessionMessages::ParseApproval(answer.body);
        // An unusable result leaves the session Waiting, so a usable answer can still follow.
        if (!approval) {
            Log::Error("WalletConnect: the wallet's answer is no usable approval (it needs approved, chainId, "
                       "accounts and peerId); ignored.");
            return;
        }
    }
    {
        std::lock_guard lock(_mutex);
        // Only the first answer to the session request counts; a repeated one changes nothing.
        if (_state != State::Waiting || answer.id != _handshakeId) return;
        if (approval && approval->approved) {
            // State and wallet data change under one lock, so a reader that sees Connected finds
            // the accounts and chain already set.
            _state = State::Connected;
            _peerId = approval->peerId;
            _accounts = approval->accounts;
            _chainId = approval->chainId;
            _networkId = approval->networkId;
            _walletMeta = approval->peerMeta;
        }
    }
    if (approval && approval->approved) {
        Log::Info("WalletConnect: the wallet approved the session on chain " + std::to_string(approval->chainId) + ".");
        Connected.Raise(*this);
        return;
    }
    Log::Info("WalletConnect: the wallet rejected the session.");
    if (End()) Disconnected.Raise(*this, SessionEnd::Rejected);
}

// Applies a wallet's update, or ends the session when approved is false. Only a connected session
// reacts, so an update that comes before the approval has no effect.
void WalletConnectSession::OnUpdate(const RpcMessage& message) {
    const auto update = SessionMessages::ParseUpdate(message.body);
    if (!update) {
        Log::Warning("WalletConnect: dropped a session update without a boolean approved.");
        return;
    }
    if (!update->approved) {
        if (CurrentState() != State::Connected) return;
        Log::Info("WalletConnect: the wallet ended the session.");
        // The state may have changed since the check above, so End has the last word on whether
        // the event is raised.
        if (End()) Disconnected.Raise(*this, SessionEnd::EndedByWallet);
        return;
    }
    {
        std::lock_guard lock(_mutex);
        if (_state != State::Connected) return;
        // Absent values, a chain id of 0 and an empty account list keep what is stored. For
        // example, on chain 1 an update with chainId 137, no networkId and accounts [] changes the
        // chain to 137 and nothing else.
        if (update->chainId && *update->chainId != 0) _chainId = *update->chainId;
        if (update->networkId) _networkId = *update->networkId;
        if (update->accounts && !update->accounts->empty()) _accounts = *update->accounts;
    }
    Log::Info("WalletConnect: the wallet updated the session; chain " + std::to_string(ChainId()) + ".");
    // Raised for every accepted update, even if the values are the same as before.
    Updated.Raise(*this);
}

}  // namespace services
