#pragma once

#include <cstddef>
#include <memory>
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
// The worker owns its pools (TKAnalyticsWorker::PostRecord makes them) and destroys them after
// its last run.
template <typename Record>
class TKAnalyticsRecordPool final : public TKAnalyticsWorker::Pool {
public:
    using Handler = void (*)(Record&);

    // The parameters a record makes room for when its block is made, so that the block's first
    // touch covers them: most events have fewer.
    static constexpr std::size_t PARAMETER_ROOM = 4;

    explicit TKAnalyticsRecordPool(Handler handler) : _handler(handler) {}
    TKAnalyticsRecordPool(const TKAnalyticsRecordPool&) = delete;
    TKAnalyticsRecordPool& operator=(const TKAnalyticsRecordPool&) = delete;

    void* Take() override {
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

    // On the worker.
    void Handle(Record& record) {
        const Giving giving{*this, record};
        _handler(record);
    }

    void EndRun() override {
        _free.insert(_free.end(), _given.begin(), _given.end());
        _given.clear();
    }

private:
    static constexpr std::size_t kBlockSize = 512;

    // Returns the record to the pool's run list however the handler ends.
    struct Giving {
        TKAnalyticsRecordPool& pool;
        Record& record;
        ~Giving() { pool._given.push_back(&record); }
    };

    const Handler _handler;
    // Guarded by the worker's lock.
    std::vector<std::unique_ptr<Record[]>> _blocks;
    std::vector<Record*> _free;
    // The worker's: the records of the current run.
    std::vector<Record*> _given;
};

template <auto Handler, typename Fill>
void TKAnalyticsWorker::PostRecord(Fill&& fill) {
    using Record = typename HandlerOf<decltype(Handler)>::RecordType;
    using RecordPool = TKAnalyticsRecordPool<Record>;
    const Lent lent = TakeRecord(PoolIndex<Handler>(), []() -> std::unique_ptr<Pool> {
        return std::make_unique<RecordPool>(Handler);
    });
    if (lent.pool == nullptr) {
        auto record = std::make_shared<Record>();
        std::forward<Fill>(fill)(*record);
        Post([record] { Handler(*record); });
        return;
    }
    Record& record = *static_cast<Record*>(lent.record);
    std::forward<Fill>(fill)(record);
    Post([pool = static_cast<RecordPool*>(lent.pool), &record] { pool->Handle(record); });
}

}  // namespace Tarvix
