/*
 * Times the engine core with Google Benchmark: raising an event to ten subscribers, and running
 * one frame with a thousand idle objects, waiting routines or routines that resume. Setup and
 * teardown sit outside the timed loop. The frame loop is never handed the objects, so each frame
 * benchmark destroys its own before returning, lest they add to the next one's frames.
 */
#include "engine/core/Awaiters.h"
#include "engine/core/ComponentOf.h"
#include "engine/core/Event.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int ObjectCount = 1000;
constexpr double FrameSeconds = 1.0 / 60.0;

// Adds no behaviour of its own; it also serves as the owner that routines are started on.
class Idle : public engine::ComponentOf<Idle> {};

std::vector<engine::GameObject*> MakeIdleObjects() {
    std::vector<engine::GameObject*> objects;
    for (int i = 0; i < ObjectCount; ++i) {
        engine::GameObject* object = engine::GameObject::Create("Idle");
        object->AddComponent<Idle>();
        objects.push_back(object);
    }
    return objects;
}

void DestroyAll(const std::vector<engine::GameObject*>& objects) {
    for (engine::GameObject* object : objects) {
        engine::Object::DestroyImmediate(object);
    }
}

// At 60 frames a second this deadline is 6e10 frames away, so no routine wakes during a run.
engine::Routine WaitLong() { co_await engine::WaitForSeconds(1e9); }

// Has no end of its own. The co_await hands control back on each pass; without it the loop would
// never let go.
engine::Routine WaitEveryFrame() {
    while (true) {
        co_await engine::WaitForNextFrame();
    }
}

}  // namespace

static void BM_RaiseEventTenSubscribers(benchmark::State& state) {
    engine::Event<int> event;
    int sum = 0;
    for (int i = 0; i < 10; ++i) {
        event.Subscribe([&sum](int value) { sum += value; });
    }
    for (auto _ : state) {
        event.Raise(1);
    }
    // Keeps the sum in use, so the compiler cannot drop the subscribers' work.
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_RaiseEventTenSubscribers);

// bench_table looks this run up by name and holds it to 5 us.
static void BM_FrameWithThousandIdleObjects(benchmark::State& state) {
    const auto objects = MakeIdleObjects();
    engine::FrameLoop loop;
    for (auto _ : state) {
        loop.RunFrames(1, FrameSeconds);
    }
    DestroyAll(objects);
}
BENCHMARK(BM_FrameWithThousandIdleObjects);

// Routines waiting for a time far ahead: the frame only looks at the earliest deadline.
static void BM_FrameWithThousandWaitingRoutines(benchmark::State& state) {
    engine::GameObject* host = engine::GameObject::Create("Host");
    auto* owner = host->AddComponent<Idle>();
    for (int i = 0; i < ObjectCount; ++i) {
        owner->StartRoutine(WaitLong());
    }
    engine::FrameLoop loop;
    for (auto _ : state) {
        loop.RunFrames(1, FrameSeconds);
    }
    engine::Object::DestroyImmediate(host);
}
BENCHMARK(BM_FrameWithThousandWaitingRoutines);

// The busy case: every routine is resumed every frame.
static void BM_FrameResumingThousandRoutines(benchmark::State& state) {
    engine::GameObject* host = engine::GameObject::Create("Host");
    auto* owner = host->AddComponent<Idle>();
    for (int i = 0; i < ObjectCount; ++i) {
        owner->StartRoutine(WaitEveryFrame());
    }
    engine::FrameLoop loop;
    for (auto _ : state) {
        loop.RunFrames(1, FrameSeconds);
    }
    engine::Object::DestroyImmediate(host);
}
BENCHMARK(BM_FrameResumingThousandRoutines);

BENCHMARK_MAIN();
