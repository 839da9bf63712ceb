#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/platform/Background.h"
#include "services/firebase/ConfigValue.h"
#include "services/firebase/FirebaseTask.h"

namespace services {

// Firebase Remote Config, standing in for the phone's. A fetch asks the devworld's remote values
// (GET on the setting firebase.remote_config_url, a JSON object of key to value, within
// firebase.fetch_timeout_seconds) and keeps the answer until it is activated; values read
// afterwards come from the activated answer, then from the defaults, then empty. A fetch that
// fails (offline, no server, a bad answer) faults its task and changes nothing, so reads fall
// back to the defaults. Activated values live as long as the process.
//
// Every call may come from any thread; the tasks complete on the Firebase worker thread.
class FirebaseRemoteConfig {
public:
    using Defaults = std::map<std::string, std::variant<bool, std::string>>;

    FirebaseRemoteConfig() = delete;

    static FirebaseTask<> SetDefaultsAsync(Defaults defaults);
    // Answers from the last successful fetch, without asking the server, when it is younger than
    // `cacheExpiration`; zero always asks.
    static FirebaseTask<> FetchAsync(std::chrono::seconds cacheExpiration);
    // True when a fetched answer not activated before became the active values.
    static FirebaseTask<bool> ActivateAsync();
    static ConfigValue GetValue(const std::string& key);
    // The values of a fetch's reply body, a JSON object: text as it stands, anything else in its
    // JSON form. Nothing when the body is no JSON object.
    static std::optional<std::map<std::string, std::string>> ReadReply(std::string_view body);

    // The clock that dates fetches for the cache expiration; the system clock unless set.
    static void SetClock(engine::Clock& clock);
};

}  // namespace services
