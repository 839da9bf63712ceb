/*
 * Hands a component's requests to the classes that do the work: enabling goes to Lifecycle,
 * coroutines to RoutineScheduler, and the transform comes from the owning game object, or is null
 * without one.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/RoutineState.h"

namespace engine {

Component::Component(const Component& other) : Object(other), _enabled(other._enabled) {}

Component::~Component() = default;

Transform* Component::GetTransform() const { return _gameObject != nullptr ? _gameObject->GetTransform() : nullptr; }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    _enabled = enabled;
    // With no owning object, as in a fresh clone, only the flag is stored, since there is no
    // hierarchy to sync with.
    if (_gameObject != nullptr) {
        Lifecycle::WalkGuard guard;
        Lifecycle::Sync(*this);
    }
}

bool Component::IsActiveAndEnabled() const { return _enabled && Lifecycle::IsLive(*this); }

RoutineHandle Component::StartRoutine(Routine routine) { return RoutineScheduler::Start(*this, std::move(routine)); }

void Component::StopRoutine(const RoutineHandle& handle) { RoutineScheduler::Stop(handle, *this); }

void Component::StopAllRoutines() { RoutineScheduler::StopAll(*this); }

void Component::RemapReferences(const CloneMap& /*copies*/) {}

}  // namespace engine
