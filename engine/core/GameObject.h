#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class RectTransform;
class Scene;

// A node of a scene: a name, a tag, an active flag, a transform, components and children.
// Objects are owned by their parent or by their scene; code holds raw pointers to them and
// WeakRef where an object may go away. Objects made with CreateDetached belong to no scene
// (resource templates): no hook runs on them and nothing updates them.
class GameObject final : public Object {
public:
    static constexpr std::string_view DefaultTag = "Untagged";

    // A new object under the parent, or as a root of the active scene.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // A new object outside every scene, owned by the caller.
    static std::unique_ptr<GameObject> CreateDetached(std::string name = "GameObject");

    ~GameObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    GameObject* Parent() const { return _parent; }
    int ChildCount() const { return static_cast<int>(_children.size()); }
    // Throws std::out_of_range for an index outside 0..ChildCount()-1.
    GameObject* GetChild(int index) const;
    // Moves the object under parent (null: a root of its scene). With worldPositionStays the
    // world position, rotation and scale are kept; otherwise the local ones. Throws
    // std::invalid_argument when parent is the object itself or one of its descendants.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);

    // The scene the object belongs to; null for objects outside every scene.
    Scene* GetScene() const { return _scene; }
    // Moves this root object to the persistent scene, which scene loads leave alone.
    // Throws std::logic_error for an object that has a parent or belongs to no scene.
    void MarkPersistent();
    bool IsPersistent() const;

    Transform* GetTransform() const { return _transform; }

    // Adds a component; Awake and OnEnable run at once when the object is active in a scene.
    // AddComponent<RectTransform>() turns the object's transform into a RectTransform, keeping
    // its local position, rotation and scale.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a component class");
        if constexpr (std::is_base_of_v<Transform, T>) {
            static_assert(std::is_same_v<T, RectTransform>, "an object has one transform; only RectTransform replaces it");
            static_assert(sizeof...(Args) == 0, "RectTransform is added without arguments");
            return UseRectTransform();
        } else {
            auto component = std::make_unique<T>(std::forward<Args>(args)...);
            T* added = component.get();
            Attach(std::move(component));
            return added;
        }
    }

    // The first component that is (or implements) T, null when there is none.
    template <typename T>
    T* GetComponent() const {
        for (const auto& component : _components) {
            if (T* match = Match<T>(*component)) {
                return match;
            }
        }
        return nullptr;
    }

    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : _components) {
            if (T* match = Match<T>(*component)) {
                found.push_back(match);
            }
        }
        return found;
    }

    // Searches this object, then its descendants depth-first; inactive objects only when asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) {
            return nullptr;
        }
        if (T* match = GetComponent<T>()) {
            return match;
        }
        for (const auto& child : _children) {
            if (T* match = child->GetComponentInChildren<T>(includeInactive)) {
                return match;
            }
        }
        return nullptr;
    }

    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(includeInactive, found);
        return found;
    }

private:
    friend class Lifecycle;
    friend class Object;
    friend class SceneManager;

    explicit GameObject(std::string name);

    template <typename T>
    static T* Match(Component& component) {
        static_assert(std::is_polymorphic_v<T>, "components are found by dynamic_cast");
        return component.DestroyRequested() ? nullptr : dynamic_cast<T*>(&component);
    }

    template <typename T>
    void CollectInChildren(bool includeInactive, std::vector<T*>& found) const {
        if (!includeInactive && !_activeInHierarchy) {
            return;
        }
        for (const auto& component : _components) {
            if (T* match = Match<T>(*component)) {
                found.push_back(match);
            }
        }
        for (const auto& child : _children) {
            child->CollectInChildren(includeInactive, found);
        }
    }

    // A copy of original and its subtree outside every scene, recording each pair in copies.
    static std::unique_ptr<GameObject> CloneTree(const GameObject& original, CloneMap& copies);
    void Attach(std::unique_ptr<Component> component);
    RectTransform* UseRectTransform();
    void AdoptChild(std::unique_ptr<GameObject> child);
    std::unique_ptr<GameObject> ReleaseFromOwner();
    std::vector<std::unique_ptr<GameObject>>& Siblings() const;
    void SetSceneRecursive(Scene* scene);
    void RefreshActiveInHierarchy();
    bool IsAncestorOf(const GameObject& other) const;
    // In a scene, active in hierarchy and not destroyed: the state in which hooks run.
    bool IsLive() const;

    std::string _name;
    std::string _tag{DefaultTag};
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    GameObject* _parent = nullptr;
    Scene* _scene = nullptr;
    Transform* _transform = nullptr;
    // Scheduled components of this object and its descendants: the frame's schedule is gathered
    // from the subtrees that have some.
    int _scheduledInSubtree = 0;
    // Children are declared last so they are freed before this object's components.
    std::vector<std::unique_ptr<Component>> _components;
    std::vector<std::unique_ptr<GameObject>> _children;
};

}  // namespace engine
