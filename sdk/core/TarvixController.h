#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ComponentOf.h"
#include "engine/core/Event.h"
#include "sdk/core/ErrorReason.h"
#include "sdk/core/IController.h"
#include "sdk/core/IKelvoController.h"
#include "sdk/core/IMono.h"
#include "sdk/core/NftData.h"
#include "sdk/core/WalletData.h"

namespace Tarvix {

// The SDK's root, on a persistent object made from the resource "Tarvix/TarvixController".
// It waits for the first platform login, then brings the SDK up: the selection is cleared, the
// controllers registered for IController are created and initialised in registration order (the
// view controller of the resource last), the SDK counts as initialised and Initialized is
// raised. Afterwards it forwards pause, resume and quit to the IMono listeners, and tears the SDK
// down when its object is destroyed. Main thread, apart from the events, which any thread may
// subscribe to.
class TarvixController : public engine::ComponentOf<TarvixController>, public IKelvoController, public IController {
public:
    static constexpr std::string_view ResourcePath = "Tarvix/TarvixController";
    static constexpr std::int32_t POLYGON_CHAIN_ID = 137;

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
    static engine::Event<const std::string&> WalletConnectedToPolygon;
    static engine::Event<const std::string&, std::int32_t> WalletConnectedToNotPolygon;
    static engine::Event<const std::string&> WalletDisconnected;
    static engine::Event<ErrorReason> Error;
    static engine::Event<const std::shared_ptr<NftData>&> NftSelected;

    // The connected wallet, one for the process.
    static Tarvix::WalletData& GetWalletData();
    // A fresh selection with empty NftId and OwnerAddress.
    static void ClearSelectedNftData();

    static bool IsConnected();
    // Marks the wallet connected and raises, on the next frame, the connected event for
    // Polygon or for another chain, with the address and chain id as they are then.
    static void Connected(bool isConnectedToPolygon);
    // Marks the wallet disconnected, clears the selection and raises, on the next frame,
    // WalletDisconnected with the address that was connected.
    static void Disconnected();

    // On every platform login; brings the SDK up the first time.
    void Init() override;
    void Dispose() override;
    // The remote switch: when the SDK is not to be active, the session is ended as at quit and
    // the SDK's object destroyed, which disposes the SDK for the rest of the process.
    void OnRemoteValuesActivated(bool isTarvixActive);

    // The view controller the resource carries; it joins the controllers last.
    void SetViewController(engine::Component* viewController) { _tarvixViewController = viewController; }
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

    engine::Component* _tarvixViewController = nullptr;
    IController* _viewController = nullptr;
    // The created controllers; _controllers lists them in initialisation order, with the view controller.
    std::vector<std::unique_ptr<IController>> _createdControllers;
    std::vector<IController*> _controllers;
    std::vector<std::unique_ptr<IMono>> _monos;
    engine::EventHandle _loggedInSubscription = 0;
    engine::EventHandle _remoteValuesSubscription = 0;
};

}  // namespace Tarvix
