#pragma once

#include <string_view>

#include "engine/core/Event.h"
#include "sdk/core/IController.h"
#include "sdk/core/IMono.h"

namespace Tarvix {

// Finds out whether a supported wallet app (MetaMask or Trust) is installed: when it is
// initialised and again every time the app returns to the foreground. The result is raised
// once the SDK is ready. Main thread, apart from the event, which any thread may subscribe to.
class TarvixWalletCheckController : public IController, public IMono {
public:
    static constexpr std::string_view MetamaskPackageNameAndroid = "io.metamask";
    static constexpr std::string_view TrustPackageNameAndroid = "com.wallet.crypto.trustapp";
    static constexpr std::string_view MetamaskLinkiOS = "metamask";
    static constexpr std::string_view TrustLinkiOS = "com.sixdays.trust";

    // Whether any supported wallet app was found, after each check.
    static engine::Event<bool> AnySupportedWalletInstalled;

    bool IsInitialized() const override { return _isInitialized; }
    void Init() override;
    void Dispose() override {}

    void OnApplicationPause(bool pauseStatus) override;
    void OnApplicationQuit() override {}

    static void HandleWalletChecks();

private:
    bool _isInitialized = false;
};

}  // namespace Tarvix
