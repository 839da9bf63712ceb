#include "sdk/core/TKAnalyticsWorker.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "services/firebase/FirebaseAnalytics.h"

namespace Tarvix {

namespace {

// How long the worker keeps looking for more jobs after a run before it sleeps until woken.
constexpr std::chrono::milliseconds kLinger{20};
// The room for posted jobs made on the first post.
constexpr std::size_t kFirstRoom = 1024;

struct WorkerState {
    std::mutex mutex;
    std::condition_variable_any changed;
    std::vector<TKAnalyticsWorker::Job> jobs;
    // The run being worked through, swapped with `jobs`, so both keep their room.
    std::vector<TKAnalyticsWorker::Job> run;
    std::vector<TKAnalyticsWorker::Job> batchEnd;
    std::uint64_t posted = 0;
    std::uint64_t done = 0;
    // The worker sleeps until woken; only then does a post wake it.
    bool idle = false;
    // Declared last: stopped and joined first, while everything it uses still exists.
    std::jthread thread;

    WorkerState() {
        // What the jobs reach is made first, so it outlives the worker at the end of the process.
        const engine::LogCapture touchLog;
        services::FirebaseAnalytics::RecordFile();
        engine::Settings::Has("tarvix.analytics_outbox_max_events");
        thread = std::jthread([this](std::stop_token stop) { Run(stop); });
    }

    ~WorkerState() {
        thread.request_stop();
        changed.notify_all();
    }

    // Doubles the room for posted jobs and touches it at once, so that the memory's first use
    // costs this post rather than one post in every hundred. The caller holds the lock.
    void GrowJobs() {
        const std::size_t posted = jobs.size();
        jobs.resize(std::max<std::size_t>(kFirstRoom, 2 * jobs.capacity()));
        jobs.resize(posted);
    }

    static void RunGuarded(const TKAnalyticsWorker::Job& job) {
        try {
            job();
        } catch (const std::exception& error) {
            engine::Log::Error(std::string("[TKAnalyticsWorker] An analytics job failed: ") + error.what());
        } catch (...) {
            engine::Log::Error("[TKAnalyticsWorker] An analytics job failed.");
        }
    }

    // Runs until stopped, and then what was still posted.
    void Run(std::stop_token stop) {
        std::unique_lock lock(mutex);
        for (;;) {
            // Jobs that come while the worker lingers wait for its next look, so a post costs the
            // frame no wake-up; only a worker asleep for good is woken.
            if (!changed.wait_for(lock, stop, kLinger, [this] { return !jobs.empty(); }) && !stop.stop_requested()) {
                idle = true;
                changed.wait(lock, stop, [this] { return !jobs.empty(); });
                idle = false;
            }
            if (jobs.empty()) {
                return;
            }
            run.swap(jobs);
            const std::uint64_t reached = posted;
            lock.unlock();
            for (const auto& job : run) {
                RunGuarded(job);
            }
            run.clear();
            // Read after the jobs, which may have added one.
            lock.lock();
            const std::vector<TKAnalyticsWorker::Job> actions = batchEnd;
            lock.unlock();
            for (const auto& action : actions) {
                RunGuarded(action);
            }
            lock.lock();
            done = reached;
            changed.notify_all();
        }
    }
};

WorkerState& State() {
    static WorkerState state;
    return state;
}

}  // namespace

void TKAnalyticsWorker::Post(Job job) {
    WorkerState& state = State();
    bool wake = false;
    {
        std::lock_guard lock(state.mutex);
        if (state.jobs.size() == state.jobs.capacity()) {
            state.GrowJobs();
        }
        state.jobs.push_back(std::move(job));
        ++state.posted;
        wake = state.idle;
    }
    if (wake) {
        state.changed.notify_all();
    }
}

void TKAnalyticsWorker::AtBatchEnd(Job action) {
    WorkerState& state = State();
    std::lock_guard lock(state.mutex);
    state.batchEnd.push_back(std::move(action));
}

void TKAnalyticsWorker::Flush() {
    WorkerState& state = State();
    std::unique_lock lock(state.mutex);
    const std::uint64_t target = state.posted;
    state.changed.notify_all();
    state.changed.wait(lock, [&] { return state.done >= target; });
}

}  // namespace Tarvix
