#include "sdk/core/DreltAnalytic.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/Background.h"
#include "platform/handlers/DreltPlatformUtils.h"
#include "platform/handlers/TrackAnalyticsEventsRequestHandler.h"
#include "platform/rpc/RecordHash.h"
#include "sdk/core/AnalyticExtensions.h"
#include "sdk/core/AnalyticsClock.h"
#include "sdk/core/EventKeys.h"
#include "sdk/core/TKAnalyticsOutbox.h"
#include "sdk/core/TKAnalyticsRecordPool.h"
#include "sdk/core/TKAnalyticsWorker.h"
#include "sdk/core/TKLogger.h"
#include "sdk/core/TarvixAnalyticsController.h"

namespace Tarvix {

namespace {

using Drelt::Platform::DreltPlatformClient;
using Drelt::Platform::DreltPlatformUtils;
using Drelt::Platform::RequestHandlers::RequestHandler;
using Drelt::Platform::RequestHandlers::TrackAnalyticsEventsRequestHandler;
using Drelt::Platform::TKClient::AnalyticsEvent;
using RequestStatus = RequestHandler::RequestStatus;

constexpr std::string_view kTag = "DreltAnalytic";
// How often the session's end looks at the handed batches again.
constexpr std::chrono::milliseconds kEndPollInterval{10};

// One of the sink's queued events; a restored one comes from the outbox of an earlier run.
struct QueuedEvent {
    AnalyticsEvent event;
    bool restored = false;
};

// An event as the main thread saw it when it was made.
struct MadeEvent {
    MadeEvent() { parameters.reserve(TKAnalyticsRecordPool<MadeEvent>::PARAMETER_ROOM); }

    std::string name;
    // In the dictionary's order; a vector keeps its room, and its texts theirs, for the next event.
    std::vector<std::pair<std::string, std::string>> parameters;
    AnalyticExtensions::PredefinedValues predefined;
    std::int64_t timestamp = 0;
    bool isOffline = false;
    std::optional<std::int64_t> sessionId;
};

// The sink's state. The queue, the hashes and the outbox are the worker's; the lock also lets the
// session's end count the handed batches from the main thread.
struct SinkState {
    std::mutex queueMutex;
    std::deque<QueuedEvent> analyticsEvents;
    // The hashes of the queued events, so the duplicate check compares records only on a match.
    std::unordered_multiset<std::size_t> queuedHashes;
    // The batches handed to the platform client; the client's queue owns them until it drops them.
    std::vector<std::weak_ptr<TrackAnalyticsEventsRequestHandler>> handedBatches;
    // Set on the main thread by Init and Dispose.
    std::atomic<bool> isInitialized{false};
    // The worker's view of it, changed in posting order, so that events made before Init wait.
    bool sending = false;
    std::once_flag subscribed;

