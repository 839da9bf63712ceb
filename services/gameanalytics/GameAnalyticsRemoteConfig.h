#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace services {

// The game-analytics service's remote configuration: text values by key that can be changed
// without rebuilding. Values come from JSON objects of key to text (or number) in three layers,
// each overriding the one before key by key:
//   1. the shipped defaults, gameanalytics/remote_config.json in the resources folder;
//   2. remote_config.json in the data directory, the user's own values;
//   3. the file named by the setting "gameanalytics.remote_config_file" (the app's
//      --remote-config FILE).
// Like the real service it reports ready only some time after it started: the setting
// "gameanalytics.remote_config_delay_seconds" (default 2) of unscaled game time, so headless runs
// with a fixed step see the same delay. A layer that cannot be read (missing when named, not a
// file, unreadable, not a JSON object) is one error line, and the shipped defaults apply alone:
// the user's layers count together or not at all. Main thread only.
class GameAnalyticsRemoteConfig {
public:
    static constexpr std::string_view FILE_SETTING = "gameanalytics.remote_config_file";
    static constexpr std::string_view DELAY_SETTING = "gameanalytics.remote_config_delay_seconds";
    static constexpr double DEFAULT_DELAY_SECONDS = 2.0;

    // Reads the layers and starts the readiness delay; later calls do nothing. The queries below
    // start the service themselves when nobody did.
    static void Initialize();

    static bool IsRemoteConfigsReady();
    // The value of the key once ready; the default text before that and for a key no layer holds.
    static std::string GetRemoteConfigsValueAsString(std::string_view key, std::string_view defaultValue);

    // The text values of one layer's JSON document, numbers and booleans in their JSON form;
    // members of other kinds are logged (naming `source`) and left out. Nothing when the
    // document is no JSON object.
    static std::optional<std::map<std::string, std::string, std::less<>>> LayerValues(std::string_view document,
                                                                                    std::string_view source);

    // Where the shipped defaults and the user's values are read from.
    static std::filesystem::path ShippedFile();
    static std::filesystem::path UserFile();
};

}  // namespace services
