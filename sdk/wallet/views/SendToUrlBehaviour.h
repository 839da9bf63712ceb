#pragma once

#include <string>

#include "engine/core/ComponentOf.h"
#include "sdk/wallet/views/TarvixButtonBehaviour.h"

namespace Tarvix {

// A button that opens a web address with the system's handler: the Android address on Android,
// the iOS address everywhere else.
class SendToUrlBehaviour : public engine::ComponentOf<SendToUrlBehaviour, TarvixButtonBehaviour> {
public:
    void SetUrls(std::string urlToSendIOS, std::string urlToSendAndroid);

    // The address a click opens on this platform.
    const std::string& UrlForPlatform() const;

protected:
    void OnClicked() override;

private:
    std::string _urlToSendIOS;
    std::string _urlToSendAndroid;
};

}  // namespace Tarvix
