/*
 * Keeps the name and parameters given to SetEvent and sends them on each click until another
 * SetEvent replaces them.
 */
#include "sdk/wallet/views/CustomUIEvent.h"

#include <utility>

namespace Tarvix {

void CustomUIEvent::SetEvent(std::string eventName, TarvixEvent::CustomEventParameters customEventParameters) {
    _eventName = std::move(eventName);
    _customEventParameters = std::move(customEventParameters);
}

void CustomUIEvent::OnClicked() { TarvixEvent::SendCustomEvent(_eventName, _customEventParameters); }

}  // namespace Tarvix
