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
const std::size_t BUCKET_COUNT =
    static_cast<std::size_t>(std::ceil(std::log(LARGEST_SECONDS / SMALLEST_SECONDS) / LOG_RATIO)) + 2;
// Frame steps add up in floating point; a window of exactly 60 steps of 1/60 s is a full second.
constexpr double SPAN_TOLERANCE = 1e-9;

std::size_t BucketOf(double seconds) {
    if (!(seconds >= SMALLEST_SECONDS)) {
        return 0;
    }
    const auto bucket = static_cast<std::size_t>(std::log(seconds / SMALLEST_SECONDS) / LOG_RATIO) + 1;
    return std::min(bucket, BUCKET_COUNT - 1);
}

// The geometric middle of a bucket's range.
double ValueOf(std::size_t bucket) {
    return bucket == 0 ? 0.0 : SMALLEST_SECONDS * std::pow(BUCKET_RATIO, static_cast<double>(bucket) - 0.5);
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

void FrameStatistics::Histogram::Count(double seconds, int change) {
    _counts[BucketOf(seconds)] += static_cast<std::uint32_t>(change);
    _total += change;
}

double FrameStatistics::Histogram::Percentile(double fraction) const {
    if (_total == 0) {
        return 0.0;
    }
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

void FrameStatistics::Histograms::Count(const FrameTiming& timing, int change) {
    frame.Count(timing.TotalSeconds(), change);
    update.Count(timing.updateSeconds, change);
    draw.Count(timing.drawSeconds, change);
    frames += change;
}

FrameSummary FrameStatistics::Histograms::Summary() const {
    FrameSummary summary;
    summary.frames = frames;
    summary.frame = {frame.Percentile(0.5), frame.Percentile(0.99)};
    summary.update = {update.Percentile(0.5), update.Percentile(0.99)};
    summary.draw = {draw.Percentile(0.5), draw.Percentile(0.99)};
    return summary;
}

FrameStatistics::FrameStatistics(double windowSeconds) : _windowSeconds(windowSeconds), _window(MAX_WINDOW_FRAMES) {
    if (!std::isfinite(windowSeconds) || windowSeconds <= 0.0) {
        throw std::invalid_argument("a frame window must be a positive number of seconds, not " +
                                    std::to_string(windowSeconds));
    }
}

void FrameStatistics::Add(const FrameTiming& timing) {
    _sinceStart.Count(timing, 1);
    if (_windowCount == MAX_WINDOW_FRAMES) {
        DropOldest();
    }
    _window[(_oldest + _windowCount) % MAX_WINDOW_FRAMES] = timing;
    ++_windowCount;
    _inWindow.Count(timing, 1);
    _windowSpan += timing.stepSeconds;
    // The newest frame stays whatever its step.
    while (_windowCount > 1 && _windowSpan > _windowSeconds + SPAN_TOLERANCE) {
        DropOldest();
    }
}

void FrameStatistics::DropOldest() {
    const FrameTiming& oldest = _window[_oldest];
    _inWindow.Count(oldest, -1);
    _windowSpan -= oldest.stepSeconds;
    _oldest = (_oldest + 1) % MAX_WINDOW_FRAMES;
    --_windowCount;
}

FrameSummary FrameStatistics::Window() const { return _inWindow.Summary(); }

FrameSummary FrameStatistics::SinceStart() const { return _sinceStart.Summary(); }

}  // namespace engine
