/*
 * Lists a scene's live roots: a destroyed root can still sit in _roots, so RootObjects() may
 * return fewer than RootCount() says.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace engine {

Scene::Scene(std::string name, bool persistent) : _name(std::move(name)), _persistent(persistent) {}

Scene::~Scene() = default;

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> roots;
    roots.reserve(_roots.size());
    for (const auto& root : _roots) {
        if (!root->IsDestroyed()) {
            roots.push_back(root.get());
        }
    }
    return roots;
}

}  // namespace engine
