#pragma once

#include "engine/core/ComponentOf.h"
#include "sdk/wallet/views/PopupBaseBehaviour.h"

namespace Tarvix {

// The hint to finish the connection in the browser.
class OpenYourBrowserPopup : public engine::ComponentOf<OpenYourBrowserPopup, PopupBaseBehaviour> {};

}  // namespace Tarvix
