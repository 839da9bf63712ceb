#pragma once

#include <atomic>
#include <functional>
#include <memory>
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
    auto handle = std::make_shared<std::atomic<engine::EventHandle>>(0);
    *handle = readyEvent.Subscribe([&readyEvent, handle, action = std::move(action)] {
        readyEvent.Unsubscribe(handle->load());
        action();
    });
}

}  // namespace Tarvix
