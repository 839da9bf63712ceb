#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace services {

// The social network's app-events SDK, standing in for the phone's: everything the game tells
// it is recorded, one JSON object a line, in social-app-events.ndjson in the data directory:
//   {"kind": "activate_app"}
//   {"kind": "data_processing_options", "options": ["LDU"], "country": 1, "state": 1000}
//   {"kind": "app_event", "name": "level_achieved", "parameters": {"to": 12}}
// Main thread only, like the game code that calls it.
class SocialAppEvents {
public:
    using ParameterValue = std::variant<std::string, std::int64_t>;
    using Parameters = std::vector<std::pair<std::string, ParameterValue>>;
    // Told whether the SDK is initialised afterwards.
    using InitCallback = std::function<void(bool initialized)>;

    // The standard "level achieved" event and its parameter.
    static constexpr const char* LevelAchievedEvent = "level_achieved";
    static constexpr const char* LevelParameter = "to";

    SocialAppEvents() = delete;

    // Initialises the SDK and answers before returning.
    static void Init(const InitCallback& onInitComplete);
    static bool IsInitialized();
    // Starts app-event tracking for this launch (or this return to the foreground).
    static void ActivateApp();
    static void SetDataProcessingOptions(const std::vector<std::string>& options, int country, int state);
    static void LogAppEvent(const std::string& name, const Parameters& parameters = {});

    static std::filesystem::path RecordFile();
};

}  // namespace services
