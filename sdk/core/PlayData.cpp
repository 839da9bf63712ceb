/*
 * Drives two stopwatches together, where _isPlaying means that a level is open, not that time is
 * running. It stays true through a pause, which is how ContinuePlaying tells a paused level from
 * no level.
 */
#include "sdk/core/PlayData.h"

#include <string>

#include "sdk/core/AnalyticsClock.h"
#include "sdk/core/TKLogger.h"

namespace Tarvix {

namespace {

void LogWatch(const char* text, const Stopwatch& watch) {
    TKLogger::Log([&] { return std::string(text) + std::to_string(watch.ElapsedMilliseconds()); });
}

}  // namespace

PlayData::PlayData() : _totalPlaytimeWatch(AnalyticsClock::Steady()), _levelPlaytimeWatch(AnalyticsClock::Steady()) {
    TKLogger::Log("New Play Data Created");
}

void PlayData::StartPlaying() {
    if (_isPlaying) {
        return;
    }
    _isPlaying = true;
    _totalPlaytimeWatch.Start();
    // Only the level watch goes back to 0: after levels of 30 and 20 seconds the total reads 50
    // and the level 20.
    _levelPlaytimeWatch.Restart();
}

void PlayData::PausePlaying() {
    if (_isPlaying) {
        StopWatches();
    }
}

void PlayData::ContinuePlaying() {
    if (!_isPlaying) {
        return;
    }
    _totalPlaytimeWatch.Start();
    LogWatch("Total Play Data Stop Watch Continuing. ElapsedMs:", _totalPlaytimeWatch);
    _levelPlaytimeWatch.Start();
    LogWatch("Level Play Data Stop Watch Continuing. ElapsedMs:", _levelPlaytimeWatch);
}

void PlayData::EndPlaying() {
    if (!_isPlaying) {
        return;
    }
    _isPlaying = false;
    // Ending a paused level is fine, since stopping a stopped watch changes nothing.
    StopWatches();
}

void PlayData::StopWatches() {
    _totalPlaytimeWatch.Stop();
    LogWatch("Total Play Data Stop Watch Stopped. ElapsedMs:", _totalPlaytimeWatch);
    _levelPlaytimeWatch.Stop();
    LogWatch("Level Play Data Stop Watch Stopped. ElapsedMs:", _levelPlaytimeWatch);
}

}  // namespace Tarvix
