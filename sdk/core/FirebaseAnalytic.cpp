/*
 * Queues analytics events and passes them to Firebase through the analytics worker. The public
 * send methods build a parameter list and end in SendEvent, which appends to one process-wide
 * queue. Before Init the events stay there; afterwards each SendEvent empties the queue at once
 * through SendStoredEvents. Init posts the user id and user properties ahead of the waiting
 * events, so that the worker receives them first. The queue and its flag are shared by all
 * instances and have no lock, so they belong to one thread.
 */
#include "sdk/core/FirebaseAnalytic.h"

#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/Application.h"
#include "platform/client/DreltPlatformClient.h"
#include "sdk/core/AnalyticsClock.h"
#include "sdk/core/EventKeys.h"
#include "sdk/core/TKAnalyticsRecordPool.h"
#include "sdk/core/TKAnalyticsWorker.h"
#include "sdk/core/TKLogger.h"
#include "sdk/core/TarvixAnalyticsController.h"
#include "sdk/core/TarvixVersion.h"
#include "services/firebase/FirebaseAnalytics.h"

namespace Tarvix {

namespace {

constexpr std::string_view kTag = "FirebaseAnalytic";

// An event on its way to the worker.
struct SentEvent {
    // Reserving here lets SendStoredEvents copy up to PARAMETER_ROOM parameters into the record
    // without growing the vector.
    SentEvent() { parameters.reserve(TKAnalyticsRecordPool<SentEvent>::PARAMETER_ROOM); }

