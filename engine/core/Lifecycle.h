#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Object;

// The engine's bookkeeping of hooks, destruction and deferred freeing (engine internal; game
// code uses GameObject, Component and Object).
//
// Lists are never shrunk while they are walked: a walk takes a WalkGuard, and while any guard
// lives, objects destroyed at once are detached and their hooks run, but their memory is parked
// and freed (with the frames of stopped routines) when the last guard goes.
//
// The schedule: the components the frame visits, those running (enabled, live, not destroyed)
// that still have to Start or have an Update or LateUpdate of their own, in depth-first order.
// Each change of a component's state or of the tree keeps a count of scheduled components per
// subtree; the schedule is gathered again, from the subtrees that have some, only in a frame after
// such a change. Idle, inactive and destroyed objects are never visited.
class Lifecycle {
public:
    class WalkGuard {
    public:
        WalkGuard();
        ~WalkGuard();
        WalkGuard(const WalkGuard&) = delete;
        WalkGuard& operator=(const WalkGuard&) = delete;
    };

    // Brings the component's hooks in line with its state: Awake once it is first live,
    // OnEnable/OnDisable as "live and enabled" changes, routines stopped when it stops being live.
    static void Sync(Component& component);
    // Recomputes active-in-hierarchy below root, then syncs every component depth-first.
    static void SyncSubtree(GameObject& root);
    static bool IsLive(const Component& component);
    // The components the frame visits, gathered again if anything changed since the last call.
    // Called once a frame, before its passes; the passes walk it while it stays as it is.
    static const std::vector<Component*>& Schedule();
    // The tree tells the schedule that a subtree is about to leave its parent or its scene's root
    // list, was put under a parent, or moved among its siblings.
    static void Detaching(GameObject& root);
    static void Attached(GameObject& root);
    static void Reordered(GameObject& root);
    // OnEnable has run and the component is not destroyed: Start, Update and LateUpdate may run.
    static bool IsRunning(const Component& component);

    // Hands over memory to free now, or when the last walk guard goes.
    static void Discard(std::unique_ptr<Object> object);
    // "Type on 'name'", for log lines.
    static std::string Describe(const Component& component);

    static void RequestDestroy(Object& object);
    static void DestroyNow(Object& object);
    static void ProcessPendingDestroys();

    // Components (transforms excepted) of objects active in either scene, depth-first.
    static void CollectActive(std::vector<Component*>& components);

    static void CallStart(Component& component);
    static void CallUpdate(Component& component);
    static void CallLateUpdate(Component& component);
    static void CallApplicationFocus(Component& component, bool hasFocus);
    static void CallApplicationPause(Component& component, bool paused);
    static void CallApplicationQuit(Component& component);

private:
    // Brings the component's place in the schedule in line with its state.
    static void Reschedule(Component& component);
    static void AddScheduled(GameObject* from, int count);
    static void MarkDestroyed(GameObject& root);
    static void GatherScheduled(GameObject& root, std::vector<Component*>& schedule);
    static void TearDown(GameObject& root);
    static void TearDown(Component& component);
    static void CollectComponents(GameObject& root, bool activeOnly, std::vector<Component*>& components);
};

}  // namespace engine
