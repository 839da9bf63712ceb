/*
 * Drives component hooks and destruction from flags kept on each component. Sync compares the
 * hooks a component's state calls for with those already run and calls Awake, OnEnable or
 * OnDisable to close the gap, then Reschedule adjusts the counts up the parent chain.
 * RequestDestroy marks and queues an object, and ProcessPendingDestroys later passes it to
 * DestroyNow, which runs the last hooks, detaches it and discards its memory. Walk depth, parked
 * objects, pending destroys and the schedule are one state shared by the whole process.
 */
#include "engine/core/Lifecycle.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace engine {

namespace {

struct State {
    int walkDepth = 0;
    std::vector<std::unique_ptr<Object>> parked;
    // Lifetimes rather than pointers, so an entry whose object has gone in the meantime can be
    // told apart and skipped.
    std::vector<std::shared_ptr<const ObjectLifetime>> pendingDestroys;
    std::vector<Component*> schedule;
    bool scheduleChanged = false;
};

// Engine state lives for the whole process and is never destroyed: the order in which the
// engine's class-wide states would be destroyed at exit is not defined, and scene objects,
// routines and resources point at each other.
State& GetState() {
    static State* state = new State;
    return *state;
}

std::string TypeName(const Component& component) {
    const char* mangled = typeid(component).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence the free below. If it fails, the
    // mangled name is used.
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : mangled;
    std::free(demangled);
    return name;
}

// Stops exceptions here so one failing hook does not end the walk over the others. Callers set the
// flags of one-time hooks before calling, so a hook that throws is not tried again.
template <typename Hook>
void Invoke(Component& component, const char* hookName, Hook&& hook) {
    try {
        hook();
    } catch (const std::exception& error) {
        Log::Error(std::string(hookName) + " of " + Lifecycle::Describe(component) + " failed: " + error.what());
    } catch (...) {
        Log::Error(std::string(hookName) + " of " + Lifecycle::Describe(component) + " failed with an unknown exception");
    }
}

GameObject& OwnerOf(Object& object) {
    if (auto* gameObject = dynamic_cast<GameObject*>(&object)) {
        return *gameObject;
    }
    auto& component = dynamic_cast<Component&>(object);
    if (dynamic_cast<Transform*>(&component) != nullptr) {
        throw std::invalid_argument("a transform goes with its object: destroy '" +
                                    component.GetGameObject()->Name() + "' instead");
    }
    return *component.GetGameObject();
}

// Throws before the callers have changed a flag, so a refused object stays as it was.
void CheckDestroyable(Object& object) {
    GameObject& owner = OwnerOf(object);
    if (owner.GetScene() == nullptr) {
        throw std::logic_error("'" + owner.Name() + "' belongs to no scene; its owner frees it");
    }
}

}  // namespace

Lifecycle::WalkGuard::WalkGuard() { ++GetState().walkDepth; }

Lifecycle::WalkGuard::~WalkGuard() {
    State& state = GetState();
    if (state.walkDepth == 1) {
        // Freeing runs destructors, which may stop routines or discard more; the depth stays
        // at 1 meanwhile so nothing sweeps reentrantly.
        while (true) {
            RoutineScheduler::DestroyStoppedFrames();
            if (state.parked.empty()) {
                break;
            }
            // Moved to a local because destructors may park more objects while this batch is
            // freed; the next round picks those up, along with newly stopped routines.
            auto parked = std::move(state.parked);
            state.parked.clear();
            parked.clear();
        }
    }
    --state.walkDepth;
}

std::string Lifecycle::Describe(const Component& component) {
    const GameObject* owner = component.GetGameObject();
    return TypeName(component) + " on '" + (owner != nullptr ? owner->Name() : std::string()) + "'";
}

bool Lifecycle::IsLive(const Component& component) {
    return component._gameObject != nullptr && component._gameObject->IsLive() && !component.IsDestroyed();
}

// Goes by whether OnEnable was called, not by the live state, so a component just deactivated
// still counts as running until Sync has handled it.
bool Lifecycle::IsRunning(const Component& component) {
    return component._enableHookCalled && !component.IsDestroyed();
}

// Changes the counts only when the answer differs from the stored flag, so repeated calls do no
// harm. A component without Update or LateUpdate counts 1 until Start has been called, then drops
// back to 0.
void Lifecycle::Reschedule(Component& component) {
    const bool hasWork = !component._started || component._hasUpdate || component._hasLateUpdate;
    const bool scheduled = !component._isTransform && IsRunning(component) && hasWork;
    if (scheduled != component._scheduled) {
        component._scheduled = scheduled;
        AddScheduled(component._gameObject, scheduled ? 1 : -1);
    }
}

// A root's count is on the root alone, so a root that comes or goes only changes the schedule.
void Lifecycle::AddScheduled(GameObject* from, int count) {
    if (count == 0) {
        return;
    }
    for (GameObject* object = from; object != nullptr; object = object->_parent) {
        object->_scheduledInSubtree += count;
    }
    GetState().scheduleChanged = true;
}

