/*
 * Builds, copies and rearranges trees of game objects. A parent's child list or a scene's root
 * list owns each placed object, so a move takes the unique_ptr out of one list and puts it into
 * another, with _parent and _scene kept in step. The constructor puts the transform first among
 * the components, and UseRectTransform relies on that place. Changes to activity, parent or
 * components are stored first and then passed to Lifecycle.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Lifecycle.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine {

GameObject::GameObject(std::string name) : _name(std::move(name)) {
    auto transform = std::make_unique<Transform>();
    transform->_gameObject = this;
    transform->_isTransform = true;
    _transform = transform.get();
    _components.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    std::unique_ptr<GameObject> object(new GameObject(std::move(name)));
    GameObject* created = object.get();
    if (parent != nullptr) {
        GameObject* owner = parent->GetGameObject();
        if (owner->IsDestroyed()) {
            // The local unique_ptr still owns the new object here, so the throw also frees it.
            throw std::logic_error("cannot create '" + created->_name + "' under destroyed '" + owner->_name + "'");
        }
        owner->AdoptChild(std::move(object));
    } else {
        Scene& scene = SceneManager::ActiveScene();
        scene._roots.push_back(std::move(object));
        created->_scene = &scene;
    }
    // The result depends on the parent's state, so it can be worked out only once the object is in
    // place.
    created->RefreshActiveInHierarchy();
    return created;
}

std::unique_ptr<GameObject> GameObject::CreateDetached(std::string name) {
    return std::unique_ptr<GameObject>(new GameObject(std::move(name)));
}

// Copies depth-first and records each original with its copy, so that references can be remapped
// once the whole tree exists. Components and children already due for destruction are left out.
// The copy is given no scene; placing it is up to the caller.
std::unique_ptr<GameObject> GameObject::CloneTree(const GameObject& original, CloneMap& copies) {
    std::unique_ptr<GameObject> copy(new GameObject(original._name));
    copy->_tag = original._tag;
    copy->_activeSelf = original._activeSelf;
    // Drops the transform the constructor made, since the clone of the original's takes its place.
    // Until the loop sets _transform again, it points to freed memory and must not be used.
    copy->_components.clear();
    for (const auto& component : original._components) {
        if (component->DestroyRequested()) {
            continue;
        }
        std::unique_ptr<Component> clone = component->Clone();
        clone->_gameObject = copy.get();
        if (component.get() == original._transform) {
            // The copy constructor of Component carries over only the enabled flag, so this mark
            // has to be set again.
            clone->_isTransform = true;
            copy->_transform = static_cast<Transform*>(clone.get());
        }
        copies.Add(*component, *clone);
        copy->_components.push_back(std::move(clone));
    }
    copies.Add(original, *copy);
    for (const auto& child : original._children) {
        if (child->DestroyRequested()) {
            continue;
        }
        std::unique_ptr<GameObject> childCopy = CloneTree(*child, copies);
        childCopy->_parent = copy.get();
        copy->_children.push_back(std::move(childCopy));
    }
    return copy;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    _activeSelf = active;
    // The children's own flags stay as they are, but their activity in the hierarchy follows from
    // this object, so the whole subtree is synced.
    Lifecycle::SyncSubtree(*this);
}

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) {
        throw std::out_of_range("child " + std::to_string(index) + " of '" + _name + "', which has " +
                                std::to_string(ChildCount()) + " children");
    }
    return _children[static_cast<std::size_t>(index)].get();
}

// Every check comes before the first change, so a refused move leaves the tree as it was.
void GameObject::SetParent(Transform* parent, bool worldPositionStays) {
    GameObject* newParent = parent != nullptr ? parent->GetGameObject() : nullptr;
    if (IsDestroyed()) {
        throw std::logic_error("SetParent on destroyed '" + _name + "'");
    }
    if (newParent == _parent) {
        return;
    }
    // A cycle would leave the objects owning each other outside every scene, and the walk up the
    // parents in IsAncestorOf might never end.
    if (newParent != nullptr && (newParent == this || IsAncestorOf(*newParent))) {
        throw std::invalid_argument("'" + _name + "' cannot become a child of itself or of its descendant '" +
                                    newParent->_name + "'");
    }
    if (newParent != nullptr && newParent->IsDestroyed()) {
        throw std::logic_error("cannot move '" + _name + "' under destroyed '" + newParent->_name + "'");
    }
    // Without a scene, a top object is in no list it could be taken from, and a child has no root
    // list to go to. Moving between two parents is still allowed.
    if (_scene == nullptr && (_parent == nullptr || newParent == nullptr)) {
        throw std::logic_error("'" + _name + "' belongs to no scene: it cannot leave its owner or become a root");
    }
    // World values depend on the old parent, so they are read before the move.
    const Vector3 position = _transform->Position();
    const Quaternion rotation = _transform->Rotation();
    const Vector3 scale = _transform->LossyScale();

    std::unique_ptr<GameObject> self = ReleaseFromOwner();
    if (newParent != nullptr) {
        newParent->AdoptChild(std::move(self));
    } else {
        // Cleared only now, because ReleaseFromOwner finds the old list through _parent.
        _parent = nullptr;
        _scene->_roots.push_back(std::move(self));
    }
    if (worldPositionStays) {
        _transform->SetPosition(position);
        _transform->SetRotation(rotation);
        const Vector3 parentScale = newParent != nullptr ? newParent->_transform->LossyScale() : Vector3::One();
        const auto divide = [](float value, float by, float fallback) { return by != 0.0f ? value / by : fallback; };
        const Vector3 local = _transform->LocalScale();
        // A world scale of 6 under a parent scale of 2 gives a local scale of 3. On an axis where
        // the parent's scale is 0 no local value can restore the world scale, so the present one
        // stays.
        _transform->SetLocalScale({divide(scale.x, parentScale.x, local.x), divide(scale.y, parentScale.y, local.y),
                                   divide(scale.z, parentScale.z, local.z)});
    }
    Lifecycle::SyncSubtree(*this);
}

int GameObject::SiblingIndex() const {
    // Such an object is in no list, and Siblings would go through a null scene.
    if (_parent == nullptr && _scene == nullptr) {
        return 0;
    }
    const auto& siblings = Siblings();
    const auto found = std::find_if(siblings.begin(), siblings.end(), [this](const auto& s) { return s.get() == this; });
    return static_cast<int>(found - siblings.begin());
}

void GameObject::SetSiblingIndex(int index) {
    if (_parent == nullptr && _scene == nullptr) {
        return;
    }
    auto& siblings = Siblings();
    const int last = static_cast<int>(siblings.size()) - 1;
    const auto from = siblings.begin() + SiblingIndex();
    // An index out of range goes to the nearest end. In A B C D, moving A to 2 gives B C A D, and
    // moving D to 1 gives A D B C; the others keep their order.
    const auto to = siblings.begin() + std::clamp(index, 0, last);
    if (from < to) {
        std::rotate(from, from + 1, to + 1);
    } else if (to < from) {
        std::rotate(to, from, from + 1);
    }
    if (from != to) {
        Lifecycle::Reordered(*this);
    }
}

void GameObject::MarkPersistent() {
    if (_parent != nullptr) {
        throw std::logic_error("only root objects can be made persistent; '" + _name + "' has a parent");
    }
    if (_scene == nullptr || IsDestroyed()) {
        throw std::logic_error("'" + _name + "' is destroyed or belongs to no scene; it cannot be made persistent");
    }
    if (_scene->IsPersistent()) {
        return;
    }
    std::unique_ptr<GameObject> self = ReleaseFromOwner();
    Scene& persistent = SceneManager::PersistentScene();
    persistent._roots.push_back(std::move(self));
    // Comes after the release, which finds the old root list through _scene. The descendants hold
    // their own scene pointers, so they are changed too.
    SetSceneRecursive(&persistent);
}

bool GameObject::IsPersistent() const { return _scene != nullptr && _scene->IsPersistent(); }

void GameObject::Attach(std::unique_ptr<Component> component) {
    if (IsDestroyed()) {
        throw std::logic_error("AddComponent on destroyed '" + _name + "'");
    }
    Component& added = *component;
    added._gameObject = this;
    _components.push_back(std::move(component));
    Lifecycle::WalkGuard guard;
    // The component is already in the list and knows its owner, so hooks run from here find it in
    // place.
    Lifecycle::Sync(added);
}

// Replaces a plain transform with a RectTransform that takes over its local values; later calls
// return the same one. Transform pointers fetched before the swap must not be kept.
RectTransform* GameObject::UseRectTransform() {
    if (auto* existing = dynamic_cast<RectTransform*>(_transform)) {
        return existing;
    }
    auto rect = std::make_unique<RectTransform>();
    rect->_gameObject = this;
    rect->_isTransform = true;
    rect->SetLocalRotation(_transform->LocalRotation());
    rect->SetLocalScale(_transform->LocalScale());
    rect->SetLocalPosition(_transform->LocalPosition());
    RectTransform* added = rect.get();
    std::unique_ptr<Component> replaced = std::exchange(_components.front(), std::move(rect));
    // Set before the old transform is discarded, so the object has a current transform throughout.
    _transform = added;
    Lifecycle::Discard(std::move(replaced));
    return added;
}

void GameObject::AdoptChild(std::unique_ptr<GameObject> child) {
    child->_parent = this;
    child->SetSceneRecursive(_scene);
    // The child already knows its parent and scene here but is not yet in _children.
    Lifecycle::Attached(*child);
    _children.push_back(std::move(child));
}

// Needs a parent or a scene. It leaves _parent and _scene at their old values, so the caller must
// update them after placing the object.
std::unique_ptr<GameObject> GameObject::ReleaseFromOwner() {
    Lifecycle::Detaching(*this);
    auto& siblings = Siblings();
    const auto found = std::find_if(siblings.begin(), siblings.end(), [this](const auto& s) { return s.get() == this; });
    // Moved out before the erase, which would otherwise destroy the object.
    std::unique_ptr<GameObject> self = std::move(*found);
    siblings.erase(found);
    return self;
}

std::vector<std::unique_ptr<GameObject>>& GameObject::Siblings() const {
    return _parent != nullptr ? _parent->_children : _scene->_roots;
}

void GameObject::SetSceneRecursive(Scene* scene) {
    _scene = scene;
    for (const auto& child : _children) {
        child->SetSceneRecursive(scene);
    }
}

// Works from the top down, because each child reads the flag its parent has just been given.
void GameObject::RefreshActiveInHierarchy() {
    _activeInHierarchy = _activeSelf && (_parent == nullptr || _parent->_activeInHierarchy);
    for (const auto& child : _children) {
        child->RefreshActiveInHierarchy();
    }
}

// Starts at the parent, so an object is not its own ancestor; SetParent tests that case
// separately.
bool GameObject::IsAncestorOf(const GameObject& other) const {
    for (const GameObject* ancestor = other._parent; ancestor != nullptr; ancestor = ancestor->_parent) {
        if (ancestor == this) {
            return true;
        }
    }
    return false;
}

// An object outside any scene can still count as active in its hierarchy, hence the separate scene
// test.
bool GameObject::IsLive() const { return _scene != nullptr && _activeInHierarchy && !IsDestroyed(); }

}  // namespace engine
