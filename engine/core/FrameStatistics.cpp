/*
 * Turns frame costs into medians and 99th percentiles in two ways. Each added frame is counted in
 * logarithmic histograms that are never emptied, and stored in a ring that drops its oldest frames
 * when their steps outgrow the window. Window copies the ring and picks exact ranks, while
 * SinceStart walks the bucket counts and returns a bucket's middle value.
 */
#include "engine/core/FrameStatistics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace engine {

namespace {

constexpr double SMALLEST_SECONDS = 1e-7;
constexpr double LARGEST_SECONDS = 100.0;
constexpr double BUCKET_RATIO = 1.01;
// Bucket 0 holds costs below SMALLEST_SECONDS; bucket i >= 1 starts at SMALLEST_SECONDS x ratio^(i-1).
const double LOG_RATIO = std::log(BUCKET_RATIO);
// ln(1e9) / ln(1.01) is about 2082.7, so 2083 buckets cover the range; one more holds what lies
// below it and the last what lies beyond, 2085 in all.
const std::size_t BUCKET_COUNT =
    static_cast<std::size_t>(std::ceil(std::log(LARGEST_SECONDS / SMALLEST_SECONDS) / LOG_RATIO)) + 2;
// Frame steps add up in floating point; a window of exactly 60 steps of 1/60 s is a full second.
constexpr double SPAN_TOLERANCE = 1e-9;

std::size_t BucketOf(double seconds) {
    // The negated comparison also sends NaN to bucket 0; a plain less-than would let it reach the
    // integer cast.
    if (!(seconds >= SMALLEST_SECONDS)) {
        return 0;
    }
    // For 1 ms, ln(10000) / ln(1.01) is about 925.6, so it goes into bucket 926, for which ValueOf
    // returns about 0.9987 ms.
    const auto bucket = static_cast<std::size_t>(std::log(seconds / SMALLEST_SECONDS) / LOG_RATIO) + 1;
    return std::min(bucket, BUCKET_COUNT - 1);
}

// The geometric middle of a bucket's range.
double ValueOf(std::size_t bucket) {
    return bucket == 0 ? 0.0 : SMALLEST_SECONDS * std::pow(BUCKET_RATIO, static_cast<double>(bucket) - 0.5);
}

// The cost at rank ceil(fraction x count), counted from the cheapest; reorders the costs.
double ExactPercentile(std::vector<double>& costs, double fraction) {
    if (costs.empty()) {
        return 0.0;
    }
    // Ranks count from 1: of 60 costs, 0.5 gives rank 30 and 0.99 gives ceil(59.4) = 60, the
    // dearest.
    const auto rank = std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(costs.size()))));
    const auto at = costs.begin() + static_cast<std::ptrdiff_t>(rank - 1);
    // Only the element at the wanted rank has to be in its sorted place, so a full sort is not
    // needed.
    std::nth_element(costs.begin(), at, costs.end());
    return *at;
}

// Takes its own copy because each ranking reorders the costs; the second does not depend on the
// order the first leaves.
FramePercentiles ExactPercentiles(std::vector<double> costs) {
    const double p50 = ExactPercentile(costs, 0.5);
    return {p50, ExactPercentile(costs, 0.99)};
}

}  // namespace

std::string MillisecondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f ms", seconds * 1000.0);
    return text;
}

std::string FrameSummary::ToString() const {
    return "update p50 " + MillisecondsText(update.p50) + " p99 " + MillisecondsText(update.p99) + " | draw p50 " +
           MillisecondsText(draw.p50) + " p99 " + MillisecondsText(draw.p99);
}

FrameStatistics::Histogram::Histogram() : _counts(BUCKET_COUNT, 0) {}

void FrameStatistics::Histogram::Add(double seconds) {
    ++_counts[BucketOf(seconds)];
    ++_total;
}

double FrameStatistics::Histogram::Percentile(double fraction) const {
    if (_total == 0) {
        return 0.0;
    }
    // With 3 frames in bucket 5 and 1 in bucket 9, the median has rank 2 and ends in bucket 5; p99
    // has rank ceil(3.96) = 4 and ends in bucket 9.
    const auto rank = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(fraction * static_cast<double>(_total))));
    std::int64_t seen = 0;
    for (std::size_t bucket = 0; bucket < _counts.size(); ++bucket) {
        seen += _counts[bucket];
        if (seen >= rank) {
            return ValueOf(bucket);
        }
    }
    return ValueOf(_counts.size() - 1);
}

FrameStatistics::FrameStatistics(double windowSeconds) : _windowSeconds(windowSeconds), _window(MAX_WINDOW_FRAMES) {
    if (!std::isfinite(windowSeconds) || windowSeconds <= 0.0) {
        throw std::invalid_argument("a frame window must be a positive number of seconds, not " +
                                    std::to_string(windowSeconds));
    }
}

void FrameStatistics::Histograms::Add(const FrameTiming& timing) {
    frame.Add(timing.TotalSeconds());
    update.Add(timing.updateSeconds);
    draw.Add(timing.drawSeconds);
    ++frames;
}

void FrameStatistics::Add(const FrameTiming& timing) {
    _sinceStart.Add(timing);
    // In a full ring the place written below is the oldest frame's own, so that frame must leave
    // first, or its step would stay in the span.
    if (_windowCount == MAX_WINDOW_FRAMES) {
        DropOldest();
    }
    _window[(_oldest + _windowCount) % MAX_WINDOW_FRAMES] = timing;
    ++_windowCount;
    _windowSpan += timing.stepSeconds;
    // The newest frame stays whatever its step.
    while (_windowCount > 1 && _windowSpan > _windowSeconds + SPAN_TOLERANCE) {
        // With a 1 s window and steps of 0.4 s, the third frame brings the span to 1.2 s; dropping
        // one leaves two frames and 0.8 s.
        DropOldest();
    }
}

// Needs at least one frame in the window. The step is subtracted before _oldest moves on, while it
// still points at the frame that leaves.
void FrameStatistics::DropOldest() {
    _windowSpan -= _window[_oldest].stepSeconds;
    _oldest = (_oldest + 1) % MAX_WINDOW_FRAMES;
    --_windowCount;
}

FrameSummary FrameStatistics::Window() const {
    std::vector<double> frames;
    std::vector<double> updates;
    std::vector<double> draws;
    for (std::size_t i = 0; i < _windowCount; ++i) {
        const FrameTiming& timing = _window[(_oldest + i) % MAX_WINDOW_FRAMES];
        frames.push_back(timing.TotalSeconds());
        updates.push_back(timing.updateSeconds);
        draws.push_back(timing.drawSeconds);
    }
    // The three costs are ranked separately, so the frame's p99 need not equal update p99 plus
    // draw p99, which may come from different frames.
    FrameSummary summary;
    summary.frames = static_cast<std::int64_t>(_windowCount);
    summary.frame = ExactPercentiles(std::move(frames));
    summary.update = ExactPercentiles(std::move(updates));
    summary.draw = ExactPercentiles(std::move(draws));
    return summary;
}

FrameSummary FrameStatistics::SinceStart() const {
    FrameSummary summary;
    summary.frames = _sinceStart.frames;
    summary.frame = {_sinceStart.frame.Percentile(0.5), _sinceStart.frame.Percentile(0.99)};
    summary.update = {_sinceStart.update.Percentile(0.5), _sinceStart.update.Percentile(0.99)};
    summary.draw = {_sinceStart.draw.Percentile(0.5), _sinceStart.draw.Percentile(0.99)};
    return summary;
}

}  // namespace engine
