#include "sdk/public/TarvixStartup.h"

#include <memory>
#include <mutex>

#include "engine/core/GameObject.h"
#include "engine/core/LoadHooks.h"
#include "engine/core/Resources.h"
#include "platform/client/DreltPlatformClient.h"
#include "sdk/core/MainThreadDispatcher.h"
#include "sdk/core/TKAnalyticsWorker.h"
#include "sdk/core/TKPlatformController.h"
#include "sdk/core/TarvixConfigs.h"
#include "sdk/core/TarvixAnalyticsController.h"
#include "sdk/core/TarvixController.h"
#include "sdk/core/TarvixFirebaseController.h"
#include "sdk/core/TarvixRemoteController.h"
#include "sdk/core/TypeRegistry.h"
#include "sdk/wallet/TarvixCallsController.h"
#include "sdk/wallet/TarvixDataController.h"
#include "sdk/wallet/TarvixWalletCheckController.h"
#include "sdk/wallet/views/TarvixOverlayBuilder.h"
#include "sdk/wallet/views/TarvixViewController.h"
#include "services/firebase/FirebaseWorker.h"
#include "services/walletconnect/WalletConnect.h"

namespace Tarvix {

namespace {

// The SDK's persistent object: the dispatcher, drained every frame for the life of the process,
// the root controller, inactive below it the WalletConnect template its clients are copied from, and
// the overlay, whose view controller joins the SDK's controllers last.
std::unique_ptr<engine::GameObject> BuildTarvixControllerResource() {
    auto sdkObject = engine::GameObject::CreateDetached("TarvixController");
    sdkObject->AddComponent<MainThreadDispatcher>();
    auto* controller = sdkObject->AddComponent<TarvixController>();
    engine::GameObject* walletConnectTemplate = engine::GameObject::Create("WalletConnect", sdkObject->GetTransform());
    walletConnectTemplate->SetActive(false);
    controller->SetWalletConnect(walletConnectTemplate->AddComponent<services::WalletConnect>());
    controller->SetViewController(TarvixOverlayBuilder::Build(*sdkObject->GetTransform()));
    return sdkObject;
}

// The analytics worker, the platform client and the Firebase worker the SDK made at start-up;
// none of one while a host (a test) made its own.
std::unique_ptr<TKAnalyticsWorker>& OwnAnalyticsWorker() {
    static std::unique_ptr<TKAnalyticsWorker> worker;
    return worker;
}

std::unique_ptr<Drelt::Platform::DreltPlatformClient::Installed>& OwnPlatformClient() {
    static std::unique_ptr<Drelt::Platform::DreltPlatformClient::Installed> client;
    return client;
}

std::unique_ptr<services::FirebaseWorker>& OwnFirebaseWorker() {
    static std::unique_ptr<services::FirebaseWorker> worker;
    return worker;
}

// First of the start: what the game reported before it waits for the worker, and the platform
// client's threads hand their results to it until they end.
void StartAnalyticsWorker() {
    if (TKAnalyticsWorker::Current() == nullptr) {
        OwnAnalyticsWorker() = std::make_unique<TKAnalyticsWorker>();
    }
}

// Everything after it reaches the platform client.
void StartPlatformClient() {
    if (Drelt::Platform::DreltPlatformClient::Current() == nullptr) {
        OwnPlatformClient() = std::make_unique<Drelt::Platform::DreltPlatformClient::Installed>();
    }
}

// Before the controllers, whose start asks Firebase for its dependencies and remote values.
void StartFirebaseWorker() {
    if (services::FirebaseWorker::Current() == nullptr) {
        OwnFirebaseWorker() = std::make_unique<services::FirebaseWorker>();
    }
}

}  // namespace

void RegisterLoadHooks() {
    static std::once_flag registered;
    std::call_once(registered, [] {
        // Controllers and lifecycle listeners, in the order the SDK makes them.
        TypeRegistry<IController>::Register<TarvixAnalyticsController>();
        TypeRegistry<IController>::Register<TarvixCallsController>();
        TypeRegistry<IController>::Register<TarvixDataController>();
        TypeRegistry<IController>::Register<TarvixFirebaseController>();
        TypeRegistry<IController>::Register<TarvixRemoteController>();
        TypeRegistry<IController>::Register<TarvixWalletCheckController>();
        TypeRegistry<IMono>::Register<TarvixAnalyticsController>();
        TypeRegistry<IMono>::Register<TarvixWalletCheckController>();
        engine::Resources::Register(std::string(TarvixController::ResourcePath), BuildTarvixControllerResource);
        engine::LoadHooks::Register(engine::LoadStage::BeforeFirstScene, StartAnalyticsWorker);
        engine::LoadHooks::Register(engine::LoadStage::BeforeFirstScene, StartPlatformClient);
        engine::LoadHooks::Register(engine::LoadStage::BeforeFirstScene, StartFirebaseWorker);
        engine::LoadHooks::Register(engine::LoadStage::BeforeFirstScene, TarvixConfigs::Init);
        engine::LoadHooks::Register(engine::LoadStage::BeforeFirstScene, TarvixController::Initialize);
        engine::LoadHooks::Register(engine::LoadStage::AfterFirstScene, TKPlatformController::Init);
    });
}

void ShutDown() {
    if (TarvixController* root = TarvixController::Instance()) {
        engine::Object::DestroyImmediate(root->GetGameObject());
    }
    // The controllers that asked Firebase are gone; its jobs reach neither the client nor the
    // analytics worker.
    OwnFirebaseWorker().reset();
    if (!TKPlatformController::AwaitDisposed()) {
        Drelt::Platform::DreltPlatformClient::Close();
    }
    // What the analytics still posted hands its events to the platform client before it goes;
    // the worker goes last, after the results the client's threads posted until they ended.
    TKAnalyticsWorker::Flush();
    OwnPlatformClient().reset();
    OwnAnalyticsWorker().reset();
}

}  // namespace Tarvix
