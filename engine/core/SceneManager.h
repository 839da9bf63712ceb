#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The two scenes, scene loading, queries over both and the application broadcasts.
//
// Queries look at the active scene first, then the persistent scene, each root in hierarchy
// order and each subtree depth-first; they include inactive objects and skip destroyed ones.
class SceneManager {
public:
    static Scene& ActiveScene();
    static Scene& PersistentScene();

    // A builder makes a scene's objects with GameObject::Create.
    static void RegisterScene(std::string name, std::function<void()> build);
    // Destroys every object of the active scene at once (the persistent scene is untouched),
    // then builds the named scene into it. Throws std::invalid_argument for an unknown name,
    // before anything is destroyed.
    static void LoadScene(const std::string& name);
    static void ReloadActiveScene();

    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindAllWithTag(std::string_view tag);

    template <typename T>
    static T* FindComponent() {
        for (GameObject* root : Roots()) {
            if (T* found = root->GetComponentInChildren<T>(true)) {
                return found;
            }
        }
        return nullptr;
    }

    template <typename T>
    static std::vector<T*> FindComponents() {
        std::vector<T*> found;
        for (GameObject* root : Roots()) {
            root->CollectInChildren(true, found);
        }
        return found;
    }

    // To every component of every object active in either scene, enabled or not.
    static void BroadcastApplicationFocus(bool hasFocus);
    static void BroadcastApplicationPause(bool paused);
    static void BroadcastApplicationQuit();

private:
    // Roots of the active scene, then of the persistent scene.
    static std::vector<GameObject*> Roots();
};

}  // namespace engine
