/*
 * Tests a queue that runs posted jobs on one worker thread of its own. The jobs write into plain
 * variables of the test, without locks, and the test reads them only after a promise or the
 * worker's join shows that the writing is over. The tests cover order, posts from several threads,
 * jobs that throw, and shutdown while a job is waiting.
 */
#include "engine/core/JobQueue.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Collects what the worker reports; read only after the worker has been seen to pass it.
struct Reported {
    std::mutex mutex;
    std::vector<std::string> errors;
    // The returned function keeps a pointer to this object and is called on the worker thread. A
    // Reported must therefore outlive its queue, which is why the tests declare it first.
    engine::JobQueue::ErrorReport Report() {
        return [this](const std::exception& error) {
            std::lock_guard lock(mutex);
            errors.emplace_back(error.what());
        };
    }
};

// Posts a job that fulfils a promise, and waits for it: every job posted before has run.
void WaitForQueued(engine::JobQueue& queue) {
    std::promise<void> reached;
    // This marks the end of the queue only because one worker runs jobs in post order. Called from
    // within a job it would wait forever, since the worker could not get to the marker.
    queue.Post([&reached](std::stop_token) { reached.set_value(); });
    reached.get_future().wait();
}

TEST(JobQueueTest, RunsJobsOneAtATimeInPostOrderOnItsOwnThread) {
    Reported reported;
    engine::JobQueue queue(reported.Report());
    constexpr int kJobs = 200;
    std::vector<int> order;  // touched only by the worker until `finished` is reached
    std::vector<std::thread::id> threads;
    std::promise<void> finished;
    // An empty job must not keep the worker from running the ones after it.
    queue.Post({});
    for (int i = 0; i < kJobs; ++i) {
        // The index is captured by value, because the loop moves on before the job runs.
        queue.Post([&, i](std::stop_token) {
            order.push_back(i);
            threads.push_back(std::this_thread::get_id());
            // The last job of the loop posts one more, so -1 has to come after all the numbers and
            // the total is 201.
            if (i == kJobs - 1) {
                // A job may post; what it posts runs after it.
                queue.Post([&](std::stop_token) {
                    order.push_back(-1);
                    finished.set_value();
                });
            }
        });
    }
    finished.get_future().wait();
    ASSERT_EQ(order.size(), static_cast<std::size_t>(kJobs + 1));
    for (int i = 0; i < kJobs; ++i) {
        ASSERT_EQ(order[i], i);
    }
    EXPECT_EQ(order.back(), -1);
    for (const auto& id : threads) {
        ASSERT_NE(id, std::this_thread::get_id());
        ASSERT_EQ(id, threads.front());
    }
}

TEST(JobQueueTest, KeepsEachPostingThreadsOrder) {
    Reported reported;
    engine::JobQueue queue(reported.Report());
    constexpr int kThreads = 4;
    constexpr int kPerThread = 300;
    std::vector<std::vector<int>> seen(kThreads);
    {
        // Leaving the block destroys the threads, which joins them. Every job is therefore queued
        // before the marker that WaitForQueued posts.
        std::vector<std::jthread> posters;
        for (int t = 0; t < kThreads; ++t) {
            posters.emplace_back([&, t] {
                for (int i = 0; i < kPerThread; ++i) {
                    // Only the worker writes to these lists, so they need no lock even though four
                    // threads post. Order is promised within each thread's jobs, not between
                    // threads.
                    queue.Post([&seen, t, i](std::stop_token) { seen[t].push_back(i); });
                }
            });
        }
    }
    WaitForQueued(queue);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kPerThread));
        for (int i = 0; i < kPerThread; ++i) {
            ASSERT_EQ(seen[t][i], i);
        }
    }
}

TEST(JobQueueTest, AThrowingJobIsReportedOnceAndTheWorkerGoesOn) {
    Reported reported;
    engine::JobQueue queue(reported.Report());
    bool ranAfter = false;
    queue.Post([](std::stop_token) { throw std::runtime_error("broken"); });
    // This value is not a std::exception and has no text of its own, so it is reported as "unknown
    // error".
    queue.Post([](std::stop_token) { throw 42; });
    queue.Post([&](std::stop_token) { ranAfter = true; });
    WaitForQueued(queue);
    EXPECT_TRUE(ranAfter);
    std::lock_guard lock(reported.mutex);
    EXPECT_EQ(reported.errors, (std::vector<std::string>{"broken", "unknown error"}));
}

TEST(JobQueueTest, ShutdownEndsTheRunningJobsWaitJoinsAndDropsWhatIsQueued) {
    Reported reported;
    std::promise<void> started;
    bool waitEndedByStop = false;
    bool queuedJobRan = false;
    // Held in an optional so that the test can destroy the queue at a moment of its choosing and
    // check the outcome afterwards.
    std::optional<engine::JobQueue> queue(std::in_place, reported.Report());
    queue->Post([&](std::stop_token stop) {
        std::mutex mutex;
        std::condition_variable_any never;
        std::unique_lock lock(mutex);
        started.set_value();
        // The predicate is always false, so the wait can end only by a stop request, and it then
        // returns false. Negated, that gives true when shutdown woke the job.
        waitEndedByStop = !never.wait(lock, stop, [] { return false; }) && stop.stop_requested();
    });
    queue->Post([&](std::stop_token) { queuedJobRan = true; });
    // The first job must be running before the queue is destroyed; otherwise shutdown might drop
    // it together with the second.
    started.get_future().wait();
    queue.reset();  // returns only once the worker has joined
    EXPECT_TRUE(waitEndedByStop);
    EXPECT_FALSE(queuedJobRan);
    // The worker has joined, so the list can be read here without taking the lock.
    EXPECT_TRUE(reported.errors.empty());
}

}  // namespace
