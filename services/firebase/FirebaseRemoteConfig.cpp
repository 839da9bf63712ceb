/*
 * Keeps remote configuration in one locked state: defaults, the last fetched answer and the active
 * values. Setting defaults, fetching and activating are jobs on the Firebase worker, which runs
 * them one at a time, so they take effect in the order they were queued. GetValue reads on the
 * caller's thread and sees a fetched answer only after ActivateAsync has copied it to the active
 * values.
 */
#include "services/firebase/FirebaseRemoteConfig.h"

#include <nlohmann/json.hpp>

#include <mutex>
#include <optional>
#include <utility>

#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "engine/platform/WebRequest.h"
#include "services/firebase/FirebaseWorker.h"

namespace services {
namespace {

using Values = std::map<std::string, std::string>;

constexpr double kDefaultFetchTimeoutSeconds = 10.0;
constexpr std::size_t kMaxReplyBytes = 1 << 20;
constexpr auto kPollInterval = std::chrono::milliseconds(2);

// `mutex` guards all the other fields. `fetched` without a value means that no fetch has succeeded
// yet, which differs from a fetched answer with no keys.
struct RemoteConfigState {
    std::mutex mutex;
    engine::Clock* clock = &engine::Clock::System();
    Values defaults;
    std::optional<Values> fetched;
    bool fetchedActivated = false;
    std::optional<engine::Clock::TimePoint> lastFetch;
    Values active;
};

RemoteConfigState& State() {
    static RemoteConfigState state;
    return state;
}

// A string is taken bare because dump would put it in quotes. Other values become JSON text: 3
// gives "3" and true gives "true".
std::string ValueText(const nlohmann::json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// The values the server answered, or why there are none.
std::variant<std::string, Values> Download(const std::stop_token& stop) {
    if (!engine::Application::IsInternetReachable()) {
        return std::string("the network is unreachable");
    }
    const std::string url = engine::Settings::GetString("firebase.remote_config_url");
    if (url.empty()) {
        return std::string("no address is set in firebase.remote_config_url");
    }
    engine::WebRequestOptions options;
    // Multiplied before the cast so that fractions of a second survive: 2.5 gives 2500 ms.
    options.timeout = std::chrono::milliseconds(static_cast<long long>(
        engine::Settings::GetDouble("firebase.fetch_timeout_seconds", kDefaultFetchTimeoutSeconds) * 1000.0));
    options.maxBodyBytes = kMaxReplyBytes;
    engine::WebRequest request = engine::WebRequest::Get(url, options);
    while (!request.IsDone()) {
        // The wait is cut into short sleeps that watch the stop token, so a stopping worker is not
        // held until the request ends.
        if (!engine::Clock::System().SleepFor(kPollInterval, stop)) {
            return std::string("the fetch was stopped");
        }
    }
    if (request.IsError()) {
        return request.Error();
    }
    std::optional<Values> values = FirebaseRemoteConfig::ReadReply(request.Text());
    if (!values) {
        return std::string("the reply is not a JSON object");
    }
    return std::move(*values);
}

}  // namespace

FirebaseTask<> FirebaseRemoteConfig::SetDefaultsAsync(Defaults defaults) {
    FirebaseTask<> task;
    FirebaseWorker::Post([task, defaults = std::move(defaults)](std::stop_token) {
        Values texts;
        for (const auto& [key, value] : defaults) {
            // Booleans become texts that ConfigValue::BooleanValue reads back.
            texts[key] = std::holds_alternative<bool>(value) ? (std::get<bool>(value) ? "true" : "false")
                                                             : std::get<std::string>(value);
        }
        {
            auto& state = State();
            std::lock_guard lock(state.mutex);
            // Replaces the whole map, so defaults set earlier and absent from the new set are
            // gone.
            state.defaults = std::move(texts);
        }
        // Called after the lock is released: continuations run inside Succeed on this thread, and
        // one that calls GetValue would otherwise lock the same mutex twice.
        task.Succeed();
    });
    return task;
}

FirebaseTask<> FirebaseRemoteConfig::FetchAsync(std::chrono::seconds cacheExpiration) {
    FirebaseTask<> task;
    FirebaseWorker::Post([task, cacheExpiration](std::stop_token stop) {
        auto& state = State();
        engine::Clock* clock = nullptr;
        bool cached = false;
        {
            // Held only while reading the state. The download runs without the lock, so GetValue
            // does not wait for the network.
            std::lock_guard lock(state.mutex);
            clock = state.clock;
            // The comparison is strict: with an expiration of 60 s, an answer aged 59 s is reused
            // and one aged 60 s is fetched again. With zero, no age passes.
            cached = state.lastFetch && clock->Now() - *state.lastFetch < cacheExpiration;
        }
        if (cached) {
            task.Succeed();
            return;
        }
        auto outcome = Download(stop);
        if (auto* error = std::get_if<std::string>(&outcome)) {
            // Returns before the state is touched, so the earlier answer and its date stay, and
            // the next fetch is not taken as cached.
            task.Fail("The remote configuration fetch failed: " + *error);
            return;
        }
        {
            std::lock_guard lock(state.mutex);
            state.fetched = std::move(std::get<Values>(outcome));
            // A new answer counts as not activated even when its values equal the active ones.
            state.fetchedActivated = false;
            // Dated when the answer arrived, not when it was asked for, so a slow download does
            // not use up the cache time.
            state.lastFetch = clock->Now();
        }
        task.Succeed();
    });
    return task;
}

FirebaseTask<bool> FirebaseRemoteConfig::ActivateAsync() {
    FirebaseTask<bool> task;
    FirebaseWorker::Post([task](std::stop_token) {
        bool activated = false;
        {
            auto& state = State();
            std::lock_guard lock(state.mutex);
            // The flag makes a second activation of the same answer report false.
            if (state.fetched && !state.fetchedActivated) {
                // Replaces the active values whole, so a key missing from the new answer falls
                // back to its default.
                state.active = *state.fetched;
                state.fetchedActivated = true;
                activated = true;
            }
        }
        task.Succeed(activated);
    });
    return task;
}

ConfigValue FirebaseRemoteConfig::GetValue(const std::string& key) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (const auto found = state.active.find(key); found != state.active.end()) {
        return ConfigValue(key, found->second, ValueSource::RemoteValue);
    }
    if (const auto found = state.defaults.find(key); found != state.defaults.end()) {
        return ConfigValue(key, found->second, ValueSource::DefaultValue);
    }
    return ConfigValue(key, "", ValueSource::StaticValue);
}

std::optional<Values> FirebaseRemoteConfig::ReadReply(std::string_view body) {
    // With exceptions off, bad input gives a discarded value, which the object test below turns
    // away as well.
    const auto reply = nlohmann::json::parse(body, nullptr, false);
    if (!reply.is_object()) {
        return std::nullopt;
    }
    Values values;
    for (const auto& [key, value] : reply.items()) {
        values[key] = ValueText(value);
    }
    return values;
}

void FirebaseRemoteConfig::SetClock(engine::Clock& clock) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // Only the address is kept, so the clock must outlive its use here. A fetch job already past
    // its cache check keeps the clock it picked up.
    state.clock = &clock;
}

}  // namespace services
