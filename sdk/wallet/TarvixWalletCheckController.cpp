/*
 * Counts which of the two supported wallet apps are reported as installed and raises whether there
 * is at least one. Init and each return from pause run the same check, whose result goes through
 * SubscribeToInit so that listeners get it once the SDK is ready.
 */
#include "sdk/wallet/TarvixWalletCheckController.h"

#include <string>

#include "engine/platform/Application.h"
#include "sdk/core/TKLogger.h"
#include "sdk/core/TarvixController.h"
#include "services/device/InstalledAppQuery.h"

namespace Tarvix {

namespace {

constexpr std::string_view kLogTag = "TarvixWalletCheckController";

// The iOS build asks by app identifier; Android, and the desktop, which plays the Android
// build, ask by package name.
bool UsesIosIdentifiers() { return engine::Application::Platform() == "iOS"; }

}  // namespace

engine::Event<bool> TarvixWalletCheckController::AnySupportedWalletInstalled;

void TarvixWalletCheckController::Init() {
    HandleWalletChecks();
    _isInitialized = true;
}

void TarvixWalletCheckController::OnApplicationPause(bool pauseStatus) {
    // A wallet can be installed or removed while the app is in the background, so only the return
    // checks again.
    if (pauseStatus) {
        return;
    }
    TKLogger::Log(kLogTag, "OnApplicationPause");
    HandleWalletChecks();
}

void TarvixWalletCheckController::HandleWalletChecks() {
    int count = 0;
    const services::InstalledAppQuery query;
    const bool ios = UsesIosIdentifiers();
    if (query.CheckInstalledApp(ios ? MetamaskLinkiOS : MetamaskPackageNameAndroid)) {
        TKLogger::Log("Metamask Installed");
        ++count;
    }
    if (query.CheckInstalledApp(ios ? TrustLinkiOS : TrustPackageNameAndroid)) {
        TKLogger::Log("Trust Installed");
        ++count;
    }
    // The count is captured by value because the callback may run after this method has returned;
    // with both apps found it is 2 and the event carries true.
    TarvixController::SubscribeToInit([count] {
        TKLogger::Log(kLogTag, [count] {
            return "Firing AnySupportedWalletInstalled Event With Value:" + std::to_string(count);
        });
        AnySupportedWalletInstalled.Raise(count > 0);
    });
}

}  // namespace Tarvix
