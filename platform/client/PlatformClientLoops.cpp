// The main loop and the queue executor of PlatformClient.

#include <algorithm>

#include "platform/client/PlatformClient.h"
#include "platform/client/DreltPlatformConfig.h"

namespace Drelt::Platform {
namespace {

using RequestHandlers::RaiseFromLoop;
using RequestStatus = PlatformClient::RequestStatus;

// ReadyToSend and WaitingForAnswer are neither failure nor success, so the main loop raises no
// request event for them.
bool IsFailure(RequestStatus status) {
    return status == RequestStatus::FailedTimeOut || status == RequestStatus::FailedInvalidData ||
           status == RequestStatus::FailedUnknown || status == RequestStatus::FailedSessionExpired;
}

// 1, 2, 4, 8 and then 16 seconds for 1, 2, 3, 4 and 5 or more failed attempts.
std::chrono::seconds RetryDelay(int failedAttempts) {
    std::chrono::seconds delay(1);
    // Three failures double twice: 1, 2, 4 seconds. The loop stops once the cap is reached, so a
    // large count can't overflow the delay, and a count of zero or less gives one second.
    for (int attempt = 1; attempt < failedAttempts && delay < DreltPlatformConfig::MaxRetryDelay; ++attempt) {
        delay *= 2;
    }
    // Matters only for a cap that is not a power of two, which the doubling would overshoot.
    return std::min(delay, DreltPlatformConfig::MaxRetryDelay);
}

void LogLoopError(std::string_view loop, const std::exception& error) {
    engine::Log::Error("[" + std::string(loop) + "] " + DreltPlatformUtils::ErrorText(error));
}

}  // namespace

// Handles at most one handler per pass. Head returns a shared pointer and releases the queue lock,
// so OpenTransport and Login can add handlers while a request is being sent. They add at the back
// and only this loop removes, so RemoveHead takes off the handler that was just sent.
void PlatformClient::RunMainLoop(engine::CancellationToken token) {
    while (!token.stop_requested()) {
        try {
            if (const HandlerPointer head = _mainRequestQueue.Head()) {
                // The handler's own notification (LoginSuccessfulEvent, ...) is raised in here,
                // before the request event below.
                head->SendRequest();
                const RequestStatus status = head->Status();
                if (IsFailure(status)) {
                    RaiseFromLoop(_events.requestFailed, "RequestFailedEvent", head);
                } else if (status == RequestStatus::SuccessCompleted) {
                    RaiseFromLoop(_events.requestSucceeded, "RequestSucceededEvent", head);
                }
                // Reached whatever the status, so a failed open or login is not repeated by the
                // loop; the caller has to queue a new one.
                _mainRequestQueue.RemoveHead();
            }
        } catch (const std::exception& error) {
            LogLoopError("MAIN LOOP", error);
        }
        TimeSource().SleepFor(DreltPlatformConfig::PollInterval, token);
    }
    engine::Log::Info("Main Loop Canceled!");
    // These flags fall when the loop ends, not when Close is called. Initialize joins this thread
    // before it reads them.
    _mainLoopRunning = false;
    engine::Log::Info("Main Loop Halted!");
    _initialized = false;
    _loggedIn = false;
}

void PlatformClient::StartQueueExecutor() {
    // Declared outside the locked block, so the join in its destructor runs after the loops lock
    // is released.
    std::jthread endedExecutor;
    {
        std::lock_guard lock(_loopsMutex);
        // A login that completes after Close starts nothing.
        if (_queueExecutorRunning || _mainLoop.get_stop_source().stop_requested()) {
            return;
        }
        endedExecutor = std::move(_queueExecutor);
        _queueExecutorRunning = true;
        _queueExecutor = std::jthread([this](engine::CancellationToken token) { RunQueueExecutor(std::move(token)); });
    }
    engine::Log::Info("Queue Execution Started.");
}

// Each pass sleeps one poll interval and then moves the head of the queue one step on. Being
// logged out or having an empty queue only skips the pass; the thread and the queued handlers
// stay.
void PlatformClient::RunQueueExecutor(engine::CancellationToken token) {
    bool applyTimeout = false;
    for (;;) {
        engine::Clock& clock = TimeSource();
        clock.SleepFor(DreltPlatformConfig::PollInterval, token);
        if (token.stop_requested()) break;
        if (!_loggedIn) continue;
        {
            // Only this thread removes from the request queue, so after this check the later Head
            // call can't return null.
            std::lock_guard lock(_requestQueue.mutex);
            if (_requestQueue.handlers.empty()) continue;
        }
        const int failedAttempts = _failedQueueExecutionAttempts;
        // applyTimeout allows one delay per counted failure, while the count sets its length and
        // is reset only by a success. After a third failure without a success in between, the wait
        // is 4 seconds.
        if (applyTimeout && failedAttempts > 0) {
            // Close does not cut the delay short; only the end of the process does.
            clock.SleepFor(RetryDelay(failedAttempts), _exiting.get_token());
            applyTimeout = false;
            // A stop may have come during the delay; without this check one more step would run
            // after it.
            if (token.stop_requested()) break;
        }
        try {
            ExecuteRequestQueueHead(_requestQueue.Head(), applyTimeout);
        } catch (const std::exception& error) {
            LogLoopError("QUEUE EXECUTION", error);
        }
    }
    _queueExecutorRunning = false;
}

// Works as a state machine across passes: one pass sends the head, and a later one reads the
// status and settles it. The head stays in front until it succeeds or is rejected as invalid, so
// later handlers wait behind it.
void PlatformClient::ExecuteRequestQueueHead(const HandlerPointer& head, bool& applyTimeout) {
    switch (head->Status()) {
        case RequestStatus::ReadyToSend: head->SendRequest(); break;
        case RequestStatus::WaitingForAnswer: break;
        case RequestStatus::SuccessCompleted:
            _failedQueueExecutionAttempts = 0;
            engine::Log::Info("Request Completed Successfully");
            // Removed before the event, so subscribers run with the handler already off the queue.
            // The caller's shared pointer keeps it alive for them.
            _requestQueue.RemoveHead();
            RaiseFromLoop(_events.requestSucceeded, "RequestSucceededEvent", head);
            break;
        case RequestStatus::FailedTimeOut:
            engine::Log::Warning("Request Time out");
            RaiseFromLoop(_events.requestFailed, "RequestFailedEvent", head);
            // Reset after the event, so subscribers still see the failed status. A timeout is not
            // counted and sets no delay, so the request goes out again on the next pass.
            head->SetRequestStatus(RequestStatus::ReadyToSend);
            break;
        case RequestStatus::FailedInvalidData:
            engine::Log::Error("Request Failed Due To Invalid Data");
            // The one failure that drops the request instead of sending it again; the failure
            // count stays as it was.
            _requestQueue.RemoveHead();
            RaiseFromLoop(_events.requestFailed, "RequestFailedEvent", head);
            break;
        case RequestStatus::FailedUnknown:
            engine::Log::Error("Request Failed Due To Unknown Error");
            ++_failedQueueExecutionAttempts;
            applyTimeout = true;
            RaiseFromLoop(_events.requestFailed, "RequestFailedEvent", head);
            head->SetRequestStatus(RequestStatus::ReadyToSend);
            break;
        case RequestStatus::FailedSessionExpired:
            engine::Log::Error("Request Failed Due To Expired Session");
            ++_failedQueueExecutionAttempts;
            applyTimeout = true;
            RaiseFromLoop(_events.requestFailed, "RequestFailedEvent", head);
            head->SetRequestStatus(RequestStatus::ReadyToSend);
            // Halts the queue with this request still at its head, ready to send. After the next
            // login the pending delay runs first, 1 second if this was the only failure, and then
            // it is sent again.
            _loggedIn = false;
            break;
    }
}

}  // namespace Drelt::Platform
