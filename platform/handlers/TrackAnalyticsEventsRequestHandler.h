#pragma once

#include <cstddef>
#include <mutex>
#include <span>
#include <vector>

#include "platform/handlers/RequestHandler.h"

namespace Drelt::Platform::RequestHandlers {

// Sends one batch of analytics events. The batch takes more events only while it waits to be
// sent; the move to WaitingForAnswer and adding events exclude each other, so a batch never
// changes while it is encoded.
class TrackAnalyticsEventsRequestHandler final : public RequestHandler {
public:
    TrackAnalyticsEventsRequestHandler(RequestContext& context, std::vector<TKClient::AnalyticsEvent> analyticsEvents);

    // A copy of the batch as it stands.
    std::vector<TKClient::AnalyticsEvent> AnalyticsEvents() const;

    // While the batch is ReadyToSend, moves events from the front of `events` to its end until it
    // holds `capacity` events. Returns how many it took (0 once the batch is being sent).
    std::size_t TakeEvents(std::span<TKClient::AnalyticsEvent> events, std::size_t capacity);

    using RequestHandler::StartTimeout;
    void StartTimeout(std::chrono::milliseconds duration) override;
    void OnRequestCompletedCallback(RequestStatus status) override;

protected:
    void MakeCall(engine::CancellationToken token) override;
    void LogServiceError(const TKClient::ServiceError& error) override;
    void LogFailure(const std::exception& error) override;

private:
    mutable std::mutex _eventsMutex;
    std::vector<TKClient::AnalyticsEvent> _analyticsEvents;
};

}  // namespace Drelt::Platform::RequestHandlers
