/*
 * Runs posted jobs on one worker thread: Post appends under the lock and signals, and Run takes
 * jobs off the front and calls each with the lock released.
 */
#include "engine/core/JobQueue.h"

#include <stdexcept>
#include <utility>

namespace engine {

JobQueue::JobQueue(ErrorReport reportError)
    : _reportError(std::move(reportError)), _thread([this](std::stop_token stop) { Run(std::move(stop)); }) {}

JobQueue::~JobQueue() {
    _thread.request_stop();
    _thread.join();
}

void JobQueue::Post(Job job) {
    if (!job) {
        return;
    }
    {
        std::lock_guard lock(_mutex);
        _jobs.push_back(std::move(job));
    }
    _posted.notify_one();
}

void JobQueue::Run(std::stop_token stop) {
    while (!stop.stop_requested()) {
        Job job;
        {
            std::unique_lock lock(_mutex);
            // The wait gives back the predicate's value, so false means a stop was requested with
            // nothing queued.
            if (!_posted.wait(lock, stop, [this] { return !_jobs.empty(); })) {
                return;
            }
            // Moved out under the lock, so Post can add jobs while this one runs.
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        try {
            job(stop);
        } catch (const std::exception& error) {
            _reportError(error);
        } catch (...) {
            _reportError(std::runtime_error("unknown error"));
        }
    }
}

}  // namespace engine
