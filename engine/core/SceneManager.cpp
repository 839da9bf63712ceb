/*
 * Holds the active and persistent scenes, each created on first access, and a table of builder
 * functions by name. Loading empties the active scene, renames it and runs the builder into the
 * same Scene object, so references to it stay valid. Queries walk the roots of both scenes, while
 * broadcasts walk a list from Lifecycle. Nothing here locks, so calls belong on one thread.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Lifecycle.h"
#include "engine/core/Scene.h"

#include <map>
#include <stdexcept>

namespace engine {

namespace {

constexpr const char* InitialSceneName = "Untitled";
constexpr const char* PersistentSceneName = "Persistent";

struct State {
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;
    std::map<std::string, std::function<void()>, std::less<>> builders;
};

// Lives for the whole process, like the rest of the engine's class-wide state (see Lifecycle).
State& GetState() {
    static State* state = new State;
    return *state;
}

template <typename Predicate>
void CollectMatching(GameObject& object, const Predicate& matches, std::vector<GameObject*>& found, bool firstOnly) {
    if (object.IsDestroyed()) {
        return;
    }
    if (matches(object)) {
        found.push_back(&object);
        if (firstOnly) {
            return;
        }
    }
    // The condition is checked again after each child, so a match deep in one branch ends the
    // search: if the first of three children matches, the other two are not visited.
    for (int i = 0; i < object.ChildCount() && !(firstOnly && !found.empty()); ++i) {
        CollectMatching(*object.GetChild(i), matches, found, firstOnly);
    }
}

template <typename Predicate>
std::vector<GameObject*> FindMatching(const std::vector<GameObject*>& roots, const Predicate& matches, bool firstOnly) {
    std::vector<GameObject*> found;
    for (GameObject* root : roots) {
        if (firstOnly && !found.empty()) {
            break;
        }
        CollectMatching(*root, matches, found, firstOnly);
    }
    return found;
}

template <typename Call>
void Broadcast(const Call& call) {
    // Held until the last call has returned. The list is filled before the first call, so a
    // component added by one of the calls is not reached by this broadcast.
    Lifecycle::WalkGuard guard;
    std::vector<Component*> components;
    Lifecycle::CollectActive(components);
    for (Component* component : components) {
        call(*component);
    }
}

}  // namespace

Scene& SceneManager::ActiveScene() {
    State& state = GetState();
    if (!state.active) {
        state.active.reset(new Scene(InitialSceneName, false));
    }
    return *state.active;
}

Scene& SceneManager::PersistentScene() {
    State& state = GetState();
    if (!state.persistent) {
        state.persistent.reset(new Scene(PersistentSceneName, true));
    }
    return *state.persistent;
}

void SceneManager::RegisterScene(std::string name, std::function<void()> build) {
    // An empty function is refused here, because LoadScene would call it only after the old
    // objects were gone.
    if (!build) {
        throw std::invalid_argument("scene '" + name + "' needs a builder");
    }
    GetState().builders[std::move(name)] = std::move(build);
}

void SceneManager::LoadScene(const std::string& name) {
    State& state = GetState();
    const auto found = state.builders.find(name);
    if (found == state.builders.end()) {
        throw std::invalid_argument("no scene named '" + name + "' is registered");
    }
    // A copy, because a hook or the builder itself may register the same name again and so replace
    // the stored function while it is still needed.
    const std::function<void()> build = found->second;
    Scene& scene = ActiveScene();
    {
        Lifecycle::WalkGuard guard;
        // Hooks of the objects going away may make new ones; those go too.
        while (!scene._roots.empty()) {
            // The pointers are copied first because DestroyNow has to take roots out of _roots for
            // the outer loop to end, which would upset direct iteration.
            std::vector<GameObject*> roots;
            for (const auto& root : scene._roots) {
                roots.push_back(root.get());
            }
            for (GameObject* root : roots) {
                Lifecycle::DestroyNow(*root);
            }
        }
        scene._name = name;
    }
    // Runs after the guard is released and the name is set; if it throws, the old objects are gone
    // and the scene keeps the new name.
    build();
}

void SceneManager::ReloadActiveScene() {
    // A copy, since Name() returns a reference to the very string that LoadScene assigns.
    const std::string name = ActiveScene().Name();
    LoadScene(name);
}

GameObject* SceneManager::Find(std::string_view name) {
    const auto found = FindMatching(Roots(), [name](const GameObject& o) { return o.Name() == name; }, true);
    return found.empty() ? nullptr : found.front();
}

GameObject* SceneManager::FindWithTag(std::string_view tag) {
    const auto found = FindMatching(Roots(), [tag](const GameObject& o) { return o.CompareTag(tag); }, true);
    return found.empty() ? nullptr : found.front();
}

std::vector<GameObject*> SceneManager::FindAllWithTag(std::string_view tag) {
    return FindMatching(Roots(), [tag](const GameObject& o) { return o.CompareTag(tag); }, false);
}

void SceneManager::BroadcastApplicationFocus(bool hasFocus) {
    Broadcast([hasFocus](Component& c) { Lifecycle::CallApplicationFocus(c, hasFocus); });
}

void SceneManager::BroadcastApplicationPause(bool paused) {
    Broadcast([paused](Component& c) { Lifecycle::CallApplicationPause(c, paused); });
}

void SceneManager::BroadcastApplicationQuit() {
    Broadcast([](Component& c) { Lifecycle::CallApplicationQuit(c); });
}

std::vector<GameObject*> SceneManager::Roots() {
    std::vector<GameObject*> roots = ActiveScene().RootObjects();
    const std::vector<GameObject*> persistent = PersistentScene().RootObjects();
    roots.insert(roots.end(), persistent.begin(), persistent.end());
    return roots;
}

}  // namespace engine
