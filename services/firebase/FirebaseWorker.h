#pragma once

#include <stop_token>

#include "engine/core/JobQueue.h"

namespace services {

// The background thread that completes the Firebase stand-in's asynchronous calls, one job at a
// time in the order they were queued.
//
// The SDK makes one at start-up and destroys it at shut-down; a host (a test) may make its own
// first. One lives at a time, the current one. Jobs posted while none lives wait for the next,
// which runs them before any other.
class FirebaseWorker {
public:
    // Becomes the current worker. A second one while another lives is refused with
    // std::logic_error.
    FirebaseWorker();
    // Ceases to be the current one and stops after the running job, whose waits end; what was
    // still queued is dropped. Posts that come during or after it wait for the next worker.
    ~FirebaseWorker();
    FirebaseWorker(const FirebaseWorker&) = delete;
    FirebaseWorker& operator=(const FirebaseWorker&) = delete;

    // The current worker; none between the end of one and the next.
    static FirebaseWorker* Current();

    // Any thread, jobs included.
    static void Post(engine::JobQueue::Job job);

private:
    engine::JobQueue _queue;
};

}  // namespace services
