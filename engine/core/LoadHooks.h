#pragma once

#include <functional>

namespace engine {

// The two moments of app start at which libraries set themselves up.
enum class LoadStage {
    BeforeFirstScene,
    AfterFirstScene,
};

// Callbacks that libraries register for the app's start; whoever starts the app runs each stage
// once, around loading the first scene. Hooks of a stage run in registration order; a hook that
// throws is logged and the others still run.
class LoadHooks {
public:
    using Hook = std::function<void()>;

    // Throws std::invalid_argument for an empty hook.
    static void Register(LoadStage stage, Hook hook);
    static void Run(LoadStage stage);
};

}  // namespace engine
