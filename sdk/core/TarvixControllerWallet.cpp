// The wallet connection of the SDK root: the WalletConnect client's life, the session handlers,
// the saved wallet, the chain check and the return from the wallet app.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/WeakRef.h"
#include "sdk/core/Extensions.h"
#include "sdk/core/MainThreadDispatcher.h"
#include "sdk/core/TKLogger.h"
#include "sdk/core/TarvixController.h"
#include "sdk/wallet/TarvixCallsController.h"
#include "sdk/wallet/TarvixDataController.h"
#include "sdk/wallet/TarvixWalletCheckController.h"
#include "sdk/wallet/views/TarvixViewController.h"
#include "services/walletconnect/WalletConnect.h"
#include "services/walletconnect/WalletConnectSession.h"

namespace Tarvix {

namespace {

// HandleWalletResume passes both values to Extensions::StartTimeOut: how many times to look for
// the wallet's answer, and the delay in milliseconds.
constexpr int kWalletAnswerChecks = 2;
constexpr int kWalletAnswerCheckDelayMs = 1000;

// These flags belong to the process, not to a controller object, and only this file can write
// them. isConnected speaks of the wallet and isSocketConnected of the client, so a wallet restored
// from saved data can be connected while no client is prepared.
bool isConnected = false;
bool isSocketConnected = false;
bool anySupportedWalletInstalled = false;
// Also the latch that keeps WalletServiceUnreachable to one raise per outage: OnBridgeWaitOver
// sets it and OnWalletPrepared clears it.
bool walletServiceUnreachable = false;

const char* TrueOrFalse(bool value) { return value ? "True" : "False"; }

// The wallet address; a wallet that shares no account leaves it empty.
std::string FirstAccount(const std::vector<std::string>& accounts) {
    return accounts.empty() ? std::string() : accounts.front();
}

}  // namespace

bool TarvixController::IsConnected() { return isConnected; }

bool TarvixController::IsSocketConnected() { return isSocketConnected; }

bool TarvixController::AnySupportedWalletInstalled() { return anySupportedWalletInstalled; }

bool TarvixController::IsWalletServiceUnreachable() { return walletServiceUnreachable; }

// The flag changes at once, the event follows from the dispatcher. The choice of event is fixed by
// the argument here, but the address and chain id are read when it is raised, so callers store
// both before calling.
void TarvixController::Connected(bool isConnectedToPolygon) {
    isConnected = true;
    MainThreadDispatcher::AddMainThreadCallback(
        [isConnectedToPolygon] {
            const WalletData& walletData = GetWalletData();
            if (isConnectedToPolygon) {
                WalletConnectedToPolygon.Raise(walletData.WalletAddress);
            } else {
                WalletConnectedToNotPolygon.Raise(walletData.WalletAddress, walletData.ConnectedChainId);
            }
        },
        0.0f, false);
}

// The stored address and chain id are not reset here; they stay until the next connection
// overwrites them.
void TarvixController::Disconnected() {
    isConnected = false;
    ClearSelectedNftData();
    // The address that was connected, also when another one is set before the event goes out.
    MainThreadDispatcher::AddMainThreadCallback(
        [walletAddress = GetWalletData().WalletAddress] { WalletDisconnected.Raise(walletAddress); }, 0.0f, false);
}

void TarvixController::SetConnectedWalletAddress(std::string walletAddress) {
    GetWalletData().WalletAddress = std::move(walletAddress);
}

void TarvixController::SetConnectedChainId(std::int32_t chainId) { GetWalletData().ConnectedChainId = chainId; }

// Compares the stored chain id alone, which outlives a disconnect, so it does not tell whether a
// wallet is connected.
bool TarvixController::IsConnectedToPolygon() { return GetWalletData().ConnectedChainId == POLYGON_CHAIN_ID; }

// Every replacement of the client goes through here: the old one is torn down, the template is
// copied, the copy gets its own generation, and then its session handlers and bridge wait are set
// up. Without a template the old client is still removed and none takes its place.
void TarvixController::HandleWalletConnectInit() {
    // A trip to the wallet belonged to the old client's link; left set, the next resume would wait
    // for an answer to it.
    _wentToWallet = false;
    TearDownWalletConnect();
    if (_walletConnect == nullptr) {
        TKLogger::LogError("The SDK resource has no WalletConnect template; no wallet can connect");
        return;
    }
    engine::GameObject* clientObject =
        engine::Object::Instantiate(*_walletConnect->GetGameObject(), GetGameObject()->GetTransform());
    clientObject->SetActive(true);
    _walletConnectInstance = clientObject->GetComponent<services::WalletConnect>();
    // Counted before the handlers and the wait are set up, because both capture this number. The
    // first client gets 1 while _preparedGeneration starts at 0, so a new client never looks
    // prepared already.
    ++_walletConnectGeneration;
    // On failure the client stays in place without session handlers or a bridge wait, until the
    // next call tears it down. Session() is dereferenced only after success.
    if (!_walletConnectInstance->Initialize()) {
        return;
    }
    AttachSessionHandlers(*_walletConnectInstance->Session());
    const std::uint64_t generation = _walletConnectGeneration;
    // The wait can outlast the controller, so the callback holds a weak reference and does nothing
    // once the object is gone.
    const engine::WeakRef<TarvixController> self(this);
    MainThreadDispatcher::AddMainThreadCallback(
        [self, generation] {
            if (TarvixController* controller = self.Get()) {
                controller->OnBridgeWaitOver(generation);
            }
        },
        BridgeWaitSeconds, false);
}

// Each client starts its own wait, and a wait is not cancelled when its client is replaced. If
// client 3 gives way to client 4 after two seconds, the wait of 3 still ends, finds generation 4
// and returns, so client 4 keeps its full five seconds.
void TarvixController::OnBridgeWaitOver(std::uint64_t generation) {
    // A signal on its way to the main thread counts as prepared too.
    if (generation != _walletConnectGeneration || _walletConnectInstance == nullptr ||
        _preparedGeneration == generation || _walletConnectInstance->IsPrepared()) {
        return;
    }
    // Said once until a client is prepared again; the retries go on quietly.
    if (!walletServiceUnreachable) {
        TKLogger::LogWarning("The wallet service is unreachable; trying again every " +
                             std::to_string(static_cast<int>(BridgeWaitSeconds)) + " seconds with a fresh client");
        // Set before the event, so that a subscriber asking IsWalletServiceUnreachable gets true.
        walletServiceUnreachable = true;
        WalletServiceUnreachable.Raise();
    }
    // The fresh client starts a wait of its own, which is what keeps the retries going until one
    // is prepared.
    HandleWalletConnectInit();
}

// With no live client this does nothing, so the first start raises no SocketDisconnected.
void TarvixController::TearDownWalletConnect() {
    if (_walletConnectInstance == nullptr) {
        return;
    }
    // The handlers go before the client they are attached to, so its destruction cannot call them.
    // Clearing the pointer afterwards makes RunForClient and OnWalletPrepared drop whatever is
    // already queued.
    _sessionSubscriptions.Clear();
    engine::Object::DestroyImmediate(_walletConnectInstance->GetGameObject());
    _walletConnectInstance = nullptr;
    TKLogger::Log("Socket Disconnected");
    // The flag falls together with the event, not at the teardown: until this callback runs,
    // IsSocketConnected keeps its old value.
    MainThreadDispatcher::AddMainThreadCallback(
        [] {
            isSocketConnected = false;
            SocketDisconnected.Raise();
        },
        0.0f, false);
}

void TarvixController::AttachSessionHandlers(services::WalletConnectSession& session) {
    const std::uint64_t generation = _walletConnectGeneration;
    const engine::WeakRef<TarvixController> self(this);
    // The session raises these on its socket thread; only the hand-over to the main thread runs there.
    auto handOver = [self, generation](void (TarvixController::*handler)()) {
        // Takes and ignores whatever arguments an event passes, so one wrapper fits all three; the
        // handlers read the session's state themselves on the main thread.
        return [self, generation, handler](auto&&...) {
            MainThreadDispatcher::AddMainThreadCallback(
                [self, generation, handler] {
                    if (TarvixController* controller = self.Get()) {
                        controller->RunForClient(generation, handler);
                    }
                },
                0.0f, false);
        };
    };
    _sessionSubscriptions.Subscribe(session.Connected, handOver(&TarvixController::OnSessionConnect));
    _sessionSubscriptions.Subscribe(session.Updated, handOver(&TarvixController::OnSessionUpdate));
    _sessionSubscriptions.Subscribe(session.Disconnected, handOver(&TarvixController::OnSessionDisconnect));
}

// Example: client 2 raises Disconnected, but client 3 is live by the time the callback runs; 2 is
// not 3, so the event is dropped instead of tearing down client 3. The null test covers a client
// removed without a successor, whose generation is still current, and lets the session handlers
// use _walletConnectInstance unchecked.
void TarvixController::RunForClient(std::uint64_t generation, void (TarvixController::*handler)()) {
    if (generation == _walletConnectGeneration && _walletConnectInstance != nullptr) {
        (this->*handler)();
    }
}

// Needs a selection object in place already, since the saved NFT is written into it through the
// pointer. The start-up clears the selection first, which provides one.
void TarvixController::HandleSavedWalletData() {
    if (!TarvixDataController::HasWalletAddress()) {
        return;
    }
    WalletData& walletData = GetWalletData();
    walletData.WalletAddress = TarvixDataController::GetWalletAddress();
    if (TarvixDataController::HasSelectedNft()) {
        NftData& selected = *walletData.SelectedNftData();
        selected.NftId = TarvixDataController::GetSelectedNftId();
        selected.OwnerAddress = TarvixDataController::GetOwnerAddress();
        TKLogger::Log("WalletData", "Saved Nft Id:" + selected.NftId);
        TKLogger::Log("WalletData", "Saved Owner Address:" + selected.OwnerAddress);
    }
    // Tells DisconnectWallet that no session stands behind this connection.
    _connectedFromSavedData = true;
    // The chain is not among the values TarvixDataController stores, so a restored wallet is taken
    // to be on Polygon.
    SetConnectedChainId(POLYGON_CHAIN_ID);
    Connected(true);
}

void TarvixController::OnWalletPrepared() {
    // The signal names no client: only the live one counts, once, and a replaced client's late
    // signal is ignored.
    if (_walletConnectInstance == nullptr || !_walletConnectInstance->IsPrepared() ||
        _preparedGeneration == _walletConnectGeneration) {
        return;
    }
    _preparedGeneration = _walletConnectGeneration;
    walletServiceUnreachable = false;
    TKLogger::Log([this] {
        return std::string("Wallet Prepared, auto connect after reset:") + TrueOrFalse(_autoConnectAfterReset);
    });
    if (_autoConnectAfterReset) {
        // Cleared before the call, because OpenDeepLink sets it again when it finds the wallet
        // connected; clearing it afterwards would lose that request.
        _autoConnectAfterReset = false;
        OpenDeepLink();
    }
    isSocketConnected = true;
    WalletPrepared.Raise();
}

void TarvixController::OpenDeepLink() {
    TKLogger::Log([] { return std::string("IsConnected:") + TrueOrFalse(isConnected); });
    // With a live session the reconnect runs through several methods: DisconnectWallet ends the
    // session, OnSessionDisconnect marks the wallet disconnected and makes a new client, and
    // OnWalletPrepared sees the flag and calls this method again, now with isConnected false.
    if (isConnected) {
        _autoConnectAfterReset = true;
        DisconnectWallet();
        return;
    }
    // HandleWalletResume reads both: the first marks the next return as one from the wallet, the
    // second starts false so that an answer to an earlier link is not taken for this one.
    _wentToWallet = true;
    _walletResponseReceived = false;
    if (_walletConnectInstance == nullptr || !_walletConnectInstance->OpenDeepLink()) {
        TKLogger::LogError("The connection link could not be opened");
    }
}

void TarvixController::DisconnectWallet() {
    TKLogger::Log([this] { return std::string("_connectedFromSavedData:") + TrueOrFalse(_connectedFromSavedData); });
    // A live session is only told to end here; isConnected changes in OnSessionDisconnect, when
    // the session reports it. A connection from saved data has no session to report anything, so
    // Disconnected is called directly below.
    if (!_connectedFromSavedData) {
        if (_walletConnectInstance != nullptr) {
            _walletConnectInstance->Disconnect();
        }
        return;
    }
    Disconnected();
    _connectedFromSavedData = false;
}

void TarvixController::ResetWalletConnection() { HandleWalletConnectInit(); }

void TarvixController::OnSessionConnect() {
    _walletResponseReceived = true;
    TKLogger::LogMilestone("Session Connected Event Received");
    const services::WalletConnectSession& session = *_walletConnectInstance->Session();
    const std::vector<std::string> accounts = session.Accounts();
    const std::string account = FirstAccount(accounts);
    // Both URIs carry the session key, which never reaches a log line.
    TKLogger::Log([&] {
        const std::optional<services::PeerMeta> walletMetadata = session.WalletMetadata();
        std::string line = "sender:" + _walletConnectInstance->GetGameObject()->Name() + ":";
        line += "walletConnectSession.Accounts.Length:" + std::to_string(accounts.size()) + ":";
        line += "walletConnectSession.Accounts[0]:" + account + ":";
        line += "walletConnectSession.ChainId" + std::to_string(session.ChainId()) + ":";
        line += "walletConnectSession.NetworkId:" + std::to_string(session.NetworkId()) + ":";
        line += "walletConnectSession.URI:" + session.RedactedURI();
        line += ":walletConnectSession.WalletMetadata.URL:" + (walletMetadata ? walletMetadata->url : std::string());
        line += "_walletConnectInstance.Session.URI:" + _walletConnectInstance->Session()->RedactedURI();
        return line;
    });
    // Address and chain go in before Connected, whose event reads them later. Chain 137 leads to
    // WalletConnectedToPolygon with the address, chain 1 to WalletConnectedToNotPolygon with the
    // address and 1.
    SetConnectedWalletAddress(account);
    SetConnectedChainId(session.ChainId());
    Connected(IsConnectedToPolygon());
}

// Example with account A on chain 137 stored: an update with A and 137 changes nothing; A and 1
// stores the chain and raises the event for another chain, without a disconnect; B and 137 queues
// WalletDisconnected for A and then WalletConnectedToPolygon for B.
void TarvixController::OnSessionUpdate() {
    const services::WalletConnectSession& session = *_walletConnectInstance->Session();
    const std::string account = FirstAccount(session.Accounts());
    const std::int32_t chainId = session.ChainId();
    const WalletData& walletData = GetWalletData();
    TKLogger::Log([&] { return "Session Updated, chain id:" + std::to_string(chainId); });
    // Wallets repeat their state in updates; only a change is news to the SDK.
    if (account == walletData.WalletAddress && chainId == walletData.ConnectedChainId) {
        return;
    }
    if (account != walletData.WalletAddress) {
        // Another account is another wallet: the old one is disconnected, with its selection, and
        // the new one connects afresh.
        TKLogger::Log("Session Updated, the wallet shares another account");
        // Has to come before the new address is stored, because Disconnected captures the stored
        // one for its event.
        Disconnected();
    }
    SetConnectedWalletAddress(account);
    SetConnectedChainId(chainId);
    Connected(IsConnectedToPolygon());
}

// Counts as an answer from the wallet too, so a wait begun in HandleWalletResume does not replace
// the client a second time.
void TarvixController::OnSessionDisconnect() {
    _walletResponseReceived = true;
    TKLogger::Log("Disconnected");
    Disconnected();
    HandleWalletConnectInit();
}

void TarvixController::OnAnySupportedWalletInstalled(bool installed) {
    // Stored before the error goes out, so a subscriber of Error already reads the new result.
    anySupportedWalletInstalled = installed;
    if (!installed) {
        TKLogger::Log("Invoking No Wallet Error");
        Error.Raise(ErrorReason::NoWallet);
    }
}

void TarvixController::OnError() { Error.Raise(ErrorReason::Other); }

void TarvixController::OnNftSelected(const std::shared_ptr<NftData>& nftData) {
    // Stored first, so subscribers of NftSelected find the same NFT in GetWalletData.
    GetWalletData().SetSelectedNftData(nftData);
    NftSelected.Raise(nftData);
}

// Coming back from the wallet app gives the wallet time to answer before the client is replaced.
// Any other return replaces it at once while disconnected, and leaves it alone while connected.
void TarvixController::HandleWalletResume() {
    if (_wentToWallet) {
        _wentToWallet = false;
        const engine::WeakRef<TarvixController> self(this);
        // The first function says whether waiting can stop, which is also so when the controller
        // is gone. The second looks at the answer again before resetting, so a client whose wallet
        // has answered is kept.
        Extensions::StartTimeOut(
            kWalletAnswerChecks, kWalletAnswerCheckDelayMs,
            [self] {
                const TarvixController* controller = self.Get();
                return controller == nullptr || controller->_walletResponseReceived;
            },
            [self] {
                TarvixController* controller = self.Get();
                if (controller != nullptr && !controller->_walletResponseReceived) {
                    controller->ResetWalletConnection();
                }
            });
    } else if (!isConnected) {
        HandleWalletConnectInit();
    }
}

void TarvixController::SubscribeToWalletEvents() {
    const engine::WeakRef<TarvixController> self(this);
    // The prepared signal comes on the client's socket thread.
    _eventSubscriptions.Subscribe(services::WalletConnect::Prepared, [self] {
        MainThreadDispatcher::AddMainThreadCallback(
            [self] {
                if (TarvixController* controller = self.Get()) {
                    controller->OnWalletPrepared();
                }
            },
            0.0f, false);
    });
    // This handler and those below capture the bare pointer, so _eventSubscriptions must be
    // cleared before the controller is gone.
    _eventSubscriptions.Subscribe(TarvixWalletCheckController::AnySupportedWalletInstalled,
                                  [this](bool installed) { OnAnySupportedWalletInstalled(installed); });
    _eventSubscriptions.Subscribe(TarvixDataController::SelectedNftGone, [this] { DisconnectWallet(); });
    _eventSubscriptions.Subscribe(TarvixCallsController::Error, [this] { OnError(); });
    _eventSubscriptions.Subscribe(TarvixViewController::ConnectClicked, [this] { OpenDeepLink(); });
    _eventSubscriptions.Subscribe(TarvixViewController::DisconnectClicked, [this] { DisconnectWallet(); });
}

}  // namespace Tarvix
