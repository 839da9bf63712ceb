#pragma once

#include "engine/core/FrameTiming.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// "1.23 ms"
std::string MillisecondsText(double seconds);

// The median and 99th percentile of frame costs, in seconds.
struct FramePercentiles {
    double p50 = 0.0;
    double p99 = 0.0;
};

// Frame costs over a span of frames: the whole frame, and its update and draw parts apart.
struct FrameSummary {
    std::int64_t frames = 0;
    FramePercentiles frame;
    FramePercentiles update;
    FramePercentiles draw;

    // "update p50 0.42 ms p99 1.20 ms | draw p50 3.10 ms p99 5.00 ms"
    std::string ToString() const;
};

// Percentiles of frame costs over the last window of frames and over every frame since the
// start. The window holds the newest frames whose steps add up to the window's seconds (the last
// second of a real-time run; the last game minute of a fixed-step run with a 60 s window), at most
// MAX_WINDOW_FRAMES of them, and its percentiles are exact. Since the start, costs are counted in
// buckets 1 % wide from 100 ns to 100 s (below 100 ns counts as 0), so those percentiles are
// within 1 % and the memory stays the same however long the game runs. A percentile q is the cost
// of the frame at rank ceil(q x frames), counted from the cheapest.
class FrameStatistics {
public:
    static constexpr std::size_t MAX_WINDOW_FRAMES = 8192;

    // Throws std::invalid_argument for a window that is not a positive finite number of seconds.
    explicit FrameStatistics(double windowSeconds = 1.0);

    void Add(const FrameTiming& timing);

    FrameSummary Window() const;
    FrameSummary SinceStart() const;
    double WindowSeconds() const { return _windowSeconds; }

private:
    class Histogram {
    public:
        Histogram();
        void Add(double seconds);
        double Percentile(double fraction) const;

    private:
        std::vector<std::uint32_t> _counts;
        std::int64_t _total = 0;
    };

    struct Histograms {
        Histogram frame;
        Histogram update;
        Histogram draw;
        std::int64_t frames = 0;

        void Add(const FrameTiming& timing);
    };

    void DropOldest();

    double _windowSeconds;
    // The window's frames: a ring of MAX_WINDOW_FRAMES places, _windowCount of them from _oldest on.
    std::vector<FrameTiming> _window;
    std::size_t _oldest = 0;
    std::size_t _windowCount = 0;
    double _windowSpan = 0.0;
    Histograms _sinceStart;
};

}  // namespace engine
