/*
 * Keeps callbacks by load stage and runs those of the requested stage in the order they were
 * registered. Register and Run share one list behind a mutex, and hooks stay in it, so running a
 * stage again calls them again.
 */
#include "engine/core/LoadHooks.h"

#include "engine/platform/Log.h"

#include <exception>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

namespace {

struct Registered {
    LoadStage stage;
    LoadHooks::Hook hook;
};

struct HookState {
    std::mutex mutex;
    std::vector<Registered> hooks;
};

HookState& State() {
    static auto* state = new HookState;
    return *state;
}

const char* StageName(LoadStage stage) {
    return stage == LoadStage::BeforeFirstScene ? "before the first scene" : "after the first scene";
}

}  // namespace

void LoadHooks::Register(LoadStage stage, Hook hook) {
    if (!hook) {
        throw std::invalid_argument("a load hook needs a callback");
    }
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.hooks.push_back(Registered{stage, std::move(hook)});
}

void LoadHooks::Run(LoadStage stage) {
    // Hooks are copied under the lock and called after it is released, so a hook may call Register
    // without deadlocking; what it adds waits for a later Run.
    std::vector<Hook> due;
    {
        auto& state = State();
        std::lock_guard lock(state.mutex);
        for (const Registered& registered : state.hooks) {
            if (registered.stage == stage) {
                due.push_back(registered.hook);
            }
        }
    }
    for (const Hook& hook : due) {
        // A failure is logged and the remaining hooks still run.
        try {
            hook();
        } catch (const std::exception& error) {
            Log::Error(std::string("a load hook ") + StageName(stage) + " failed: " + error.what());
        } catch (...) {
            Log::Error(std::string("a load hook ") + StageName(stage) + " failed");
        }
    }
}

}  // namespace engine
