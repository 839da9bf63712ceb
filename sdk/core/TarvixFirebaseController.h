#pragma once

#include <functional>

#include "engine/core/Event.h"
#include "sdk/core/IController.h"

namespace Tarvix {

// Makes sure Firebase is usable on the device: Init starts Firebase's dependency check, and its
// result, handled on the main thread, either reports the missing dependencies (final for the
// process) or marks Firebase initialised and raises Initialized. Main thread.
class TarvixFirebaseController : public IController {
public:
    static engine::Event<> Initialized;

    // Runs the action now when Firebase is usable, otherwise once when it becomes usable.
    static void SubscribeToInit(std::function<void()> action);

    bool IsInitialized() const override;
    void Init() override;
    void Dispose() override;
};

}  // namespace Tarvix
