#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "sdk/core/TKAnalyticsRecordPool.h"

namespace {

using namespace std::chrono_literals;
using Tarvix::TKAnalyticsWorker;

// Filled on the posting thread, read on the worker.
struct Probe {
    std::string text;
};

// Written by the worker's jobs only, read while none runs.
std::vector<std::string> handled;

void HandleProbe(Probe& probe) { handled.push_back(probe.text); }

void PostProbe(const std::string& text) {
    TKAnalyticsWorker::PostRecord<&HandleProbe>([&](Probe& probe) { probe.text = text; });
}

// A worker lives from its making to its end: what is posted while none lives waits, runs first
// on the next worker, and nothing runs once the worker it was posted to has ended.
TEST(TKAnalyticsWorkerTest, JobsWithoutAWorkerWaitForTheNextOneAndNothingRunsAfterItsEnd) {
    handled.clear();
    ASSERT_EQ(TKAnalyticsWorker::Current(), nullptr);
    PostProbe("before");
    TKAnalyticsWorker::Flush();
    EXPECT_TRUE(handled.empty()) << "a flush without a worker runs nothing";

    std::optional<TKAnalyticsWorker> first(std::in_place);
    EXPECT_EQ(TKAnalyticsWorker::Current(), &*first);
    EXPECT_THROW(TKAnalyticsWorker second, std::logic_error);
    PostProbe("first");
    TKAnalyticsWorker::Flush();
    EXPECT_EQ(handled, (std::vector<std::string>{"before", "first"}));

    PostProbe("posted before the end");
    first.reset();
    EXPECT_EQ(TKAnalyticsWorker::Current(), nullptr);
    EXPECT_EQ(handled.back(), "posted before the end") << "the end runs what was posted";

    std::atomic<bool> ran{false};
    TKAnalyticsWorker::Post([&] { ran = true; });
    PostProbe("between");
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(ran);
    EXPECT_EQ(handled.size(), 3u);

    const TKAnalyticsWorker next;
    PostProbe("next");
    TKAnalyticsWorker::Flush();
    EXPECT_TRUE(ran);
    EXPECT_EQ(handled, (std::vector<std::string>{"before", "first", "posted before the end", "between", "next"}));
}

}  // namespace
