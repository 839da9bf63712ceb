#include "engine/core/Event.h"

#include <benchmark/benchmark.h>

static void BM_RaiseEventTenSubscribers(benchmark::State& state) {
    engine::Event<int> event;
    int sum = 0;
    for (int i = 0; i < 10; ++i) {
        event.Subscribe([&sum](int value) { sum += value; });
    }
    for (auto _ : state) {
        event.Raise(1);
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_RaiseEventTenSubscribers);

BENCHMARK_MAIN();
