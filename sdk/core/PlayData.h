#pragma once

#include <cstdint>

#include "sdk/core/Stopwatch.h"

namespace Tarvix {

// Time spent inside levels, pauses excluded: in total over all levels and in the current one.
// One instance for the process, on the analytics clock's steady clock. Main thread.
class PlayData {
public:
    PlayData();

    // A level began: the total watch runs on, the level watch starts from 0. Nothing while a
    // level is already playing.
    void StartPlaying();
    // The app or an ad paused play; both watches keep their values.
    void PausePlaying();
    void ContinuePlaying();
    // The level failed or completed.
    void EndPlaying();

    bool IsPlaying() const { return _isPlaying; }
    std::int64_t TotalPlaytime() const { return _totalPlaytimeWatch.ElapsedMilliseconds(); }
    std::int64_t LevelPlaytime() const { return _levelPlaytimeWatch.ElapsedMilliseconds(); }

private:
    void StopWatches();

    Stopwatch _totalPlaytimeWatch;
    Stopwatch _levelPlaytimeWatch;
    bool _isPlaying = false;
};

}  // namespace Tarvix
