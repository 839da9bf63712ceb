#pragma once

#include <functional>

namespace Tarvix {

// The analytics' work that stays off the frame: what the sinks record is written, its log texts
// are built and the platform sink's queue and outbox are kept on one background thread, which
// runs the jobs in the order they were posted. After each run of the jobs that were waiting, the
// batch-end actions run (the outbox is written there, once for the whole run).
class TKAnalyticsWorker {
public:
    using Job = std::function<void()>;

    TKAnalyticsWorker() = delete;

    // Any thread; never waits for the worker.
    static void Post(Job job);
    // Adds an action that runs on the worker after every run of jobs.
    static void AtBatchEnd(Job action);
    // Returns once every job posted before the call has run, with the batch end after it. Never
    // from a job.
    static void Flush();
};

}  // namespace Tarvix
