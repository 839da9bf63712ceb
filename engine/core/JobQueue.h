#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

namespace engine {

// One background thread that runs jobs one at a time in the order they were posted. A job gets
// the worker's stop token, so a long wait in it ends when the worker stops. A job that throws is
// reported and the worker goes on. The lock guards the queue only; no job runs under it.
class JobQueue {
public:
    using Job = std::function<void(std::stop_token)>;
    using ErrorReport = std::function<void(const std::exception&)>;

    explicit JobQueue(ErrorReport reportError);
    ~JobQueue();  // stops after the running job and joins; queued jobs are dropped
    JobQueue(const JobQueue&) = delete;
    JobQueue& operator=(const JobQueue&) = delete;

    // Any thread, jobs included. An empty job is ignored.
    void Post(Job job);

private:
    void Run(std::stop_token stop);

    ErrorReport _reportError;
    std::mutex _mutex;
    std::condition_variable_any _posted;
    std::deque<Job> _jobs;  // guarded by _mutex
    std::jthread _thread;   // last, so it starts after the queue exists and stops before it goes
};

}  // namespace engine
