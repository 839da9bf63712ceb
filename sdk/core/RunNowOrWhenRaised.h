#pragma once

#include <functional>
#include <utility>

#include "engine/core/Event.h"

namespace Tarvix {

// Runs `action` now when `ready`, otherwise at the next raise of `readyEvent`, once.
inline void RunNowOrWhenRaised(bool ready, engine::Event<>& readyEvent, std::function<void()> action) {
    if (!action) {
        return;
    }
    if (ready) {
        action();
        return;
    }
    readyEvent.SubscribeOnce(std::move(action));
}

}  // namespace Tarvix
