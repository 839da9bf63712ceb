/*
 * Sends a batch of analytics events in one service call and turns the reply into a request status.
 * Until the request starts, TakeEvents can top the batch up from a caller's span. One mutex guards
 * the vector and is also held across StartTimeout, so filling and starting never overlap. MakeCall
 * then reads the vector without the mutex, relying on the status having left ReadyToSend. On
 * completion the outcome is logged together with the events.
 */
#include "platform/handlers/TrackAnalyticsEventsRequestHandler.h"

#include <algorithm>
#include <iterator>

#include "engine/platform/Log.h"
#include "platform/handlers/DreltPlatformUtils.h"
#include "platform/rpc/RecordText.h"
#include "platform/rpc/ServiceClient.h"

namespace Drelt::Platform::RequestHandlers {

TrackAnalyticsEventsRequestHandler::TrackAnalyticsEventsRequestHandler(
    RequestContext& context, std::vector<TKClient::AnalyticsEvent> analyticsEvents)
    : RequestHandler(context, "TrackAnalyticsEventsRequestHandler"), _analyticsEvents(std::move(analyticsEvents)) {}

std::vector<TKClient::AnalyticsEvent> TrackAnalyticsEventsRequestHandler::AnalyticsEvents() const {
    std::lock_guard lock(_eventsMutex);
    return _analyticsEvents;
}

// Status and size are read under the same lock as the append, so both still hold when the events
// go in. With 8 events held, capacity 10 and 5 offered, count is min(2, 5) = 2: the caller's first
// 2 elements are left moved-from, the other 3 untouched.
std::size_t TrackAnalyticsEventsRequestHandler::TakeEvents(std::span<TKClient::AnalyticsEvent> events,
                                                           std::size_t capacity) {
    std::lock_guard lock(_eventsMutex);
    // The size test also keeps the unsigned subtraction below from wrapping when the batch already
    // exceeds capacity.
    if (Status() != RequestStatus::ReadyToSend || _analyticsEvents.size() >= capacity) {
        return 0;
    }
    const std::size_t count = std::min(capacity - _analyticsEvents.size(), events.size());
    std::move(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(count),
              std::back_inserter(_analyticsEvents));
    return count;
}

// The mutex is not recursive, so nothing the base call runs on this thread may call TakeEvents or
// AnalyticsEvents.
void TrackAnalyticsEventsRequestHandler::StartTimeout(std::chrono::milliseconds duration) {
    std::lock_guard lock(_eventsMutex);
    RequestHandler::StartTimeout(duration);
}

void TrackAnalyticsEventsRequestHandler::MakeCall(engine::CancellationToken token) {
    // The batch is WaitingForAnswer from here on, so nobody adds to it while it is encoded.
    engine::Log::Info("[TRACK ANALYTICS EVENTS] Sending " + std::to_string(_analyticsEvents.size()) +
                      " analytics events");
    const std::string sessionId = Context().SessionId();
    bool accepted = false;
    {
        // The inner scope destroys the ServiceCall before the status is set. An exception from
        // trackEvents leaves MakeCall without setting a status here.
        const ServiceCall call(Context(), token);
        accepted = call.Client().trackEvents(sessionId, _analyticsEvents, call.Token());
    }
    if (accepted) {
        SetRequestStatus(RequestStatus::SuccessCompleted);
        engine::Log::Info("Track Request Success");
    } else {
        SetRequestStatus(RequestStatus::FailedUnknown);
        engine::Log::Error("Track Request Failed");
    }
}

void TrackAnalyticsEventsRequestHandler::LogServiceError(const TKClient::ServiceError& error) {
    engine::Log::Error("Track Failed with " + TKClient::ToString(error));
}

void TrackAnalyticsEventsRequestHandler::LogFailure(const std::exception& error) {
    engine::Log::Error(std::string("[TRACK ANALYTICS EVENTS] Failed with unknown reason. Exception: ") + error.what() +
                       ", ToString: " + DreltPlatformUtils::ErrorText(error));
}

void TrackAnalyticsEventsRequestHandler::OnRequestCompletedCallback(RequestStatus status) {
    std::string entry = std::string("[TrackAnalyticsEvent Result] [") +
                        (status == RequestStatus::SuccessCompleted ? "SUCCESS" : "FAIL") + "]";
    // The loop runs over a copy, so the mutex is not held while the text is built.
    for (const TKClient::AnalyticsEvent& analyticsEvent : AnalyticsEvents()) {
        entry += "[TrackAnalyticsEvent Result] " + DreltPlatformUtils::ToPrettyString(analyticsEvent) + "\n";
    }
    engine::Log::Info(entry);
}

}  // namespace Drelt::Platform::RequestHandlers
