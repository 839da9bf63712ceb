#pragma once

#include "engine/core/CloneMap.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"
#include "engine/core/Subscriptions.h"

#include <memory>
#include <utility>
#include <vector>

namespace engine {

class GameObject;
class Transform;

// A behaviour attached to a game object. The engine calls the hooks below:
// - Awake once, when the object is first active in a scene (at AddComponent, Instantiate, or
//   when it becomes active), whether or not the component is enabled;
// - OnEnable / OnDisable whenever "enabled and object active in hierarchy" turns on or off;
// - Start once, before the first Update the component gets;
// - Update and LateUpdate every frame while enabled and active;
// - OnDestroy once when it is destroyed, if Awake ran;
// - the application hooks when the app broadcasts focus, pause and quit.
// Components are visited in the scene's depth-first order, then in their order on the object.
// The frame visits only components with work: Start still to run, or an Update or LateUpdate of
// their own. A class that keeps the empty Update and LateUpdate costs the frame nothing once it
// has started.
// An exception leaving a hook is logged and the frame goes on.
//
// Routines: StartRoutine runs a coroutine owned by this component. The routines stop when the
// object is deactivated or destroyed; disabling only the component leaves them running.
//
// Subscriptions: Subscribe ties a callback on an event to this component's life; it ends right
// after OnDestroy (or with the component, if it never woke), so no event calls into a component
// that is gone. A copy made for Instantiate starts with none.
class Component : public Object {
public:
    ~Component() override;

    GameObject* GetGameObject() const { return _gameObject; }
    Transform* GetTransform() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in its scene, and not destroyed.
    bool IsActiveAndEnabled() const;

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // A copy for Instantiate; ComponentOf<Derived> implements it with the copy constructor.
    virtual std::unique_ptr<Component> Clone() const = 0;
    // Called on each copy after a whole tree was copied; the default keeps every pointer as copied.
    virtual void RemapReferences(const CloneMap& copies);

protected:
    Component() = default;
    // Copies the enabled flag only: the copy belongs to no object and has run no hook.
    Component(const Component& other);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The empty hooks note that the class has none of its own, so the frame stops calling them.
    virtual void Update() { _hasUpdate = false; }
    virtual void LateUpdate() { _hasLateUpdate = false; }
    virtual void OnDisable() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDestroy() {}

    template <typename EventType, typename Callback>
    void Subscribe(EventType& event, Callback&& callback) {
        _subscriptions.Subscribe(event, std::forward<Callback>(callback));
    }

private:
    friend class GameObject;
    friend class Lifecycle;
    friend class RoutineScheduler;

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _isTransform = false;
    bool _awoken = false;
    bool _enableHookCalled = false;
    bool _started = false;
    bool _destroyHookCalled = false;
    bool _hasUpdate = true;
    bool _hasLateUpdate = true;
    // In the frame's schedule of components with work (see Lifecycle).
    bool _scheduled = false;
    std::vector<std::shared_ptr<RoutineState>> _routines;
    Subscriptions _subscriptions;
};

}  // namespace engine
