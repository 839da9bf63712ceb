/*
 * Records what the game tells the social SDK as JSON lines in one local file. Init only sets a
 * flag and calls back, writing nothing; the other calls append through the shared recorder without
 * checking that flag.
 */
#include "services/social/SocialAppEvents.h"

#include <nlohmann/json.hpp>

#include "services/recording/NdjsonRecorder.h"

namespace services {
namespace {

struct SocialState {
    NdjsonRecorder recorder{"social-app-events.ndjson"};
    bool initialized = false;
};

SocialState& State() {
    static SocialState state;
    return state;
}

}  // namespace

void SocialAppEvents::Init(const InitCallback& onInitComplete) {
    // Set before the callback, which runs inside this call and may already ask IsInitialized.
    State().initialized = true;
    if (onInitComplete) {
        onInitComplete(true);
    }
}

bool SocialAppEvents::IsInitialized() { return State().initialized; }

void SocialAppEvents::ActivateApp() { State().recorder.Append({{"kind", "activate_app"}}); }

void SocialAppEvents::SetDataProcessingOptions(const std::vector<std::string>& options, int country, int state) {
    State().recorder.Append(
        {{"kind", "data_processing_options"}, {"options", options}, {"country", country}, {"state", state}});
}

void SocialAppEvents::LogAppEvent(const std::string& name, const Parameters& parameters) {
    // Made an object at the start so that an event without parameters is written with {} rather
    // than null.
    auto values = nlohmann::ordered_json::object();
    for (const auto& parameter : parameters) {
        // The visit keeps the held type, so an integer 12 stays a number and text stays text. A
        // repeated name overwrites the earlier value.
        std::visit([&values, &parameter](const auto& held) { values[parameter.first] = held; }, parameter.second);
    }
    State().recorder.Append({{"kind", "app_event"}, {"name", name}, {"parameters", std::move(values)}});
}

std::filesystem::path SocialAppEvents::RecordFile() { return State().recorder.File(); }

}  // namespace services
