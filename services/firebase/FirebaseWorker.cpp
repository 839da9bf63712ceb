#include "services/firebase/FirebaseWorker.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/platform/Log.h"

namespace services {

FirebaseWorker& FirebaseWorker::Shared() {
    static FirebaseWorker worker;
    return worker;
}

FirebaseWorker::FirebaseWorker() : _thread([this](std::stop_token stop) { Run(std::move(stop)); }) {}

FirebaseWorker::~FirebaseWorker() {
    _thread.request_stop();
    _thread.join();
}

void FirebaseWorker::Queue(Job job) {
    {
        std::lock_guard lock(_mutex);
        _jobs.push_back(std::move(job));
    }
    _queued.notify_one();
}

void FirebaseWorker::Run(std::stop_token stop) {
    while (!stop.stop_requested()) {
        Job job;
        {
            std::unique_lock lock(_mutex);
            if (!_queued.wait(lock, stop, [this] { return !_jobs.empty(); })) {
                return;
            }
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        try {
            job(stop);
        } catch (const std::exception& error) {
            engine::Log::Error(std::string("[FirebaseWorker] A Firebase continuation failed: ") + error.what());
        }
    }
}

}  // namespace services
