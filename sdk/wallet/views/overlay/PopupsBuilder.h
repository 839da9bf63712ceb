#pragma once

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Tarvix {

class PopupBaseBehaviour;

// Builds the popups in their container, which covers the screen while one is open: the error, the
// missing wallet app with a way to its store page, the disconnect confirmation and the hint to
// finish connecting in the browser. Each has its own close button; all start hidden.
class PopupsBuilder {
public:
    PopupsBuilder() = delete;

    // The wallet app's store pages, settings of the SDK's resource.
    static constexpr const char* WalletStoreUrlIosSetting = "tarvix.wallet_store_url_ios";
    static constexpr const char* WalletStoreUrlAndroidSetting = "tarvix.wallet_store_url_android";

    // The popups that the panel's buttons open, and their container.
    struct Popups {
        engine::GameObject* container = nullptr;
        PopupBaseBehaviour* disconnectConfirmation = nullptr;
        PopupBaseBehaviour* browserHint = nullptr;
    };

    static Popups Build(engine::Transform* canvas);
};

}  // namespace Tarvix
