#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"

namespace Tarvix {

// The SDK's public API for reporting play. The game may call it at any time, also before the
// SDK is ready: each call is recorded at once and the analytics sinks deliver it later. Custom
// parameters follow the built-in ones; a custom name that is already present throws
// std::invalid_argument before anything is recorded. Main thread.
class TarvixEvent {
public:
    struct CustomEventParameter {
        CustomEventParameter(std::string name, std::string value) : Name(std::move(name)), Value(std::move(value)) {}
        bool operator==(const CustomEventParameter&) const = default;

        std::string Name;
        std::string Value;
    };
    using CustomEventParameters = std::vector<CustomEventParameter>;

    TarvixEvent() = delete;

    // Raised after a completed level is reported while an NFT is selected, with its number.
    static engine::Event<std::int32_t> LevelCompleted;

    // "level" and "score" as decimal text.
    static void OnLevelStarted(int currentLevel, int score, const CustomEventParameters& customParameters = {});
    // "level", and "progression" in the general number format of the process's locale, which
    // the app takes from the device.
    static void OnLevelFailed(int currentLevel, float levelProgressRatio,
                              const CustomEventParameters& customParameters = {});
    // "level" and "score"; then LevelCompleted when an NFT is selected.
    static void OnLevelCompleted(int completedLevelId, int score, const CustomEventParameters& customParameters = {});
    // An ad pauses the session and its end continues it.
    static void OnAdStarted();
    static void OnAdEnded();
    // Only the custom parameters.
    static void SendCustomEvent(const std::string& eventID, const CustomEventParameters& customParameters);

    // `ratio` as the locale writes a float in its shortest exact form ("0.5", or "0,5").
    static std::string FormatProgression(float ratio);
};

}  // namespace Tarvix
