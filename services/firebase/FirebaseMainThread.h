#pragma once

#include <functional>

#include "engine/core/ComponentOf.h"

namespace services {

// Brings Firebase results to the main thread: any thread posts an action, and the pump, a
// component on a persistent object, runs the posted actions from its per-frame update in the
// order they were posted. An action posted while the pump runs waits for the next frame. An
// action that throws is logged and the others still run.
class FirebaseMainThread : public engine::ComponentOf<FirebaseMainThread> {
public:
    // Any thread. Actions posted before the pump exists wait for it.
    static void Post(std::function<void()> action);
    // Main thread: creates the pump's persistent object unless one exists. Firebase's start-up
    // calls it, so results of any later call find a pump.
    static void EnsurePump();

protected:
    void Update() override;
};

}  // namespace services
