#pragma once

#include "engine/core/ComponentOf.h"

#include <string>

namespace engine {

class FrameStatistics;
class Text;

// A one-line readout of frame times along the bottom of the screen, above every other canvas: the
// median and p99 of the update and the draw parts over the statistics' window, refreshed four
// times a second of unscaled time (a label rewritten every frame would cost a layout every frame).
class FrameTimeReadout : public ComponentOf<FrameTimeReadout> {
public:
    static constexpr int SORTING_ORDER = 30000;
    static constexpr double REFRESH_SECONDS = 0.25;

    FrameTimeReadout() = default;
    explicit FrameTimeReadout(const FrameStatistics& statistics) : _statistics(&statistics) {}

    // A persistent object of its own that survives scene loads. The statistics must outlive it.
    static FrameTimeReadout* Create(const FrameStatistics& statistics);

    // The text on screen.
    std::string Shown() const;

protected:
    void Update() override;

private:
    const FrameStatistics* _statistics = nullptr;
    Text* _label = nullptr;
    double _sinceRefresh = REFRESH_SECONDS;
};

}  // namespace engine
