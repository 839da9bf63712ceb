#pragma once

#include "engine/core/JobQueue.h"

namespace services {

// The background thread that completes the Firebase stand-in's asynchronous calls, one job at a
// time in the order they were queued; a fetch's wait ends when the worker stops at exit.
class FirebaseWorker {
public:
    FirebaseWorker() = delete;

    static engine::JobQueue& Shared();
};

}  // namespace services
