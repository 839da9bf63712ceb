/*
 * Reads the simulation's settings, falling back to the struct's own initial values and
 * range-checking the four numbers given as doubles.
 */
#include "services/ads/AdSimulationSettings.h"

#include <cmath>
#include <string>

#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"

namespace services {
namespace {

// Both limits are allowed values. A fill rate of 1.5 lies above 1.0, so it is logged and the
// fallback is returned.
double Checked(const char* key, double fallback, double lowest, double highest) {
    const double value = engine::Settings::GetDouble(key, fallback);
    if (std::isfinite(value) && value >= lowest && value <= highest) {
        return value;
    }
    engine::Log::Warning(std::string("[AdMediation] The setting ") + key + " is out of range; using " +
                         std::to_string(fallback));
    return fallback;
}

}  // namespace

AdSimulationSettings AdSimulationSettings::Read() {
    const AdSimulationSettings defaults;
    constexpr double kLongest = 3600.0;
    AdSimulationSettings settings;
    settings.loadLatencySeconds = Checked("ads.load_latency_seconds", defaults.loadLatencySeconds, 0.0, kLongest);
    settings.fillRate = Checked("ads.fill_rate", defaults.fillRate, 0.0, 1.0);
    settings.displayFailureRate = Checked("ads.display_failure_rate", defaults.displayFailureRate, 0.0, 1.0);
    // The lower limit keeps the playing time above zero, so a countdown starts from a positive
    // number.
    settings.videoSeconds = Checked("ads.video_seconds", defaults.videoSeconds, 0.1, kLongest);
    settings.autoClose = engine::Settings::GetBool("ads.auto_close", defaults.autoClose);
    // A negative seed wraps: -1 becomes the largest unsigned value.
    settings.randomSeed = static_cast<unsigned>(engine::Settings::GetInt("ads.random_seed", static_cast<int>(defaults.randomSeed)));
    return settings;
}

}  // namespace services
