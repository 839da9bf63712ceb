/*
 * Turns analytics calls into JSON objects tagged with a "kind" and appends them to one recorder
 * shared by the whole class.
 */
#include "services/firebase/FirebaseAnalytics.h"

#include <nlohmann/json.hpp>

#include "services/recording/NdjsonRecorder.h"

namespace services {
namespace {

// Created on first use; the language makes that initialisation happen once even when threads race
// to it.
NdjsonRecorder& Recorder() {
    static NdjsonRecorder recorder("firebase-analytics.ndjson");
    return recorder;
}

}  // namespace

void FirebaseAnalytics::SetUserId(const std::string& userId) { Recorder().Append({{"kind", "user_id"}, {"value", userId}}); }

void FirebaseAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    Recorder().Append({{"kind", "user_property"}, {"name", name}, {"value", value}});
}

void FirebaseAnalytics::LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters) {
    // The ordered type keeps insertion order, where plain nlohmann::json would sort by name. A
    // repeated name keeps its first place and takes the last value.
    auto values = nlohmann::ordered_json::object();
    for (const FirebaseParameter& parameter : parameters) {
        std::visit([&values, &parameter](const auto& held) { values[parameter.name] = held; }, parameter.value);
    }
    Recorder().Append({{"kind", "event"}, {"name", name}, {"parameters", std::move(values)}});
}

std::filesystem::path FirebaseAnalytics::RecordFile() { return Recorder().File(); }

}  // namespace services