// Must run while the parent link is still the old one, and Attached once the new one is set.
// Moving a subtree with 3 scheduled components takes 3 from each old ancestor and adds 3 to each
// new one; the subtree's own count stays.
void Lifecycle::Detaching(GameObject& root) { AddScheduled(root._parent, -root._scheduledInSubtree); }

void Lifecycle::Attached(GameObject& root) { AddScheduled(root._parent, root._scheduledInSubtree); }

void Lifecycle::Reordered(GameObject& root) {
    if (root._scheduledInSubtree > 0) {
        GetState().scheduleChanged = true;
    }
}

// The list holds raw pointers and keeps a component that stopped running until the next gathering,
// so CallStart, CallUpdate and CallLateUpdate check the state again.
const std::vector<Component*>& Lifecycle::Schedule() {
    State& state = GetState();
    if (state.scheduleChanged) {
        state.scheduleChanged = false;
        state.schedule.clear();
        for (Scene* scene : {&SceneManager::ActiveScene(), &SceneManager::PersistentScene()}) {
            for (const auto& root : scene->_roots) {
                if (root->_scheduledInSubtree > 0) {
                    GatherScheduled(*root, state.schedule);
                }
            }
        }
    }
    return state.schedule;
}

void Lifecycle::GatherScheduled(GameObject& root, std::vector<Component*>& schedule) {
    for (const auto& component : root._components) {
        if (component->_scheduled) {
            schedule.push_back(component.get());
        }
    }
    for (const auto& child : root._children) {
        if (child->_scheduledInSubtree > 0) {
            GatherScheduled(*child, schedule);
        }
    }
}

void Lifecycle::Sync(Component& component) {
    if (component._isTransform) {
        return;
    }
    // The flag is set before the hook, so a hook that leads back into Sync does not run Awake
    // twice.
    if (IsLive(component) && !component._awoken) {
        component._awoken = true;
        Invoke(component, "Awake", [&] { component.Awake(); });
    }
    // Worked out after Awake, which may itself have disabled, deactivated or destroyed the
    // component.
    const bool shouldBeEnabled = IsLive(component) && component._enabled;
    if (shouldBeEnabled != component._enableHookCalled) {
        component._enableHookCalled = shouldBeEnabled;
        if (shouldBeEnabled) {
            Invoke(component, "OnEnable", [&] { component.OnEnable(); });
        } else {
            Invoke(component, "OnDisable", [&] { component.OnDisable(); });
        }
    }
    // Tests the live state only: disabling a component on an active object leaves its routines
    // running.
    if (!IsLive(component) && !component._routines.empty()) {
        RoutineScheduler::StopAll(component);
    }
    Reschedule(component);
}

// Works on a snapshot because hooks may add or remove components and children; the guard keeps the
// collected pointers valid if a hook destroys one. The active flags are refreshed first, since
// Sync decides by them.
void Lifecycle::SyncSubtree(GameObject& root) {
    WalkGuard guard;
    root.RefreshActiveInHierarchy();
    std::vector<Component*> components;
    CollectComponents(root, false, components);
    for (Component* component : components) {
        Sync(*component);
    }
}

// With activeOnly an inactive object ends the descent for its whole branch. Disabled components of
// active objects are still collected.
void Lifecycle::CollectComponents(GameObject& root, bool activeOnly, std::vector<Component*>& components) {
    if (activeOnly && !root._activeInHierarchy) {
        return;
    }
    for (const auto& component : root._components) {
        if (!component->_isTransform) {
            components.push_back(component.get());
        }
    }
    for (const auto& child : root._children) {
        CollectComponents(*child, activeOnly, components);
    }
}

void Lifecycle::CollectActive(std::vector<Component*>& components) {
    components.clear();
    for (Scene* scene : {&SceneManager::ActiveScene(), &SceneManager::PersistentScene()}) {
        for (const auto& root : scene->_roots) {
            CollectComponents(*root, true, components);
        }
    }
}

// Without a walk guard the object is freed when the parameter goes out of scope.
void Lifecycle::Discard(std::unique_ptr<Object> object) {
    State& state = GetState();
    if (state.walkDepth > 0) {
        state.parked.push_back(std::move(object));
    }
}

// Only sets flags and takes components off the schedule; OnDisable and OnDestroy wait for
// TearDown. A second call on the same root still marks components and children it gained since the
// first.
void Lifecycle::MarkDestroyed(GameObject& root) {
    root._destroyed = true;
    for (const auto& component : root._components) {
        if (!component->_destroyed) {
            component->_destroyed = true;
            Reschedule(*component);
        }
    }
    for (const auto& child : root._children) {
        if (!child->_destroyed) {
            MarkDestroyed(*child);
        }
    }
}

