#pragma once

#include <benchmark/benchmark.h>

namespace bench {

// Google Benchmark's main, for a program that has its own state to end after the runs (a session
// to close, a folder to remove) before the statics go. Returns the program's exit code.
inline int RunBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
