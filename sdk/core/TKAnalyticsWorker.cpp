#include "sdk/core/TKAnalyticsWorker.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/platform/Log.h"

namespace Tarvix {

namespace {

// How long the worker keeps looking for more jobs after a run before it sleeps until woken.
constexpr std::chrono::milliseconds kLinger{20};
// The room for posted jobs made on the first post.
constexpr std::size_t kFirstRoom = 1024;

// Posting needs these whether a worker lives or not. Constant-initialised, so they outlive every
// worker, also one a static owns. `queueLock` guards the rest and the current worker's queue.
constinit std::mutex queueLock;
constinit TKAnalyticsWorker* current = nullptr;
// Posted while no worker lived: the next one runs them first.
constinit std::vector<TKAnalyticsWorker::Job> waiting;
constinit std::vector<TKAnalyticsWorker::Job> batchEnd;
constinit std::atomic<std::size_t> poolCount{0};

void RunGuarded(const TKAnalyticsWorker::Job& job) {
    try {
        job();
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("[TKAnalyticsWorker] An analytics job failed: ") + error.what());
    } catch (...) {
        engine::Log::Error("[TKAnalyticsWorker] An analytics job failed.");
    }
}

}  // namespace

TKAnalyticsWorker::TKAnalyticsWorker() {
    std::lock_guard lock(queueLock);
    if (current != nullptr) {
        throw std::logic_error("An analytics worker is already running");
    }
    current = this;
    for (Job& job : waiting) {
        Push(std::move(job));
    }
    waiting.clear();
}

TKAnalyticsWorker::~TKAnalyticsWorker() {
    {
        std::lock_guard lock(queueLock);
        current = nullptr;
    }
    _thread.request_stop();
    _changed.notify_all();
}

TKAnalyticsWorker* TKAnalyticsWorker::Current() {
    std::lock_guard lock(queueLock);
    return current;
}

void TKAnalyticsWorker::Post(Job job) {
    std::lock_guard lock(queueLock);
    if (current == nullptr) {
        waiting.push_back(std::move(job));
        return;
    }
    current->Push(std::move(job));
    // Under the lock: the worker may end as soon as it is released.
    if (current->_idle) {
        current->_changed.notify_all();
    }
}

void TKAnalyticsWorker::AtBatchEnd(Job action) {
    std::lock_guard lock(queueLock);
    batchEnd.push_back(std::move(action));
}

void TKAnalyticsWorker::Flush() {
    std::unique_lock lock(queueLock);
    TKAnalyticsWorker* const worker = current;
    if (worker == nullptr) {
        return;
    }
    const std::uint64_t target = worker->_posted;
    worker->_changed.notify_all();
    worker->_changed.wait(lock, [&] { return worker->_done >= target; });
}

TKAnalyticsWorker::Lent TKAnalyticsWorker::TakeRecord(std::size_t index, std::unique_ptr<Pool> (*make)()) {
    std::lock_guard lock(queueLock);
    if (current == nullptr) {
        return {nullptr, nullptr};
    }
    std::vector<std::unique_ptr<Pool>>& pools = current->_pools;
    if (pools.size() <= index) {
        pools.resize(index + 1);
    }
    if (pools[index] == nullptr) {
        pools[index] = make();
    }
    return {pools[index].get(), pools[index]->Take()};
}

std::size_t TKAnalyticsWorker::NewPoolIndex() { return poolCount++; }

void TKAnalyticsWorker::Push(Job job) {
    if (_jobs.size() == _jobs.capacity()) {
        GrowJobs();
    }
    _jobs.push_back(std::move(job));
    ++_posted;
    if (!_thread.joinable()) {
        _thread = std::jthread([this](std::stop_token stop) { Run(stop); });
    }
}

// Doubles the room for posted jobs and touches it at once, so that the memory's first use costs
// this post rather than one post in every hundred.
void TKAnalyticsWorker::GrowJobs() {
    const std::size_t posted = _jobs.size();
    _jobs.resize(std::max<std::size_t>(kFirstRoom, 2 * _jobs.capacity()));
    _jobs.resize(posted);
}

// Runs until stopped, and then what was still posted.
void TKAnalyticsWorker::Run(std::stop_token stop) {
    std::unique_lock lock(queueLock);
    for (;;) {
        // Jobs that come while the worker lingers wait for its next look, so a post costs the
        // frame no wake-up; only a worker asleep for good is woken.
        if (!_changed.wait_for(lock, stop, kLinger, [this] { return !_jobs.empty(); }) && !stop.stop_requested()) {
            _idle = true;
            _changed.wait(lock, stop, [this] { return !_jobs.empty(); });
            _idle = false;
        }
        if (_jobs.empty()) {
            return;
        }
        _run.swap(_jobs);
        const std::uint64_t reached = _posted;
        lock.unlock();
        for (const Job& job : _run) {
            RunGuarded(job);
        }
        _run.clear();
        // Read after the jobs, which may have added one.
        lock.lock();
        const std::vector<Job> actions = batchEnd;
        lock.unlock();
        for (const Job& action : actions) {
            RunGuarded(action);
        }
        lock.lock();
        for (const std::unique_ptr<Pool>& pool : _pools) {
            if (pool != nullptr) {
                pool->EndRun();
            }
        }
        _done = reached;
        _changed.notify_all();
    }
}

}  // namespace Tarvix
