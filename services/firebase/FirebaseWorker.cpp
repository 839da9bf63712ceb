#include "services/firebase/FirebaseWorker.h"

#include <exception>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Log.h"

namespace services {
namespace {

// Posting needs these whether a worker lives or not. Constant-initialised, so they outlive every
// worker, also one a static owns. `workerLock` guards the rest.
constinit std::mutex workerLock;
constinit FirebaseWorker* current = nullptr;
// Posted while no worker lived: the next one runs them first.
constinit std::vector<engine::JobQueue::Job> waiting;

}  // namespace

FirebaseWorker::FirebaseWorker()
    : _queue([](const std::exception& error) {
          engine::Log::Error(std::string("[FirebaseWorker] A Firebase continuation failed: ") + error.what());
      }) {
    std::lock_guard lock(workerLock);
    if (current != nullptr) {
        throw std::logic_error("A Firebase worker is already running");
    }
    current = this;
    for (engine::JobQueue::Job& job : waiting) {
        _queue.Post(std::move(job));
    }
    waiting.clear();
}

FirebaseWorker::~FirebaseWorker() {
    std::lock_guard lock(workerLock);
    current = nullptr;
}

FirebaseWorker* FirebaseWorker::Current() {
    std::lock_guard lock(workerLock);
    return current;
}

void FirebaseWorker::Post(engine::JobQueue::Job job) {
    std::lock_guard lock(workerLock);
    if (current == nullptr) {
        waiting.push_back(std::move(job));
        return;
    }
    // Under the lock: the worker may end as soon as it is released.
    current->_queue.Post(std::move(job));
}

}  // namespace services
