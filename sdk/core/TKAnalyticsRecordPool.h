#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "sdk/core/TKAnalyticsWorker.h"

namespace Tarvix {

// Carries a sink's records from the thread that makes them to the analytics worker and back, so
// that making an event costs the frame neither an allocation for its job nor, once the records
// went round, memory it touches for the first time. The posting thread fills a pooled record in
// place, over its earlier content, so its texts and containers keep their room, and what that
// thread allocates it also frees. The worker hands the record to the pool's handler and keeps it
// until the run of jobs ends; then the run's records go back to the pool in one step, so the
// threads meet once a run, not once an event. The pool grows in blocks, each made in one call.
//
// A pool is never destroyed: the worker's batch end refers to it for the rest of the process.
template <typename Record>
class TKAnalyticsRecordPool {
public:
    using Handler = void (*)(Record&);

    // The parameters a record makes room for when its block is made, so that the block's first
    // touch covers them: most events have fewer.
    static constexpr std::size_t PARAMETER_ROOM = 4;

    explicit TKAnalyticsRecordPool(Handler handler) : _handler(handler) {
        TKAnalyticsWorker::AtBatchEnd([this] { EndRun(); });
    }
    TKAnalyticsRecordPool(const TKAnalyticsRecordPool&) = delete;
    TKAnalyticsRecordPool& operator=(const TKAnalyticsRecordPool&) = delete;

    // Any thread: `fill` writes the record there and then, and the handler gets it on the worker,
    // after every job posted before.
    template <typename Fill>
    void Post(Fill&& fill) {
        Record* pooled = Take();
        std::forward<Fill>(fill)(*pooled);
        TKAnalyticsWorker::Post([this, pooled] { Handle(*pooled); });
    }

private:
    static constexpr std::size_t kBlockSize = 512;

    // Returns the record to the pool's run list however the handler ends.
    struct Giving {
        TKAnalyticsRecordPool& pool;
        Record& record;
        ~Giving() { pool._given.push_back(&record); }
    };

    Record* Take() {
        std::lock_guard lock(_mutex);
        if (_free.empty()) {
            auto& block = _blocks.emplace_back(std::make_unique<Record[]>(kBlockSize));
            _free.reserve(_free.size() + kBlockSize);
            for (std::size_t index = 0; index < kBlockSize; ++index) {
                _free.push_back(&block[index]);
            }
        }
        Record* record = _free.back();
        _free.pop_back();
        return record;
    }

    void Handle(Record& record) {
        const Giving giving{*this, record};
        _handler(record);
    }

    void EndRun() {
        if (_given.empty()) {
            return;
        }
        std::lock_guard lock(_mutex);
        _free.insert(_free.end(), _given.begin(), _given.end());
        _given.clear();
    }

    const Handler _handler;
    std::mutex _mutex;
    // Guarded by _mutex.
    std::vector<std::unique_ptr<Record[]>> _blocks;
    std::vector<Record*> _free;
    // The worker's: the records of the current run.
    std::vector<Record*> _given;
};

}  // namespace Tarvix
