/*
 * Takes one frame's time off the delay per call and runs the action once nothing is left.
 */
#include "sdk/core/MainThreadCallback.h"

#include "engine/core/Time.h"

namespace Tarvix {

bool MainThreadCallback::Process() {
    _delay -= _useScaledTime ? engine::Time::DeltaTime() : engine::Time::UnscaledDeltaTime();
    if (_delay > 0.0f) {
        return false;
    }
    _action();
    return true;
}

}  // namespace Tarvix
