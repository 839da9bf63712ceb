/*
 * Carries actions from other threads to the main thread through one process-wide queue. The queue
 * exists apart from the component, so Post works before there is a pump, but the actions run only
 * once EnsurePump has created one and its Update drains them.
 */
#include "services/firebase/FirebaseMainThread.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"

namespace services {
namespace {

// Worker threads may still post while the process exits, so the queue is never destroyed.
engine::MainThreadQueue& Posted() {
    static auto* posted = new engine::MainThreadQueue([](const std::exception& error) {
        engine::Log::Error(std::string("[FirebaseMainThread] A main-thread continuation failed: ") + error.what());
    });
    return *posted;
}

}  // namespace

void FirebaseMainThread::Post(std::function<void()> action) {
    Posted().Post(std::move(action));
}

void FirebaseMainThread::EnsurePump() {
    // Makes repeated calls harmless: a second pump would drain the same queue again in each frame.
    if (engine::SceneManager::FindComponent<FirebaseMainThread>() != nullptr) {
        return;
    }
    auto* object = engine::GameObject::Create("FirebaseMainThread");
    object->MarkPersistent();
    object->AddComponent<FirebaseMainThread>();
}

void FirebaseMainThread::Update() {
    Posted().Drain(engine::Time::DeltaTime(), engine::Time::UnscaledDeltaTime());
}

}  // namespace services
