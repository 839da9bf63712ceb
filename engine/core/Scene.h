#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// The root objects of one scene, in hierarchy order. There are two: the active scene, which
// scene loads replace, and the persistent scene, which holds objects marked persistent.
class Scene {
public:
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    bool IsPersistent() const { return _persistent; }

    // Roots not destroyed, in hierarchy order.
    std::vector<GameObject*> RootObjects() const;
    int RootCount() const { return static_cast<int>(_roots.size()); }

private:
    friend class GameObject;
    friend class Lifecycle;
    friend class Object;
    friend class SceneManager;

    Scene(std::string name, bool persistent);

    std::string _name;
    bool _persistent;
    std::vector<std::unique_ptr<GameObject>> _roots;
};

}  // namespace engine