    // Opened by the first job, which restores what an earlier run left unanswered.
    std::unique_ptr<TKAnalyticsOutbox> outbox;
    // Since the last outbox write: the events made, and the replay ids the server accepted.
    std::vector<AnalyticsEvent> made;
    std::vector<std::string> answered;
    // The newest server time a job carried, for the outbox's age limit.
    std::int64_t nowMilliseconds = 0;
};

SinkState& State() {
    static auto* state = new SinkState;
    return *state;
}

void Enqueue(SinkState& state, AnalyticsEvent analyticsEvent, bool restored = false) {
    state.queuedHashes.insert(std::hash<AnalyticsEvent>{}(analyticsEvent));
    state.analyticsEvents.push_back(QueuedEvent{std::move(analyticsEvent), restored});
}

bool IsPending(const SinkState& state, const AnalyticsEvent& analyticsEvent) {
    if (state.queuedHashes.count(std::hash<AnalyticsEvent>{}(analyticsEvent)) == 0) {
        return false;
    }
    return std::any_of(state.analyticsEvents.begin(), state.analyticsEvents.end(),
                       [&](const QueuedEvent& queued) { return queued.event == analyticsEvent; });
}

void WriteOutbox(SinkState& state) {
    std::lock_guard lock(state.queueMutex);
    if (state.outbox) {
        state.outbox->Write(state.made, state.answered, state.nowMilliseconds);
    }
    state.made.clear();
    state.answered.clear();
}

// On the worker, before the sink's first job: the outbox is opened and what it kept goes to the
// front of the queue. The caller holds the queue lock.
void OpenOutbox(SinkState& state, std::int64_t nowMilliseconds) {
    state.nowMilliseconds = std::max(state.nowMilliseconds, nowMilliseconds);
    if (state.outbox) {
        return;
    }
    TKAnalyticsWorker::AtBatchEnd([] { WriteOutbox(State()); });
    state.outbox = std::make_unique<TKAnalyticsOutbox>(
        engine::Application::DataDirectory() / TKAnalyticsOutbox::FILE_NAME, TKAnalyticsOutbox::Limits::FromSettings());
    auto restored = state.outbox->Load(state.nowMilliseconds);
    if (!restored.empty()) {
        TKLogger::Log(kTag, [&] {
            return std::to_string(restored.size()) + " unanswered events of an earlier run are queued again";
        });
    }
    for (AnalyticsEvent& analyticsEvent : restored) {
        Enqueue(state, std::move(analyticsEvent), true);
    }
}

// Hands the whole queue to the platform client. The caller holds the queue lock. Events get the
// session's id as they are handed over; restored ones keep the id they were sent with before.
void SendStoredEvents(SinkState& state, std::optional<std::int64_t> sessionId) {
    if (state.analyticsEvents.empty()) {
        return;
    }
    std::vector<AnalyticsEvent> events;
    events.reserve(state.analyticsEvents.size());
    for (QueuedEvent& queued : state.analyticsEvents) {
        AnalyticsEvent& analyticsEvent = queued.event;
        if (sessionId && !(queued.restored && analyticsEvent.__isset.gameSessionID)) {
            analyticsEvent.__set_gameSessionID(*sessionId);
        }
        TKLogger::Log(kTag, [&] {
            return "Sending An Event With Name:" + analyticsEvent.name +
                   " and data:" + DreltPlatformUtils::ToPrettyString(analyticsEvent);
        });
        events.push_back(std::move(analyticsEvent));
    }
    state.analyticsEvents.clear();
    state.queuedHashes.clear();
    std::erase_if(state.handedBatches, [](const auto& batch) { return batch.expired(); });
    for (auto& batch : DreltPlatformClient::TrackAnalyticsEvent(events)) {
        state.handedBatches.push_back(std::move(batch));
    }
}

std::optional<std::int64_t> CurrentSessionId() {
    const SessionData* session = TarvixAnalyticsController::CurrentSession();
    return session ? std::optional(session->Id()) : std::nullopt;
}

// The worker's part of SendEvent: the duplicate check, the queue, the outbox and the hand-over.
void Record(SinkState& state, AnalyticsEvent analyticsEvent, std::optional<std::int64_t> sessionId) {
    std::lock_guard lock(state.queueMutex);
    OpenOutbox(state, analyticsEvent.timestamp);
    if (IsPending(state, analyticsEvent)) {
        TKLogger::LogWarning(kTag, [&] { return "Replay_id:" + analyticsEvent.replay_id + " already pending"; });
        return;
    }
    state.made.push_back(analyticsEvent);
    Enqueue(state, std::move(analyticsEvent));
    if (!state.sending) {
        TKLogger::Log(kTag, "Tarvix SDK is not initialized yet, storing events to send when SDK initializes");
    } else if (DreltPlatformClient::Initialized()) {
        SendStoredEvents(state, sessionId);
    } else {
        TKLogger::Log(kTag, "Drelt Platform not initialized yet, storing events to send when Platform initializes");
    }
}

// The worker's part of SendEvent. The record goes back to the main thread to be filled again, so
// the event gets a copy of its parameters.
void RecordMadeEvent(MadeEvent& made) {
    EventParameters data(made.parameters.begin(), made.parameters.end());
    AnalyticExtensions::AddPredefinedEvents(data, made.predefined);
    AnalyticsEvent analyticsEvent;
    analyticsEvent.__set_name(made.name);
    analyticsEvent.data = std::move(data);
    analyticsEvent.__isset.data = true;
    analyticsEvent.__set_timestamp(made.timestamp);
    analyticsEvent.__set_replay_id(AnalyticExtensions::NewGuidText());
    analyticsEvent.__set_isOffline(made.isOffline);
    Record(State(), std::move(analyticsEvent), made.sessionId);
}

// The handed batches the platform client still holds that wait to be sent or for their answer.
std::size_t UnansweredBatches(SinkState& state) {
    std::lock_guard lock(state.queueMutex);
    std::erase_if(state.handedBatches, [](const auto& batch) { return batch.expired(); });
    return static_cast<std::size_t>(std::count_if(state.handedBatches.begin(), state.handedBatches.end(),
                                                  [](const auto& batch) {
                                                      const auto handler = batch.lock();
                                                      if (handler == nullptr) {
                                                          return false;
                                                      }
                                                      const RequestStatus status = handler->Status();
                                                      return status == RequestStatus::ReadyToSend ||
                                                             status == RequestStatus::WaitingForAnswer;
                                                  }));
}

// Waits, on the platform client's clock, until every handed batch was answered or the limit passed.
void AwaitHandedBatches(SinkState& state) {
    engine::Clock& clock = DreltPlatformClient::TimeSource();
    const engine::Clock::TimePoint deadline = clock.Now() + DreltAnalytic::EndWaitLimit;
    std::size_t unanswered = UnansweredBatches(state);
    while (unanswered > 0 && clock.Now() < deadline) {
        clock.SleepFor(std::min<engine::Clock::Duration>(kEndPollInterval, deadline - clock.Now()), {});
        unanswered = UnansweredBatches(state);
    }
    if (unanswered > 0) {
        TKLogger::LogWarning(kTag, [&] {
            return std::to_string(unanswered) + " analytics batch(es) still unanswered after " +
                   std::to_string(DreltAnalytic::EndWaitLimit.count()) + " ms";
        });
    }
}

// The session event's own parameters: its id, the time of `timeKey` and the length so far. The
// length and the time are read one after the other.
EventParameters SessionParameters(std::string_view timeKey) {
    const SessionData* session = TarvixAnalyticsController::CurrentSession();
    const std::int64_t length = AnalyticsClock::ServerTimeMilliseconds() - session->SessionStartTime();
    const std::int64_t now = AnalyticsClock::ServerTimeMilliseconds();
    return {{std::string(EventKeys::KEY_SESSION_ID), std::to_string(session->Id())},
            {std::string(timeKey), std::to_string(now)},
            {std::string(EventKeys::KEY_SESSION_LENGTH), std::to_string(length)}};
}

void SendOwnEvent(std::string_view eventName, const EventParameters& parameters) {
    DreltAnalytic::SendEvent(std::string(eventName), parameters);
}

const TrackAnalyticsEventsRequestHandler* AsTrackHandler(const DreltAnalytic::HandlerPointer& handler) {
    return dynamic_cast<const TrackAnalyticsEventsRequestHandler*>(handler.get());
}

}  // namespace

void DreltAnalytic::SendEvent(const std::string& eventName, const EventParameters& parameters) {
    // Only what must be read now stays on the frame; the record is made on the worker.
    TKAnalyticsWorker::PostRecord<&RecordMadeEvent>([&](MadeEvent& made) {
        made.name = eventName;
        made.parameters.assign(parameters.begin(), parameters.end());
        made.predefined = AnalyticExtensions::ReadPredefinedValues();
        made.timestamp = AnalyticsClock::ServerTimeMilliseconds();
        made.isOffline = !engine::Application::IsInternetReachable();
        made.sessionId = CurrentSessionId();
    });
}

bool DreltAnalytic::IsInitialized() const { return State().isInitialized; }

void DreltAnalytic::Init() {
    SinkState& state = State();
    std::call_once(state.subscribed, [] {
        DreltPlatformClient::RequestSucceededEvent.Subscribe(&DreltAnalytic::OnRequestSucceededEvent);
        DreltPlatformClient::RequestFailedEvent.Subscribe(&DreltAnalytic::OnRequestFailedEvent);
    });
    state.isInitialized = true;
    TKAnalyticsWorker::Post([sessionId = CurrentSessionId(), now = AnalyticsClock::ServerTimeMilliseconds()] {
        SinkState& state = State();
        {
            std::lock_guard lock(state.queueMutex);
            OpenOutbox(state, now);
            state.sending = true;
            SendStoredEvents(state, sessionId);
        }
        TKLogger::Log(kTag, "Initialized");
    });
}

void DreltAnalytic::Dispose() {
    State().isInitialized = false;
    TKAnalyticsWorker::Post([] {
        SinkState& state = State();
        std::lock_guard lock(state.queueMutex);
        state.sending = false;
    });
}

void DreltAnalytic::SendSessionStartedEvent() {
    const SessionData* session = TarvixAnalyticsController::CurrentSession();
    SendOwnEvent(EventKeys::KEY_SESSION_STARTED,
                 {{std::string(EventKeys::KEY_SESSION_ID), std::to_string(session->Id())},
                  {std::string(EventKeys::KEY_SESSION_START_TIME), std::to_string(session->SessionStartTime())}});
}

void DreltAnalytic::SendSessionPausedEvent() {
    SendOwnEvent(EventKeys::KEY_SESSION_PAUSED, SessionParameters(EventKeys::KEY_SESSION_PAUSE_TIME));
}

void DreltAnalytic::SendSessionContinuedEvent() {
    SendOwnEvent(EventKeys::KEY_SESSION_CONTINUED, SessionParameters(EventKeys::KEY_SESSION_CONTINUE_TIME));
}

void DreltAnalytic::SendSessionEndedEvent() {
    SendOwnEvent(EventKeys::KEY_SESSION_ENDED, SessionParameters(EventKeys::KEY_SESSION_END_TIME));
}

void DreltAnalytic::AwaitUnansweredBatches() {
    // The session's end and what came before it reach the platform client through the worker.
    TKAnalyticsWorker::Flush();
    AwaitHandedBatches(State());
}

void DreltAnalytic::SendLevelStartedEvent(EventParameters& parameters) {
    SendEvent(std::string(EventKeys::KEY_LEVEL_STARTED), parameters);
}

void DreltAnalytic::SendLevelFailedEvent(EventParameters& parameters) {
    SendEvent(std::string(EventKeys::KEY_LEVEL_FAILED), parameters);
}

void DreltAnalytic::SendLevelCompletedEvent(EventParameters& parameters) {
    SendEvent(std::string(EventKeys::KEY_LEVEL_COMPLETED), parameters);
}

void DreltAnalytic::SendCustomEvent(const std::string& eventName, EventParameters& parameters) {
    SendEvent(eventName, parameters);
}

void DreltAnalytic::SendWalletConnectedEvent(const std::string& /*walletAddress*/) {
    SendOwnEvent(EventKeys::KEY_WALLET_CONNECTED, {});
}

void DreltAnalytic::SendWalletDisconnectedEvent(const std::string& /*walletAddress*/) {
    SendOwnEvent(EventKeys::KEY_WALLET_DISCONNECTED, {});
}

void DreltAnalytic::OnRequestSucceededEvent(const HandlerPointer& handler) {
    const TrackAnalyticsEventsRequestHandler* trackHandler = AsTrackHandler(handler);
    if (trackHandler == nullptr) {
        return;
    }
    TKAnalyticsWorker::Post([events = trackHandler->AnalyticsEvents()] {
        SinkState& state = State();
        std::lock_guard lock(state.queueMutex);
        for (const AnalyticsEvent& analyticsEvent : events) {
            TKLogger::Log(kTag, [&] {
                return "[TarvixSelfQA] Removing analytic event with name:" + analyticsEvent.name +
                       " and data:" + DreltPlatformUtils::ToPrettyString(analyticsEvent) +
                       ", because event successfully sended";
            });
            state.answered.push_back(analyticsEvent.replay_id);
        }
    });
}

void DreltAnalytic::OnRequestFailedEvent(const HandlerPointer& handler) {
    const TrackAnalyticsEventsRequestHandler* trackHandler = AsTrackHandler(handler);
    if (trackHandler == nullptr) {
        return;
    }
    // The platform client keeps and retries a failed batch, but drops one the server refused as
    // invalid: only then do its events come back here, so no event is queued and in flight at once.
    const RequestStatus status = handler->Status();
    const bool dropped = status == RequestStatus::FailedInvalidData;
    TKAnalyticsWorker::Post([events = dropped ? trackHandler->AnalyticsEvents() : std::vector<AnalyticsEvent>{},
                             status]() mutable {
        SinkState& state = State();
        std::lock_guard lock(state.queueMutex);
        for (AnalyticsEvent& analyticsEvent : events) {
            TKLogger::Log(kTag, [&] {
                return "[TarvixSelfQA] Analytic event failed, re-enqueuing those events to send them again later. "
                       "name:" +
                       analyticsEvent.name + " and data:" + DreltPlatformUtils::ToPrettyString(analyticsEvent);
            });
            Enqueue(state, std::move(analyticsEvent));
        }
        TKLogger::LogError(kTag, [&] {
            return "[TarvixSelfQA] Analytic event/s Request Failed with Status:" +
                   std::string(RequestHandler::StatusName(status));
        });
    });
}

}  // namespace Tarvix
