#include "services/gameanalytics/GameAnalyticsRemoteConfig.h"

#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <optional>

namespace services {

namespace {

using Json = nlohmann::json;

struct RemoteConfigState {
    bool initialized = false;
    double startedAt = 0.0;
    double delaySeconds = GameAnalyticsRemoteConfig::DEFAULT_DELAY_SECONDS;
    std::map<std::string, std::string, std::less<>> values;
};

RemoteConfigState& State() {
    static RemoteConfigState state;
    return state;
}

// A value as the service hands it out: text as it stands, numbers and booleans in their JSON form.
std::optional<std::string> AsText(const Json& value) {
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_number() || value.is_boolean()) {
        return value.dump();
    }
    return std::nullopt;
}

void MergeLayer(const std::filesystem::path& file, bool required, RemoteConfigState& state) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        if (required) {
            engine::Log::Error("remote configuration file " + file.string() + " does not exist");
        }
        return;
    }
    std::ifstream stream(file);
    const Json layer = Json::parse(stream, nullptr, false);
    if (layer.is_discarded() || !layer.is_object()) {
        engine::Log::Error("remote configuration file " + file.string() + " is not a JSON object; it is skipped");
        return;
    }
    for (const auto& [key, value] : layer.items()) {
        if (const std::optional<std::string> text = AsText(value)) {
            state.values[key] = *text;
        } else {
            engine::Log::Warning("remote configuration key " + key + " in " + file.string() +
                                 " is neither text nor a number; it is skipped");
        }
    }
}

}  // namespace

std::filesystem::path GameAnalyticsRemoteConfig::ShippedFile() {
    return engine::Settings::ResourcesDirectory() / "gameanalytics" / "remote_config.json";
}

std::filesystem::path GameAnalyticsRemoteConfig::UserFile() {
    return engine::Application::DataDirectory() / "remote_config.json";
}

void GameAnalyticsRemoteConfig::Initialize() {
    RemoteConfigState& state = State();
    if (state.initialized) {
        return;
    }
    state.initialized = true;
    state.startedAt = engine::Time::UnscaledTime();
    const double delay = engine::Settings::GetDouble(DELAY_SETTING, DEFAULT_DELAY_SECONDS);
    state.delaySeconds = delay >= 0.0 ? delay : DEFAULT_DELAY_SECONDS;
    MergeLayer(ShippedFile(), true, state);
    MergeLayer(UserFile(), false, state);
    const std::string overrideFile = engine::Settings::GetString(FILE_SETTING);
    if (!overrideFile.empty()) {
        MergeLayer(overrideFile, true, state);
    }
}

bool GameAnalyticsRemoteConfig::IsRemoteConfigsReady() {
    Initialize();
    const RemoteConfigState& state = State();
    return engine::Time::UnscaledTime() - state.startedAt >= state.delaySeconds;
}

std::string GameAnalyticsRemoteConfig::GetRemoteConfigsValueAsString(std::string_view key,
                                                                     std::string_view defaultValue) {
    if (!IsRemoteConfigsReady()) {
        return std::string(defaultValue);
    }
    const RemoteConfigState& state = State();
    const auto found = state.values.find(key);
    return found != state.values.end() ? found->second : std::string(defaultValue);
}

}  // namespace services
