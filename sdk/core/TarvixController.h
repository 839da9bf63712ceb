#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ComponentOf.h"
#include "engine/core/Event.h"
#include "engine/core/Subscriptions.h"
#include "sdk/core/ErrorReason.h"
#include "sdk/core/IController.h"
#include "sdk/core/IKelvoController.h"
#include "sdk/core/IMono.h"
#include "sdk/core/NftData.h"
#include "sdk/core/WalletData.h"

namespace services {
class WalletConnect;
class WalletConnectSession;
}  // namespace services

namespace Tarvix {

// The SDK's root, on a persistent object made from the resource "Tarvix/TarvixController".
// It waits for the first platform login, then brings the SDK up: the selection is cleared, a
// WalletConnect client is made from the resource's template, the controllers registered for
// IController are created (the view controller of the resource last), a saved wallet is restored,
// the controllers are initialised in registration order, the SDK counts as initialised and
// Initialized is raised. A controller that fails to start, or a subscriber of Initialized that
// fails, is logged once and the start-up goes on; it is never run again. Afterwards it forwards
// pause, resume and quit to the IMono listeners, and tears the SDK down when its object is
// destroyed.
//
// It also carries the wallet connection: one live WalletConnect client at a time, rebuilt after
// every session that ended and on every return to the foreground while disconnected. A wallet
// address saved by an earlier run counts as connected without a live session. A session update
// counts only when it changes something: another chain raises the connected event for it, another
// account disconnects the old one and connects afresh. A client that reaches no bridge in
// BridgeWaitSeconds is replaced, and WalletServiceUnreachable is raised once. The client's
// events arrive on its socket thread and are handled on the main thread; the wallet events are
// raised from the main-thread dispatcher. Main thread, apart from the events, which any thread
// may subscribe to.
class TarvixController : public engine::ComponentOf<TarvixController>, public IKelvoController, public IController {
public:
    static constexpr std::string_view ResourcePath = "Tarvix/TarvixController";
    static constexpr std::int32_t POLYGON_CHAIN_ID = 137;
    // How long a fresh WalletConnect client may take to reach its bridge before the player is told
    // and the SDK tries again, in unscaled seconds.
    static constexpr float BridgeWaitSeconds = 5.0f;

    TarvixController() = default;
    // A copy keeps the resource's references only; it has created nothing yet.
    TarvixController(const TarvixController& other);

    // Before the first scene: makes the SDK's persistent object once.
    static void Initialize();
    // The live root, null before Initialize and after its object was destroyed.
    static TarvixController* Instance();

    // The start-up finished and Dispose has not run since.
    static bool IsSdkInitialized();
    bool IsInitialized() const override { return IsSdkInitialized(); }
    // Runs the action now when the SDK is ready, otherwise once when it becomes ready.
    static void SubscribeToInit(std::function<void()> action);

    static engine::Event<> Initialized;
    static engine::Event<> WalletPrepared;
    static engine::Event<> SocketDisconnected;
    // A fresh client found no bridge within BridgeWaitSeconds; the SDK tries again with another.
    static engine::Event<> WalletServiceUnreachable;
    static engine::Event<const std::string&> WalletConnectedToPolygon;
    static engine::Event<const std::string&, std::int32_t> WalletConnectedToNotPolygon;
    static engine::Event<const std::string&> WalletDisconnected;
    static engine::Event<ErrorReason> Error;
    static engine::Event<const std::shared_ptr<NftData>&> NftSelected;

    // The connected wallet, one for the process.
    static Tarvix::WalletData& GetWalletData();
    // A fresh selection with empty NftId and OwnerAddress.
    static void ClearSelectedNftData();

    // A wallet counts as connected, live or from saved data, on any chain.
    static bool IsConnected();
    // The live client is prepared: its connection link can be opened.
    static bool IsSocketConnected();
    // The result of the last installed-wallet check.
    static bool AnySupportedWalletInstalled();
    // The last client found no bridge and no client has been prepared since.
    static bool IsWalletServiceUnreachable();
    // Marks the wallet connected and raises, on the next frame, the connected event for
    // Polygon or for another chain, with the address and chain id as they are then.
    static void Connected(bool isConnectedToPolygon);
    // Marks the wallet disconnected, clears the selection and raises, on the next frame,
    // WalletDisconnected with the address that was connected.
    static void Disconnected();
    static void SetConnectedWalletAddress(std::string walletAddress);
    static void SetConnectedChainId(std::int32_t chainId);
    static bool IsConnectedToPolygon();

    // The connect tap: opens the live client's connection link. While connected it disconnects
    // first, and the link opens by itself once the next client is prepared.
    void OpenDeepLink();
    // The disconnect tap: ends the live session, or forgets a connection from saved data.
    void DisconnectWallet();
    // Replaces the live client by a fresh one.
    void ResetWalletConnection();
    // The player picked an NFT in the gallery.
    void OnNftSelected(const std::shared_ptr<NftData>& nftData);

    // On every platform login; brings the SDK up the first time.
    void Init() override;
    void Dispose() override;
    // The remote switch: when the SDK is not to be active, the session is ended as at quit and
    // the SDK's object destroyed, which disposes the SDK for the rest of the process.
    void OnRemoteValuesActivated(bool isTarvixActive);

    // The view controller the resource carries; it joins the controllers last.
    void SetViewController(engine::Component* viewController) { _tarvixViewController = viewController; }
    // The resource's WalletConnect template; each live client is a copy of it.
    void SetWalletConnect(services::WalletConnect* walletConnect) { _walletConnect = walletConnect; }
    void RemapReferences(const engine::CloneMap& copies) override;

protected:
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool pauseStatus) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    void SubscribeToEvents();
    void UnsubscribeFromEvents();
    void CreateDependencies();
    void InitializeControllers();
    void DisposeControllers();
    void HandleDebugKeys();

    void SubscribeToWalletEvents();
    void HandleWalletConnectInit();
    void TearDownWalletConnect();
    void AttachSessionHandlers(services::WalletConnectSession& session);
    // Runs the handler when the client of this generation is still the live one.
    void RunForClient(std::uint64_t generation, void (TarvixController::*handler)());
    void HandleSavedWalletData();
    void OnWalletPrepared();
    // The client of this generation had its time to reach the bridge.
    void OnBridgeWaitOver(std::uint64_t generation);
    void OnSessionConnect();
    void OnSessionUpdate();
    void OnSessionDisconnect();
    void OnAnySupportedWalletInstalled(bool installed);
    void OnError();
    // The wallet's part of the return to the foreground.
    void HandleWalletResume();

    engine::Component* _tarvixViewController = nullptr;
    services::WalletConnect* _walletConnect = nullptr;
    services::WalletConnect* _walletConnectInstance = nullptr;
    // Counts the clients made, so that a late event of a client that was replaced is ignored.
    std::uint64_t _walletConnectGeneration = 0;
    // The generation whose prepared signal was handled; each client's counts once.
    std::uint64_t _preparedGeneration = 0;
    bool _autoConnectAfterReset = false;
    bool _connectedFromSavedData = false;
    bool _wentToWallet = false;
    bool _walletResponseReceived = false;
    // The handlers on the live client's session.
    engine::Subscriptions _sessionSubscriptions;
    IController* _viewController = nullptr;
    // The created controllers; _controllers lists them in initialisation order, with the view controller.
    std::vector<std::unique_ptr<IController>> _createdControllers;
    std::vector<IController*> _controllers;
    std::vector<std::unique_ptr<IMono>> _monos;
    // The handlers attached by SubscribeToEvents.
    engine::Subscriptions _eventSubscriptions;
};

}  // namespace Tarvix
