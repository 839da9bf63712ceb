/*
 * Starts the SDK once the platform login has succeeded and takes it down again. Initialize clones
 * the SDK object from its resource, Start waits for the login, and Init then subscribes to events,
 * builds the controllers, starts them and raises Initialized. From then on pause and quit are
 * passed to the lifecycle listeners. Destroying the object leads to Dispose, which undoes the
 * subscriptions and controllers and closes the platform client. The file-level instance pointer
 * and initialised flag are shared by these steps, and the flag decides which of them may run.
 */
#include "sdk/core/TarvixController.h"

#include <atomic>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Input.h"
#include "platform/handlers/DreltPlatformUtils.h"
#include "sdk/core/Extensions.h"
#include "sdk/core/RunNowOrWhenRaised.h"
#include "sdk/core/TKLogger.h"
#include "sdk/core/TKPlatformController.h"
#include "sdk/core/TarvixRemoteController.h"
#include "services/walletconnect/WalletConnect.h"

namespace Tarvix {

namespace {

constexpr const char* kSelfQaTag = "TarvixSelfQA";

// Does not own the object. Set by Initialize and cleared when that same object is destroyed.
TarvixController* instance = nullptr;
// Guards Init against a second run and makes pause, quit and Dispose do nothing before Init has
// finished.
bool isInitialized = false;

// Runs one step of the start-up; a failure is logged and the start-up goes on, since starting
// again would subscribe and build everything a second time.
template <typename Step>
void RunStartUpStep(std::string_view what, Step&& step) {
    try {
        step();
    } catch (const std::exception& error) {
        TKLogger::LogError([&] {
            return std::string(what) + " failed: " + Drelt::Platform::DreltPlatformUtils::ErrorText(error);
        });
    } catch (...) {
        TKLogger::LogError([&] { return std::string(what) + " failed."; });
    }
}

}  // namespace

engine::Event<> TarvixController::Initialized;
engine::Event<> TarvixController::WalletPrepared;
engine::Event<> TarvixController::SocketDisconnected;
engine::Event<> TarvixController::WalletServiceUnreachable;
engine::Event<const std::string&> TarvixController::WalletConnectedToPolygon;
engine::Event<const std::string&, std::int32_t> TarvixController::WalletConnectedToNotPolygon;
engine::Event<const std::string&> TarvixController::WalletDisconnected;
engine::Event<ErrorReason> TarvixController::Error;
engine::Event<const std::shared_ptr<NftData>&> TarvixController::NftSelected;

// Takes over just the two references, which at this point still lead to the original's parts;
// RemapReferences redirects them afterwards. Subscriptions and controller lists are not copied, so
// a clone starts without them.
TarvixController::TarvixController(const TarvixController& other)
    : engine::ComponentOf<TarvixController>(other),
      _tarvixViewController(other._tarvixViewController),
      _walletConnect(other._walletConnect) {}

void TarvixController::Initialize() {
    // Keeps a repeated call from creating a second SDK object.
    if (instance != nullptr) {
        return;
    }
    const engine::GameObject* resource = engine::Resources::Load(ResourcePath);
    if (resource == nullptr) {
        engine::Log::Error("The SDK resource '" + std::string(ResourcePath) + "' is not registered");
        return;
    }
    engine::GameObject* sdkObject = engine::Object::Instantiate(*resource);
    sdkObject->MarkPersistent();
    instance = sdkObject->GetComponent<TarvixController>();
}

TarvixController* TarvixController::Instance() { return instance; }

bool TarvixController::IsSdkInitialized() { return isInitialized; }

void TarvixController::SubscribeToInit(std::function<void()> action) {
    RunNowOrWhenRaised(isInitialized, Initialized, std::move(action));
}

WalletData& TarvixController::GetWalletData() {
    static auto* walletData = new Tarvix::WalletData;
    return *walletData;
}

// Stores an empty record rather than null, so that readers of the selection find an object.
void TarvixController::ClearSelectedNftData() { GetWalletData().SetSelectedNftData(std::make_shared<NftData>()); }

void TarvixController::Start() {
    TKLogger::Log("Waiting to login");
    Subscribe(TKPlatformController::DreltPlatformLoggedIn, [this] { Init(); });
}

void TarvixController::Init() {
    // The login event is raised again at later logins, for example after an expired session.
    // Without this check a new login would subscribe and build the controllers a second time.
    if (isInitialized) {
        TKLogger::Log("Tarvix Already Initialized, Not Initializing Again");
        return;
    }
    TKLogger::Log("Logged in, now initializing the TARVIX");
    ClearSelectedNftData();
    // The handlers go on before the client is made, so that its prepared signal cannot come first.
    SubscribeToEvents();
    HandleWalletConnectInit();
    CreateDependencies();
    // A saved wallet's connected event is queued to the next frame, when every controller listens.
    HandleSavedWalletData();
    InitializeControllers();
    // Set after the controllers have started, even if one of them failed, and before the raise, so
    // a subscriber that asks IsSdkInitialized gets true.
    isInitialized = true;
    RunStartUpStep("A subscriber of Initialized", [] { Initialized.Raise(); });
    TKLogger::Log(kSelfQaTag, "Tarvix SDK Initialized");
}

void TarvixController::SubscribeToEvents() {
    SubscribeToWalletEvents();
    _eventSubscriptions.Subscribe(TarvixRemoteController::RemoteValuesActivated,
                                  [this] { OnRemoteValuesActivated(TarvixRemoteController::IsTarvixActive()); });
}

void TarvixController::UnsubscribeFromEvents() { _eventSubscriptions.Clear(); }

void TarvixController::CreateDependencies() {
    // Gives null when there is no view controller or it does not implement IController; the list
    // is then built without it.
    _viewController = dynamic_cast<IController*>(_tarvixViewController);
    // The view controller lives on the resource and is not registered, so it is not made twice.
    _createdControllers = Extensions::CreateInstancesOfType<IController>();
    // Holds plain pointers: _createdControllers owns the created objects, while the view
    // controller belongs to the SDK object. Appending the view controller last means that it
    // starts after the others.
    _controllers.clear();
    for (const auto& controller : _createdControllers) {
        _controllers.push_back(controller.get());
    }
    if (_viewController != nullptr) {
        _controllers.push_back(_viewController);
    }
    // Separate objects from the controllers above. A class registered for both interfaces exists
    // twice, so what its two instances share has to be class-wide.
    _monos = Extensions::CreateInstancesOfType<IMono>();
}

void TarvixController::InitializeControllers() {
    for (IController* controller : _controllers) {
        // Wrapped one at a time, so a controller that throws does not keep those after it from
        // starting.
        RunStartUpStep("A controller's start", [controller] { controller->Init(); });
    }
}

void TarvixController::DisposeControllers() {
    for (IController* controller : _controllers) {
        controller->Dispose();
    }
}

void TarvixController::Update() { HandleDebugKeys(); }

void TarvixController::HandleDebugKeys() {
    if (engine::Input::GetKeyDown(U'c')) {
        if (!isInitialized) {
            TKLogger::Log("Please wait until initialization completes. Try again in couple of seconds.");
        } else {
            // The address is stored first, so that it is in place when Connected runs.
            GetWalletData().WalletAddress = engine::Settings::GetString("tarvix.test_wallet_address");
            Connected(true);
        }
    }
    if (engine::Input::GetKeyDown(U'd')) {
        Disconnected();
    }
}

void TarvixController::OnApplicationPause(bool pauseStatus) {
    if (!isInitialized) {
        return;
    }
    TKLogger::Log(pauseStatus ? "Application Paused" : "Application Continued");
    if (!pauseStatus) {
        // The wallet resumes before the listeners hear of it, so they handle the continue after
        // the wallet has had its turn.
        HandleWalletResume();
    }
    for (const auto& mono : _monos) {
        mono->OnApplicationPause(pauseStatus);
    }
}

void TarvixController::OnApplicationQuit() {
    if (!isInitialized) {
        return;
    }
    TKLogger::Log("Application Quit");
    for (const auto& mono : _monos) {
        mono->OnApplicationQuit();
    }
}

void TarvixController::OnRemoteValuesActivated(bool isTarvixActive) {
    // The SDK is already running when the remote values arrive, so an active flag needs no action.
    // An inactive one shuts it down.
    if (isTarvixActive) {
        return;
    }
    for (const auto& mono : _monos) {
        // The listeners are told to quit before the object goes, which lets analytics send the
        // session end while its sinks are not yet disposed.
        mono->OnApplicationQuit();
    }
    engine::Object::Destroy(GetGameObject());
}

void TarvixController::Dispose() {
    if (!isInitialized) {
        return;
    }
    // The order matters: first no further events come in, then the controllers are disposed, and
    // the platform client closes last so that analytics handed over during their Dispose can still
    // go out. Clearing the flag at the end turns a second call into a no-op.
    UnsubscribeFromEvents();
    DisposeControllers();
    TKPlatformController::Dispose();
    isInitialized = false;
}

void TarvixController::OnDestroy() {
    // The login subscription made in Start ends with this object, so a later login cannot reach it.
    Dispose();
    // Another object of this type must not clear the pointer to the one in use.
    if (instance == this) {
        instance = nullptr;
    }
}

void TarvixController::RemapReferences(const engine::CloneMap& copies) {
    // Points the clone at its own copies of the view controller and the wallet component; without
    // this it would keep driving those of the resource.
    _tarvixViewController = copies.Remap(_tarvixViewController);
    _walletConnect = copies.Remap(_walletConnect);
}

}  // namespace Tarvix
