/*
 * Turns the game's level, ad and custom calls into analytics events. The level and custom calls
 * build one parameter map, with the caller's own entries added last, and hand it to
 * TarvixAnalyticsController. A completed level is also raised as LevelCompleted inside the
 * process, after the analytics call and only while an NFT is selected.
 */
#include "sdk/public/TarvixEvent.h"

#include <charconv>
#include <locale>
#include <stdexcept>
#include <system_error>

#include "sdk/core/EventKeys.h"
#include "sdk/core/IAnalytic.h"
#include "sdk/core/TarvixAnalyticsController.h"
#include "sdk/core/TarvixController.h"

namespace Tarvix {

namespace {

// The built-in parameters followed by the custom ones; a name given twice is the caller's error.
EventParameters WithCustomParameters(EventParameters parameters,
                                     const TarvixEvent::CustomEventParameters& customParameters) {
    for (const auto& custom : customParameters) {
        // emplace leaves an existing entry alone and reports false, so a custom parameter can
        // neither replace a built-in one such as the level nor repeat another custom one. The
        // exception leaves before anything is sent.
        if (!parameters.emplace(custom.Name, custom.Value).second) {
            throw std::invalid_argument("The event parameter '" + custom.Name + "' is given more than once");
        }
    }
    return parameters;
}

EventParameters LevelParameters(int level, std::string_view secondKey, std::string secondValue,
                                const TarvixEvent::CustomEventParameters& customParameters) {
    return WithCustomParameters(
        {{std::string(EventKeys::KEY_LEVEL), std::to_string(level)}, {std::string(secondKey), std::move(secondValue)}},
        customParameters);
}

bool IsNftSelected() {
    // A cleared selection is an object with an empty NftId, so a non-null pointer alone does not
    // mean that an NFT was chosen.
    const auto& selected = TarvixController::GetWalletData().SelectedNftData();
    return selected && !selected->NftId.empty();
}

}  // namespace

engine::Event<std::int32_t> TarvixEvent::LevelCompleted;

void TarvixEvent::OnLevelStarted(int currentLevel, int score, const CustomEventParameters& customParameters) {
    auto parameters = LevelParameters(currentLevel, EventKeys::KEY_SCORE, std::to_string(score), customParameters);
    TarvixAnalyticsController::SendLevelStartedEvent(parameters);
}

void TarvixEvent::OnLevelFailed(int currentLevel, float levelProgressRatio,
                                const CustomEventParameters& customParameters) {
    auto parameters = LevelParameters(currentLevel, EventKeys::KEY_PROGRESSION, FormatProgression(levelProgressRatio),
                                      customParameters);
    TarvixAnalyticsController::SendLevelFailedEvent(parameters);
}

void TarvixEvent::OnLevelCompleted(int completedLevelId, int score, const CustomEventParameters& customParameters) {
    auto parameters = LevelParameters(completedLevelId, EventKeys::KEY_SCORE, std::to_string(score), customParameters);
    TarvixAnalyticsController::SendLevelCompletedEvent(parameters);
    if (IsNftSelected()) {
        LevelCompleted.Raise(completedLevelId);
    }
}

void TarvixEvent::OnAdStarted() { TarvixAnalyticsController::SendSessionPausedEvent(); }

void TarvixEvent::OnAdEnded() { TarvixAnalyticsController::SendSessionContinuedEvent(); }

void TarvixEvent::SendCustomEvent(const std::string& eventID, const CustomEventParameters& customParameters) {
    auto parameters = WithCustomParameters({}, customParameters);
    TarvixAnalyticsController::SendCustomEvent(eventID, parameters);
}

std::string TarvixEvent::FormatProgression(float ratio) {
    char text[32];
    // to_chars ignores the locale and writes the shortest text that reads back as the same float,
    // which fits well within 32 characters.
    const auto [end, error] = std::to_chars(text, text + sizeof text, ratio);
    // A failed conversion gives an empty string.
    std::string formatted(text, error == std::errc() ? end : text);
    // The separator comes from the global C++ locale: 0.5 is first written as "0.5" and becomes
    // "0,5" where the decimal point is a comma.
    const char separator = std::use_facet<std::numpunct<char>>(std::locale()).decimal_point();
    for (char& character : formatted) {
        if (character == '.') {
            character = separator;
        }
    }
    return formatted;
}

}  // namespace Tarvix
