#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <thread>
#include <vector>

namespace Tarvix {

// The analytics' work that stays off the frame: what the sinks record is written, its log texts
// are built and the platform sink's queue and outbox are kept on one background thread, which
// runs the jobs in the order they were posted. After each run of the jobs that were waiting, the
// batch-end actions run (the outbox is written there, once for the whole run).
//
// The SDK makes one at start-up and destroys it at shut-down; a host (a test) may make its own
// first. One lives at a time, the current one. Jobs posted while none lives wait for the next,
// which runs them before any other; the thread starts with the first job.
class TKAnalyticsWorker {
public:
    using Job = std::function<void()>;

    // Becomes the current worker. A second one while another lives is refused with
    // std::logic_error.
    TKAnalyticsWorker();
    // Ceases to be the current one, runs what was posted to it with the batch end after it, and
    // stops. Posts that come during or after it wait for the next worker.
    ~TKAnalyticsWorker();
    TKAnalyticsWorker(const TKAnalyticsWorker&) = delete;
    TKAnalyticsWorker& operator=(const TKAnalyticsWorker&) = delete;

    // The current worker; none between the end of one and the next.
    static TKAnalyticsWorker* Current();

    // Any thread; never waits for the worker.
    static void Post(Job job);
    // The thread that makes and ends the worker (the main thread): `fill` writes a record there
    // and then, and `Handler` gets it on the worker, after every job posted before. The record is
    // lent by a pool the worker keeps for the handler (see TKAnalyticsRecordPool); without a
    // worker it is made for this event alone and waits with it.
    template <auto Handler, typename Fill>
    static void PostRecord(Fill&& fill);
    // Adds an action that runs on every worker after every run of jobs.
    static void AtBatchEnd(Job action);
    // Returns once every job posted to the current worker before the call has run, with the
    // batch end after it; at once without a worker. Any thread but the worker's, while the owner
    // does not end the worker.
    static void Flush();

    // What a worker keeps for each record handler (see TKAnalyticsRecordPool). Both calls come
    // with the worker's lock held.
    class Pool {
    public:
        virtual ~Pool() = default;
        // Lends a record to be filled.
        virtual void* Take() = 0;
        // On the worker, after a run: the run's records go back.
        virtual void EndRun() = 0;
    };

private:
    struct Lent {
        Pool* pool;
        void* record;
    };
    template <typename Handler>
    struct HandlerOf;
    template <typename Record>
    struct HandlerOf<void (*)(Record&)> {
        using RecordType = Record;
    };

    // A record of the pool the current worker keeps at `index`, which `make` makes on first use;
    // nothing without a worker.
    static Lent TakeRecord(std::size_t index, std::unique_ptr<Pool> (*make)());
    static std::size_t NewPoolIndex();
    template <auto Handler>
    static std::size_t PoolIndex() {
        static const std::size_t index = NewPoolIndex();
        return index;
    }

    // The caller holds the lock.
    void Push(Job job);
    void GrowJobs();
    void Run(std::stop_token stop);

    std::condition_variable_any _changed;
    std::vector<Job> _jobs;
    // The run being worked through, swapped with `_jobs`, so both keep their room.
    std::vector<Job> _run;
    std::vector<std::unique_ptr<Pool>> _pools;
    std::uint64_t _posted = 0;
    std::uint64_t _done = 0;
    // The worker sleeps until woken; only then does a post wake it.
    bool _idle = false;
    // Declared last: stopped and joined first, while everything it uses still exists.
    std::jthread _thread;
};

}  // namespace Tarvix
