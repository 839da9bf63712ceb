#include "services/firebase/FirebaseMainThread.h"

#include <exception>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Log.h"

namespace services {
namespace {

struct PostedActions {
    std::mutex mutex;
    std::vector<std::function<void()>> actions;
};

// Worker threads may still post while the process exits, so the queue is never destroyed.
PostedActions& Posted() {
    static auto* posted = new PostedActions;
    return *posted;
}

}  // namespace

void FirebaseMainThread::Post(std::function<void()> action) {
    auto& posted = Posted();
    std::lock_guard lock(posted.mutex);
    posted.actions.push_back(std::move(action));
}

void FirebaseMainThread::EnsurePump() {
    if (engine::SceneManager::FindComponent<FirebaseMainThread>() != nullptr) {
        return;
    }
    auto* object = engine::GameObject::Create("FirebaseMainThread");
    object->MarkPersistent();
    object->AddComponent<FirebaseMainThread>();
}

void FirebaseMainThread::Update() {
    std::vector<std::function<void()>> due;
    {
        auto& posted = Posted();
        std::lock_guard lock(posted.mutex);
        due.swap(posted.actions);
    }
    for (const auto& action : due) {
        try {
            action();
        } catch (const std::exception& error) {
            engine::Log::Error(std::string("[FirebaseMainThread] A main-thread continuation failed: ") + error.what());
        }
    }
}

}  // namespace services
