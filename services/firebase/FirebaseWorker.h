#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

namespace services {

// The background thread that completes the Firebase stand-in's asynchronous calls, one job at a
// time in the order they were queued. A job gets the worker's stop token, so a long wait (a
// fetch) ends when the worker stops at exit. A job that throws is logged and the worker goes on.
class FirebaseWorker {
public:
    using Job = std::function<void(std::stop_token)>;

    static FirebaseWorker& Shared();

    FirebaseWorker();
    ~FirebaseWorker();  // stops after the running job; queued jobs are dropped
    FirebaseWorker(const FirebaseWorker&) = delete;
    FirebaseWorker& operator=(const FirebaseWorker&) = delete;

    void Queue(Job job);

private:
    void Run(std::stop_token stop);

    std::mutex _mutex;
    std::condition_variable_any _queued;
    std::deque<Job> _jobs;
    std::jthread _thread;  // last, so it starts after the queue exists and stops before it goes
};

}  // namespace services
