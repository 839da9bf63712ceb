/*
 * Turns progression, ad and resource calls into JSON objects and appends them to one local file.
 * The Add methods put enums into words through the Name overloads and pass the finished object to
 * the recorder in State, which every method shares. Initialize sets a flag and writes a record of
 * its own, but the Add methods do not look at that flag, so events sent before it are recorded
 * too.
 */
#include "services/gameanalytics/GameAnalyticsEvents.h"

#include <nlohmann/json.hpp>

#include "services/recording/NdjsonRecorder.h"

namespace services {
namespace {

struct AnalyticsState {
    NdjsonRecorder recorder{"gameanalytics-events.ndjson"};
    bool initialized = false;
};

AnalyticsState& State() {
    // Built on the first call and then shared, so the flag and the recorder's open file last until
    // the process exits.
    static AnalyticsState state;
    return state;
}

const char* Name(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast. With no default
    // label above, a compiler that checks switches can point out an enumerator without a case.
    return "unknown";
}

const char* Name(AdAction action) {
    switch (action) {
        case AdAction::Request:
            return "request";
        case AdAction::Loaded:
            return "loaded";
        case AdAction::FailedShow:
            return "failed show";
        case AdAction::Show:
            return "show";
        case AdAction::Clicked:
            return "clicked";
        case AdAction::RewardReceived:
            return "reward received";
    }
    return "unknown";
}

const char* Name(AdType type) {
    switch (type) {
        case AdType::Interstitial:
            return "interstitial";
        case AdType::RewardedVideo:
            return "rewarded video";
        case AdType::Banner:
            return "banner";
    }
    return "unknown";
}

const char* Name(ResourceFlow flow) { return flow == ResourceFlow::Source ? "source" : "sink"; }

}  // namespace

void GameAnalyticsEvents::Initialize() {
    State().initialized = true;
    // Not guarded by the flag: initialising twice leaves two records.
    State().recorder.Append({{"kind", "initialize"}});
}

bool GameAnalyticsEvents::IsInitialized() { return State().initialized; }

void GameAnalyticsEvents::AddProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                              const std::string& progression02) {
    State().recorder.Append({{"kind", "progression"},
                             {"status", Name(status)},
                             {"progression01", progression01},
                             {"progression02", progression02}});
}

void GameAnalyticsEvents::AddAdEvent(AdAction action, AdType type, const std::string& adSdkName,
                                     const std::string& adPlacement) {
    State().recorder.Append(
        {{"kind", "ad"}, {"action", Name(action)}, {"type", Name(type)}, {"sdk", adSdkName}, {"placement", adPlacement}});
}

void GameAnalyticsEvents::AddResourceEvent(ResourceFlow flow, const std::string& currency, double amount,
                                           const std::string& itemType, const std::string& itemId) {
    // The amount is a double and keeps its decimal point in the file: 14400 is written as 14400.0.
    State().recorder.Append({{"kind", "resource"},
                             {"flow", Name(flow)},
                             {"currency", currency},
                             {"amount", amount},
                             {"itemType", itemType},
                             {"itemId", itemId}});
}

std::filesystem::path GameAnalyticsEvents::RecordFile() { return State().recorder.File(); }

}  // namespace services
