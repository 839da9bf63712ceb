#pragma once

#include <string>

#include "engine/core/ComponentOf.h"
#include "sdk/public/TarvixEvent.h"
#include "sdk/wallet/views/TarvixButtonBehaviour.h"

namespace Tarvix {

// A button that sends the analytics event it is configured with on every click.
class CustomUIEvent : public engine::ComponentOf<CustomUIEvent, TarvixButtonBehaviour> {
public:
    void SetEvent(std::string eventName, TarvixEvent::CustomEventParameters customEventParameters);

protected:
    void OnClicked() override;

private:
    std::string _eventName;
    TarvixEvent::CustomEventParameters _customEventParameters;
};

}  // namespace Tarvix
