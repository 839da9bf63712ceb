/*
 * Picks one of two stored addresses by platform and opens it on a click, logging an error when
 * that fails.
 */
#include "sdk/wallet/views/SendToUrlBehaviour.h"

#include "engine/platform/Application.h"
#include "sdk/core/TKLogger.h"

namespace Tarvix {

void SendToUrlBehaviour::SetUrls(std::string urlToSendIOS, std::string urlToSendAndroid) {
    _urlToSendIOS = std::move(urlToSendIOS);
    _urlToSendAndroid = std::move(urlToSendAndroid);
}

// Returns a reference to a member, so it is valid only while this component lives.
const std::string& SendToUrlBehaviour::UrlForPlatform() const {
    return engine::Application::Platform() == "Android" ? _urlToSendAndroid : _urlToSendIOS;
}

void SendToUrlBehaviour::OnClicked() {
    if (!engine::Application::OpenURL(UrlForPlatform())) {
        TKLogger::LogError("The store page could not be opened");
    }
}

}  // namespace Tarvix
