/*
 * Merges up to three JSON files into one map of text values and answers lookups from it once a
 * delay has passed. Initialize does the file work once, through ReadLayer and LayerValues, and
 * notes the start time. Lookups go through IsRemoteConfigsReady, which calls Initialize first, so
 * the shared state is set up before it is read. Failed reads are logged and do not hold back
 * readiness; they only change which values are found.
 */
#include "services/gameanalytics/GameAnalyticsRemoteConfig.h"

#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <vector>

namespace services {

namespace {

using Json = nlohmann::json;
using Values = std::map<std::string, std::string, std::less<>>;

struct RemoteConfigState {
    bool initialized = false;
    double startedAt = 0.0;
    double delaySeconds = GameAnalyticsRemoteConfig::DEFAULT_DELAY_SECONDS;
    Values values;
};

RemoteConfigState& State() {
    static RemoteConfigState state;
    return state;
}

// A value as the service hands it out: text as it stands, numbers and booleans in their JSON form.
std::optional<std::string> AsText(const Json& value) {
    // Strings are taken out directly because dump would put quotes around them. The number 1.50
    // comes out as 1.5 and the boolean true as the text true; null, arrays and objects give
    // nothing.
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_number() || value.is_boolean()) {
        return value.dump();
    }
    return std::nullopt;
}

// The values of one layer file, or what keeps it from being read.
struct Layer {
    Values values;
    std::string problem;
};

Layer ReadLayer(const std::filesystem::path& file) {
    std::error_code error;
    // With an error code these checks report failure as false instead of throwing, so a path that
    // cannot be examined also ends up as a problem text.
    if (!std::filesystem::exists(file, error)) {
        return {{}, "does not exist"};
    }
    if (!std::filesystem::is_regular_file(file, error)) {
        return {{}, "is not a file"};
    }
    std::ifstream stream(file, std::ios::binary);
    const std::string content{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    if (!stream.is_open() || stream.bad()) {
        return {{}, "cannot be read"};
    }
    // An empty file gets this far and fails here, since empty text is not a JSON object. The
    // object {} succeeds with no values.
    std::optional<Values> values = GameAnalyticsRemoteConfig::LayerValues(content, file.string());
    if (!values) {
        return {{}, "is not a JSON object"};
    }
    return {std::move(*values), ""};
}

}  // namespace

std::optional<Values> GameAnalyticsRemoteConfig::LayerValues(std::string_view document, std::string_view source) {
    // The last argument turns exceptions off: malformed text gives a discarded value, which is not
    // an object and so takes the same way out as a valid array or number.
    const Json layer = Json::parse(document, nullptr, false);
    if (!layer.is_object()) {
        return std::nullopt;
    }
    Values values;
    for (const auto& [key, value] : layer.items()) {
        if (const std::optional<std::string> text = AsText(value)) {
            values[key] = *text;
        } else {
            engine::Log::Warning("remote configuration key " + key + " in " + std::string(source) +
                                 " is neither text nor a number; it is skipped");
        }
    }
    return values;
}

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
    // Set before the files are read, so a layer that fails is not read and logged again at every
    // query.
    state.initialized = true;
    state.startedAt = engine::Time::UnscaledTime();
    const double delay = engine::Settings::GetDouble(DELAY_SETTING, DEFAULT_DELAY_SECONDS);
    // A negative delay falls back to the default, and so does NaN, because its comparison is
    // false: -1 gives 2 seconds, while 0 is kept and means ready at once.
    state.delaySeconds = delay >= 0.0 ? delay : DEFAULT_DELAY_SECONDS;
    Layer shipped = ReadLayer(ShippedFile());
    if (!shipped.problem.empty()) {
        engine::Log::Error("remote configuration file " + ShippedFile().string() + " " + shipped.problem +
                           "; the remote values keep the game's own defaults");
        // The map stays empty and the user's layers are not looked at, so each lookup returns its
        // caller's default even after the delay.
        return;
    }
    // The user's layers apply together or not at all: values from some of them would be a mix
    // nobody chose.
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // The user's file is optional, so its absence is checked here and is no error. The file named
    // by the setting is added unchecked, and if it is missing the whole set of user layers is
    // dropped.
    if (std::filesystem::exists(UserFile(), error)) {
        files.push_back(UserFile());
    }
    if (const std::string overrideFile = engine::Settings::GetString(FILE_SETTING); !overrideFile.empty()) {
        files.emplace_back(overrideFile);
    }
    // A copy, because the untouched shipped values are still needed if a later layer fails.
    Values values = shipped.values;
    for (const std::filesystem::path& file : files) {
        Layer layer = ReadLayer(file);
        if (!layer.problem.empty()) {
            engine::Log::Error("remote configuration file " + file.string() + " " + layer.problem +
                               "; the remote values keep their defaults");
            state.values = std::move(shipped.values);
            return;
        }
        // Later files win key by key: shipped a=1, b=2, then b=3, then b=4, c=5 ends as a=1, b=4,
        // c=5.
        for (auto& [key, text] : layer.values) {
            values.insert_or_assign(key, std::move(text));
        }
    }
    state.values = std::move(values);
}

bool GameAnalyticsRemoteConfig::IsRemoteConfigsReady() {
    // If nothing started the service earlier, the delay counts from this query, so with a delay
    // above zero the first answer is false.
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
