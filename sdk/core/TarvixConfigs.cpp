/*
 * Loads the configuration records from JSON files, caches them for the whole process and derives
 * the build code and the installation time. A record is parsed from its file, filled field by
 * field with "${...}" values resolved, and then shared as an immutable object. A missing file,
 * text that is not a JSON object or a field of the wrong type gives a default record instead of a
 * null pointer. Init reloads the records and swaps them in; the getters load what is still absent.
 * One mutex guards the cached pointers, and a caller that keeps a record from before Init keeps
 * that old record alive.
 */
#include "sdk/core/TarvixConfigs.h"

#include <charconv>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"
#include "platform/client/DreltPlatformClient.h"
#include "platform/handlers/DreltPlatformUtils.h"
#include "sdk/core/Extensions.h"
#include "sdk/core/TKLogger.h"

namespace Tarvix {

namespace {

// The mutex guards the three pointers. The records behind them are const and need no lock once
// they are published.
struct Cache {
    std::mutex mutex;
    std::shared_ptr<const TKBaseConfig> baseConfig;
    std::shared_ptr<const TKAndroidAppConfig> androidAppConfig;
    std::shared_ptr<const TKIosAppConfig> iosAppConfig;
};

// Not deleted at exit, so a thread that still runs then can go on reading the records.
Cache& Records() {
    static auto* cache = new Cache;
    return *cache;
}

// The whole value "${key}" names a setting; any other text is taken as written.
std::string ResolvedText(const std::string& text) {
    // "${}" is exactly three characters long and is therefore taken as written. "${a}" has four,
    // and substr(2, 1) leaves the setting name "a".
    if (text.size() > 3 && text.starts_with("${") && text.ends_with('}')) {
        return engine::Settings::GetString(std::string_view(text).substr(2, text.size() - 3));
    }
    return text;
}

std::string TextField(const nlohmann::json& record, const char* name) {
    const auto found = record.find(name);
    // An absent or null field reads as empty text. A value of another type, such as a number,
    // makes get throw, which LoadRecord catches.
    if (found == record.end() || found->is_null()) {
        return {};
    }
    return ResolvedText(found->get<std::string>());
}

// The record's JSON object; an empty object, reported on the engine log (the SDK's own log
// switch depends on these records), when the file is missing or unreadable.
nlohmann::json ReadRecord(std::string_view path) {
    const auto file = TarvixConfigs::RecordFile(path);
    std::ifstream input(file);
    if (!input) {
        engine::Log::Error("SDK configuration '" + std::string(path) + "' is missing: " + file.string());
        return nlohmann::json::object();
    }
    // With exceptions switched off, a syntax error gives a discarded value. That is not an object
    // either, so the check below covers broken text as well as arrays and plain values.
    auto record = nlohmann::json::parse(input, nullptr, false);
    if (!record.is_object()) {
        engine::Log::Error("SDK configuration '" + std::string(path) + "' is not a JSON object: " + file.string());
        return nlohmann::json::object();
    }
    return record;
}

template <typename Record, typename Fill>
std::shared_ptr<const Record> LoadRecord(std::string_view path, Fill fill) {
    auto record = std::make_shared<Record>();
    try {
        fill(ReadRecord(path), *record);
    } catch (const nlohmann::json::exception& error) {
        engine::Log::Error("SDK configuration '" + std::string(path) + "' has a field of the wrong type: " + error.what());
        // Throws away what fill had already set, so a record is either read completely or left at
        // its defaults. If AppId were a number, the Icon read before it would be dropped too.
        record = std::make_shared<Record>();
    }
    return record;
}

void FillAppConfig(const nlohmann::json& json, TKAppConfig& record) {
    record.Icon = TextField(json, "Icon");
    record.AppId = TextField(json, "AppId");
    record.Name = TextField(json, "Name");
    record.TKApiKey = TextField(json, "TKApiKey");
}

std::shared_ptr<const TKBaseConfig> LoadBaseConfig() {
    return LoadRecord<TKBaseConfig>(TarvixConfigs::BaseConfigPath, [](const nlohmann::json& json, TKBaseConfig& record) {
        record.DeveloperApiKey = TextField(json, "DeveloperApiKey");
        // Left unset when absent or null, instead of becoming empty text as in TextField, so that
        // GetBuildVersionCode can tell a missing number from an unreadable one.
        if (const auto found = json.find("BuildNumber"); found != json.end() && !found->is_null()) {
            record.BuildNumber = ResolvedText(found->get<std::string>());
        }
        // The default covers an absent key. A value that is not a boolean, such as the text
        // "true", throws and resets the whole record.
        record.VerboseLogs = json.value("VerboseLogs", false);
    });
}

std::shared_ptr<const TKAndroidAppConfig> LoadAndroidConfig() {
    return LoadRecord<TKAndroidAppConfig>(TarvixConfigs::AndroidConfigPath,
                                          [](const nlohmann::json& json, TKAndroidAppConfig& record) {
                                              FillAppConfig(json, record);
                                              record.AndroidId = TextField(json, "AndroidId");
                                          });
}

std::shared_ptr<const TKIosAppConfig> LoadIosConfig() {
    return LoadRecord<TKIosAppConfig>(TarvixConfigs::IosConfigPath, [](const nlohmann::json& json, TKIosAppConfig& record) {
        FillAppConfig(json, record);
        record.IosId = TextField(json, "IosId");
    });
}

// The cached record, loaded under the lock on first use so every thread sees one record.
template <typename Record, typename Load>
std::shared_ptr<const Record> Cached(std::shared_ptr<const Record> Cache::*slot, Load load) {
    auto& cache = Records();
    std::lock_guard lock(cache.mutex);
    if (!(cache.*slot)) {
        // Runs with the mutex held, and std::mutex cannot be locked twice by one thread. A loader
        // must therefore not call the record getters, directly or through a logger that reads
        // them.
        cache.*slot = load();
    }
    return cache.*slot;
}

template <typename Number>
bool ParseWhole(std::string_view text, Number& value) {
    // The number has to fill the whole text: "12a", a leading space, a plus sign and a value too
    // large for the type are rejected, while a minus sign is accepted. On failure value may still
    // have changed, since "12a" stores 12 before the end check fails.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

}  // namespace

void TarvixConfigs::Init() {
    // The files are read before the lock is taken, so other threads can use the cached records
    // meanwhile. The swap then replaces the three under one lock.
    auto baseConfig = LoadBaseConfig();
    auto iosAppConfig = LoadIosConfig();
    auto androidAppConfig = LoadAndroidConfig();
    auto& cache = Records();
    std::lock_guard lock(cache.mutex);
    cache.baseConfig = std::move(baseConfig);
    cache.iosAppConfig = std::move(iosAppConfig);
    cache.androidAppConfig = std::move(androidAppConfig);
}

std::shared_ptr<const TKBaseConfig> TarvixConfigs::BaseConfig() { return Cached(&Cache::baseConfig, LoadBaseConfig); }

std::shared_ptr<const TKAndroidAppConfig> TarvixConfigs::AndroidAppConfig() {
    return Cached(&Cache::androidAppConfig, LoadAndroidConfig);
}

std::shared_ptr<const TKIosAppConfig> TarvixConfigs::IosAppConfig() { return Cached(&Cache::iosAppConfig, LoadIosConfig); }

std::shared_ptr<const TKAppConfig> TarvixConfigs::GetCurrentConfig() {
    return ConfigForPlatform(engine::Application::Platform());
}

std::shared_ptr<const TKAppConfig> TarvixConfigs::ConfigForPlatform(std::string_view platform) {
    // The comparison is exact and case-sensitive; other names, the empty one included, get the iOS
    // record.
    if (platform == "Android") {
        return AndroidAppConfig();
    }
    return IosAppConfig();
}

std::int32_t TarvixConfigs::GetBuildVersionCode() {
    const auto& buildNumber = BaseConfig()->BuildNumber;
    if (!buildNumber) {
        TKLogger::Log("Could not fetch build number.Error:the base configuration has no BuildNumber");
        return 0;
    }
    std::string digits;
    for (const char character : *buildNumber) {
        // "1.4.12" becomes "1412" and so the code 1412. Other characters stay in and make the
        // parse fail, so "1.4.12-beta" gives 0.
        if (character != '.') {
            digits += character;
        }
    }
    std::int32_t code = 0;
    // Also fails when the digits are empty or exceed the 32-bit limit of 2147483647.
    if (!ParseWhole(digits, code)) {
        TKLogger::Log("Could not parse build number");
        return 0;
    }
    return code;
}

std::int64_t TarvixConfigs::GetInstallationTime() {
    const std::string key(InstallTimeKey);
    if (engine::Preferences::HasKey(key)) {
        const std::string stored = engine::Preferences::GetString(key);
        std::int64_t installTime = 0;
        if (ParseWhole(stored, installTime)) {
            return installTime;
        }
        TKLogger::LogError([&] {
            return "\"" + key + "\" can not be parsed. Current string: " + stored +
                   ". Exception: the text is not a decimal 64-bit integer";
        });
        // The stored text is left alone, so later calls return -1 as well until the key is changed
        // or removed.
        return -1;
    }
    const std::int64_t now =
        Drelt::Platform::DreltPlatformUtils::ToUnixTimeMilliseconds(Drelt::Platform::DreltPlatformClient::ServerTime());
    if (!engine::Preferences::SetString(key, std::to_string(now))) {
        TKLogger::LogError([&] { return "Installation time could not be stored under \"" + key + "\""; });
        // This run still gets a usable time. A later call that finds no key takes the server time
        // anew.
        return now;
    }
    // Reads the value back, so the first call returns what later calls will parse. It starts as
    // now in case no number comes back.
    std::int64_t installTime = now;
    ParseWhole(engine::Preferences::GetString(key), installTime);
    TKLogger::Log([&] { return "Installation time is set to: " + Extensions::ToUtcText(Extensions::ToDateTime(installTime)); });
    return installTime;
}

std::filesystem::path TarvixConfigs::RecordFile(std::string_view path) {
    return engine::Settings::ResourcesDirectory() / "tarvix" / (std::string(path) + ".json");
}

}  // namespace Tarvix
