#pragma once

namespace services {

// How the simulated ad inventory behaves, from the "ads" settings.
struct AdSimulationSettings {
    double loadLatencySeconds = 1.0;  // ads.load_latency_seconds, unscaled time from request to answer
    double fillRate = 1.0;            // ads.fill_rate, the share of requests that get an advertisement
    double displayFailureRate = 0.0;  // ads.display_failure_rate, the share of shows that fail
    double videoSeconds = 5.0;        // ads.video_seconds, how long an advertisement plays
    bool autoClose = true;            // ads.auto_close, close when played (headless runs have nobody to tap)
    unsigned randomSeed = 1;          // ads.random_seed, for fill and display failures

    // A value out of its range is reported with a warning naming the key, and its default is used.
    static AdSimulationSettings Read();
};

}  // namespace services