void Lifecycle::RequestDestroy(Object& object) {
    // A repeated request ends here, so an object is queued once.
    if (object._destroyRequested || object._tornDown) {
        return;
    }
    CheckDestroyable(object);
    object._destroyRequested = true;
    if (auto* gameObject = dynamic_cast<GameObject*>(&object)) {
        MarkDestroyed(*gameObject);
    } else {
        auto& component = dynamic_cast<Component&>(object);
        component._destroyed = true;
        Reschedule(component);
    }
    GetState().pendingDestroys.push_back(object.Lifetime());
}

// Tests for teardown, not for an earlier request, so queued objects get through. Marking comes
// first so that Sync sees them as no longer live, and the object is detached only after its hooks,
// which still find it in its place.
void Lifecycle::DestroyNow(Object& object) {
    if (object._tornDown) {
        return;
    }
    CheckDestroyable(object);
    object._destroyRequested = true;
    WalkGuard guard;
    if (auto* gameObject = dynamic_cast<GameObject*>(&object)) {
        MarkDestroyed(*gameObject);
        TearDown(*gameObject);
        Discard(gameObject->ReleaseFromOwner());
        return;
    }
    auto& component = dynamic_cast<Component&>(object);
    component._destroyed = true;
    TearDown(component);
    auto& siblings = component._gameObject->_components;
    // Searched after the hooks have run, since they may have changed the list.
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        if (it->get() == &component) {
            std::unique_ptr<Component> owned = std::move(*it);
            siblings.erase(it);
            Discard(std::move(owned));
            return;
        }
    }
}

void Lifecycle::TearDown(GameObject& root) {
    std::vector<Component*> components;
    CollectComponents(root, false, components);
    const auto markTornDown = [](auto& self, GameObject& object) -> void {
        object._tornDown = true;
        for (const auto& component : object._components) {
            component->_tornDown = true;
        }
        for (const auto& child : object._children) {
            self(self, *child);
        }
    };
    // The whole subtree is marked before the first hook, so a hook that destroys an object in it
    // returns at once instead of tearing it down twice.
    markTornDown(markTornDown, root);
    for (Component* component : components) {
        Sync(*component);
    }
    // A second pass, so each OnDisable precedes the first OnDestroy: for enabled A and B the order
    // is A and B disabled, then A and B destroyed. A component that never awoke gets no OnDestroy,
    // but its subscriptions are cleared.
    for (Component* component : components) {
        if (component->_awoken && !component->_destroyHookCalled) {
            component->_destroyHookCalled = true;
            Invoke(*component, "OnDestroy", [&] { component->OnDestroy(); });
        }
        component->_subscriptions.Clear();
    }
}

void Lifecycle::TearDown(Component& component) {
    component._tornDown = true;
    Sync(component);
    if (component._awoken && !component._destroyHookCalled) {
        component._destroyHookCalled = true;
        Invoke(component, "OnDestroy", [&] { component.OnDestroy(); });
    }
    component._subscriptions.Clear();
}

void Lifecycle::ProcessPendingDestroys() {
    State& state = GetState();
    while (!state.pendingDestroys.empty()) {
        // Taken out whole, since hooks may queue more destroys during the loop; those form the
        // next batch, and the outer loop runs until none are left.
        auto batch = std::move(state.pendingDestroys);
        state.pendingDestroys.clear();
        for (const auto& lifetime : batch) {
            if (lifetime->object != nullptr) {
                DestroyNow(*lifetime->object);
            }
        }
    }
}

void Lifecycle::CallStart(Component& component) {
    if (IsRunning(component) && !component._started) {
        component._started = true;
        Invoke(component, "Start", [&] { component.Start(); });
        // Start was pending work, so a component with no update hooks leaves the schedule here.
        Reschedule(component);
    }
}

void Lifecycle::CallUpdate(Component& component) {
    if (component._started && component._hasUpdate && IsRunning(component)) {
        Invoke(component, "Update", [&] { component.Update(); });
        // The flag may be cleared during the call; the component then stays scheduled only if it
        // has a LateUpdate.
        if (!component._hasUpdate) {
            Reschedule(component);
        }
    }
}

void Lifecycle::CallLateUpdate(Component& component) {
    if (component._started && component._hasLateUpdate && IsRunning(component)) {
        Invoke(component, "LateUpdate", [&] { component.LateUpdate(); });
        if (!component._hasLateUpdate) {
            Reschedule(component);
        }
    }
}

// Asks for awoken and live but not enabled, so disabled components are told too. Pause and quit
// follow the same rule.
void Lifecycle::CallApplicationFocus(Component& component, bool hasFocus) {
    if (component._awoken && IsLive(component)) {
        Invoke(component, "OnApplicationFocus", [&] { component.OnApplicationFocus(hasFocus); });
    }
}

void Lifecycle::CallApplicationPause(Component& component, bool paused) {
    if (component._awoken && IsLive(component)) {
        Invoke(component, "OnApplicationPause", [&] { component.OnApplicationPause(paused); });
    }
}

void Lifecycle::CallApplicationQuit(Component& component) {
    if (component._awoken && IsLive(component)) {
        Invoke(component, "OnApplicationQuit", [&] { component.OnApplicationQuit(); });
    }
}

}  // namespace engine
