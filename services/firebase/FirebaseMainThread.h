#pragma once

#include <functional>

#include "engine/core/ComponentOf.h"

namespace services {

// Brings Firebase results to the main thread: any thread posts an action, and the pump, a
// component on a persistent object, drains the posted actions from its per-frame update (see
// engine::MainThreadQueue for the order and what a throwing action does).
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