    std::string eventId;
    std::vector<services::FirebaseParameter> parameters;
};

void LogEvent(SentEvent& event) {
    services::FirebaseAnalytics::LogEvent(event.eventId, event.parameters);
    TKLogger::Log(kTag, [&] { return "Sending An Event With Id:" + event.eventId; });
}

struct SinkState {
    std::vector<FirebaseAnalytic::EventArgs> analyticsEvents;
    bool isInitialized = false;
};

// Created at the first call and never destroyed, so an event sent while the process exits still
// finds its queue.
SinkState& State() {
    static auto* state = new SinkState;
    return *state;
}

// Every value goes out as text, even one that holds a number, and the map's order sorts the
// parameters by name.
std::vector<services::FirebaseParameter> AsParameters(const EventParameters& parameters) {
    std::vector<services::FirebaseParameter> converted;
    converted.reserve(parameters.size());
    for (const auto& [name, value] : parameters) {
        converted.emplace_back(name, value);
    }
    return converted;
}

// A session event: its id, the time of `timeKey` and the session's length so far. The length
// and the time are read one after the other.
void SendSessionEvent(std::string_view eventName, std::string_view timeKey) {
    // A current session must exist before this is called, since its start time and id are read
    // straight away.
    const SessionData* session = TarvixAnalyticsController::CurrentSession();
    const std::int64_t length = AnalyticsClock::ServerTimeMilliseconds() - session->SessionStartTime();
    const std::int64_t now = AnalyticsClock::ServerTimeMilliseconds();
    // The id and the time are sent as text, the length as a number. A session started at 1000 and
    // read at 61000 has a length of 60000.
    FirebaseAnalytic::SendEvent(std::string(eventName),
                                {{std::string(EventKeys::KEY_SESSION_ID), std::to_string(session->Id())},
                                 {std::string(timeKey), std::to_string(now)},
                                 {std::string(EventKeys::KEY_SESSION_LENGTH), length}});
}

}  // namespace

// Even an initialised sink goes through the queue, so there is one sending path and events that
// waited leave before the new one.
void FirebaseAnalytic::SendEvent(const std::string& eventName, std::vector<services::FirebaseParameter> parameters) {
    SinkState& state = State();
    state.analyticsEvents.push_back(EventArgs{eventName, std::move(parameters)});
    if (state.isInitialized) {
        SendStoredEvents();
    } else {
        TKLogger::Log(kTag, "Tarvix SDK is not initialized yet, storing events to send when SDK initializes");
    }
}

void FirebaseAnalytic::SendStoredEvents() {
    SinkState& state = State();
    for (EventArgs& event : state.analyticsEvents) {
        // The lambda refers to an event in the queue, which is cleared after the loop, so it must
        // have run by then. Copying the parameters instead of moving them uses the room the record
        // has already reserved.
        TKAnalyticsWorker::PostRecord<&LogEvent>([&](SentEvent& sent) {
            sent.eventId = event.EventId;
            sent.parameters = event.Parameters;
        });
    }
    // The queue keeps its room for the next event.
    state.analyticsEvents.clear();
}

bool FirebaseAnalytic::IsInitialized() const { return State().isInitialized; }

void FirebaseAnalytic::Init() {
    const auto loginResponse = Drelt::Platform::DreltPlatformClient::LoginResponse();
    // The user id and app version are read here and captured by value, because the lambda runs
    // later on the worker. Without a login response the user id is empty.
    TKAnalyticsWorker::Post([userId = loginResponse ? loginResponse->tkUserID : std::string(),
                             appVersion = engine::Application::Version()] {
        services::FirebaseAnalytics::SetUserId(userId);
        services::FirebaseAnalytics::SetUserProperty("tarvix_version", std::string(TarvixVersion::TARVIX_VERSION));
        services::FirebaseAnalytics::SetUserProperty("tarvix_app_version", appVersion);
    });
    // Set only after the user's details are posted: from here on SendEvent posts directly, and an
    // event must not overtake them.
    State().isInitialized = true;
    SendStoredEvents();
    TKAnalyticsWorker::Post([] { TKLogger::Log(kTag, "Initialized"); });
}

// Leaves the queue alone, so events sent after this pile up until the next Init sends them.
void FirebaseAnalytic::Dispose() { State().isInitialized = false; }

// Uses the start time stored in the session instead of a new clock reading, so the value is right
// however late the event is sent.
void FirebaseAnalytic::SendSessionStartedEvent() {
    const SessionData* session = TarvixAnalyticsController::CurrentSession();
    SendEvent(std::string(EventKeys::KEY_SESSION_STARTED),
              {{std::string(EventKeys::KEY_SESSION_ID), std::to_string(session->Id())},
               {std::string(EventKeys::KEY_SESSION_START_TIME), std::to_string(session->SessionStartTime())}});
}

void FirebaseAnalytic::SendSessionPausedEvent() {
    SendSessionEvent(EventKeys::KEY_SESSION_PAUSED, EventKeys::KEY_SESSION_PAUSE_TIME);
}

void FirebaseAnalytic::SendSessionContinuedEvent() {
    SendSessionEvent(EventKeys::KEY_SESSION_CONTINUED, EventKeys::KEY_SESSION_CONTINUE_TIME);
}

void FirebaseAnalytic::SendSessionEndedEvent() {
    SendSessionEvent(EventKeys::KEY_SESSION_ENDED, EventKeys::KEY_SESSION_END_TIME);
}

// The map is copied into the event during the call, so entries added to it afterwards by another
// sink do not reach Firebase.
void FirebaseAnalytic::SendLevelStartedEvent(EventParameters& parameters) {
    SendEvent(std::string(EventKeys::KEY_LEVEL_STARTED), AsParameters(parameters));
}

void FirebaseAnalytic::SendLevelFailedEvent(EventParameters& parameters) {
    SendEvent(std::string(EventKeys::KEY_LEVEL_FAILED), AsParameters(parameters));
}

void FirebaseAnalytic::SendLevelCompletedEvent(EventParameters& parameters) {
    SendEvent(std::string(EventKeys::KEY_LEVEL_COMPLETED), AsParameters(parameters));
}

void FirebaseAnalytic::SendCustomEvent(const std::string& eventName, EventParameters& parameters) {
    SendEvent(eventName, AsParameters(parameters));
}

void FirebaseAnalytic::SendWalletConnectedEvent(const std::string& walletAddress) {
    SendEvent(std::string(EventKeys::KEY_WALLET_CONNECTED), {{std::string(EventKeys::KEY_WALLET_ADDRESS), walletAddress}});
}

void FirebaseAnalytic::SendWalletDisconnectedEvent(const std::string& walletAddress) {
    SendEvent(std::string(EventKeys::KEY_WALLET_DISCONNECTED),
              {{std::string(EventKeys::KEY_WALLET_ADDRESS), walletAddress}});
}

}  // namespace Tarvix
