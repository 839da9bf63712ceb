// The main loop and the queue executor of DreltPlatformClient.

#include <algorithm>

#include "platform/client/DreltPlatformClient.h"
#include "platform/client/DreltPlatformClientState.h"
#include "platform/client/DreltPlatformConfig.h"

namespace Drelt::Platform {
namespace {

using RequestStatus = DreltPlatformClient::RequestStatus;

// Returns a shared pointer of its own, so the handler stays alive after the lock is released and
// even after it leaves the queue. An empty queue gives null.
DreltPlatformClient::HandlerPointer Head(DreltPlatformClientState::HandlerQueue& queue) {
    std::lock_guard lock(queue.mutex);
    return queue.handlers.empty() ? nullptr : queue.handlers.front();
}

// The queue must not be empty, and its front must still be the handler the caller got from Head,
// since whatever is at the front is removed.
void RemoveHead(DreltPlatformClientState::HandlerQueue& queue) {
    std::lock_guard lock(queue.mutex);
    queue.handlers.pop_front();
}

bool IsFailure(RequestStatus status) {
    return status == RequestStatus::FailedTimeOut || status == RequestStatus::FailedInvalidData ||
           status == RequestStatus::FailedUnknown || status == RequestStatus::FailedSessionExpired;
}

// 1, 2, 4, 8 and then 16 seconds for 1, 2, 3, 4 and 5 or more failed attempts.
std::chrono::seconds RetryDelay(int failedAttempts) {
    std::chrono::seconds delay(1);
    // For 3 failed attempts the body runs twice, 1 to 2 to 4 seconds; for 1 or fewer it does not
    // run and the delay stays at 1. Stopping at the cap also keeps a large count from overflowing
    // the delay.
    for (int attempt = 1; attempt < failedAttempts && delay < DreltPlatformConfig::MaxRetryDelay; ++attempt) {
        delay *= 2;
    }
    // Matters for a cap that is not a power of two: with 10 seconds the loop would end at 16, and
    // this brings it back to 10.
    return std::min(delay, DreltPlatformConfig::MaxRetryDelay);
}

void LogLoopError(std::string_view loop, const std::exception& error) {
    engine::Log::Error("[" + std::string(loop) + "] " + DreltPlatformUtils::ErrorText(error));
}

}  // namespace

void DreltPlatformClient::RunMainLoop(engine::CancellationToken token) {
    auto& state = ClientState();
    while (!token.stop_requested()) {
        try {
            // The queue's lock is already released here, so other threads can add requests while
            // this one is being sent.
            if (const HandlerPointer head = Head(state.mainRequestQueue)) {
                // The handler's own notification (LoginSuccessfulEvent, ...) is raised in here,
                // before the request event below.
                head->SendRequest();
                const RequestStatus status = head->Status();
                if (IsFailure(status)) {
                    RaiseFromLoop(RequestFailedEvent, "RequestFailedEvent", head);
                } else if (status == RequestStatus::SuccessCompleted) {
                    RaiseFromLoop(RequestSucceededEvent, "RequestSucceededEvent", head);
                }
                // The request leaves the queue whatever its status, so a failure is reported but
                // not retried here. An exception from SendRequest skips this line, and the same
                // head is sent again on the next pass.
                RemoveHead(state.mainRequestQueue);
            }
        } catch (const std::exception& error) {
            LogLoopError("MAIN LOOP", error);
        }
        TimeSource().SleepFor(DreltPlatformConfig::PollInterval, token);
    }
    engine::Log::Info("Main Loop Canceled!");
    state.mainLoopRunning = false;
    engine::Log::Info("Main Loop Halted!");
    state.initialized = false;
    // With this cleared, RunQueueExecutor keeps polling but sends nothing until a login sets it
    // again.
    state.loggedIn = false;
}

void DreltPlatformClient::StartQueueExecutor() {
    auto& state = ClientState();
    // Declared outside the locked block so that the old thread is joined on return, after
    // loopsMutex is released.
    std::jthread endedExecutor;
    {
        std::lock_guard lock(state.loopsMutex);
        // A login that completes after Close starts nothing.
        if (state.queueExecutorRunning || state.mainLoop.get_stop_source().stop_requested()) {
            return;
        }
        endedExecutor = std::move(state.queueExecutor);
        // Set before the thread starts. Set afterwards, it could overwrite the false that a
        // quickly ending executor writes last, and no executor would start again.
        state.queueExecutorRunning = true;
        state.queueExecutor = std::jthread(&DreltPlatformClient::RunQueueExecutor);
    }
    engine::Log::Info("Queue Execution Started.");
}

void DreltPlatformClient::RunQueueExecutor(engine::CancellationToken token) {
    auto& state = ClientState();
    bool applyTimeout = false;
    for (;;) {
        // Asked for on each pass, so a change of time source takes effect from the next sleep.
        engine::Clock& clock = TimeSource();
        clock.SleepFor(DreltPlatformConfig::PollInterval, token);
        if (token.stop_requested()) break;
        if (!state.loggedIn) continue;
        {
            std::lock_guard lock(state.requestQueue.mutex);
            if (state.requestQueue.handlers.empty()) continue;
        }
        const int failedAttempts = state.failedQueueExecutionAttempts;
        // The flag makes the delay happen once per counted failure; without it, the passes that
        // send the request and poll for its answer would each wait again. After an expired session
        // it stays set while logged out, so the delay comes after the next login.
        if (applyTimeout && failedAttempts > 0) {
            // Close does not cut the delay short; only the end of the process does.
            clock.SleepFor(RetryDelay(failedAttempts), state.exiting.get_token());
            applyTimeout = false;
            if (token.stop_requested()) break;
        }
        try {
            ExecuteRequestQueueHead(Head(state.requestQueue), applyTimeout);
        } catch (const std::exception& error) {
            LogLoopError("QUEUE EXECUTION", error);
        }
    }
    state.queueExecutorRunning = false;
}

// Takes the head one step further per call, so a request needs several passes: one sends it, later
// ones poll until it has an outcome. Requests behind it wait until it is removed.
void DreltPlatformClient::ExecuteRequestQueueHead(const HandlerPointer& head, bool& applyTimeout) {
    auto& state = ClientState();
    switch (head->Status()) {
        case RequestStatus::ReadyToSend: head->SendRequest(); break;
        case RequestStatus::WaitingForAnswer: break;
        case RequestStatus::SuccessCompleted:
            // The next counted failure starts again from a 1 second delay.
            state.failedQueueExecutionAttempts = 0;
            engine::Log::Info("Request Completed Successfully");
            RemoveHead(state.requestQueue);
            RaiseFromLoop(RequestSucceededEvent, "RequestSucceededEvent", head);
            break;
        case RequestStatus::FailedTimeOut:
            engine::Log::Warning("Request Time out");
            RaiseFromLoop(RequestFailedEvent, "RequestFailedEvent", head);
            // Reset only after the event, so that subscribers still see the failed status. The
            // request stays at the head and is sent again on the next pass, with no failure
            // counted and no added delay.
            head->SetRequestStatus(RequestStatus::ReadyToSend);
            break;
        case RequestStatus::FailedInvalidData:
            engine::Log::Error("Request Failed Due To Invalid Data");
            // Invalid data is not retried: the request is dropped and the failure count stays as
            // it is. The caller's shared pointer keeps the handler alive for the event.
            RemoveHead(state.requestQueue);
            RaiseFromLoop(RequestFailedEvent, "RequestFailedEvent", head);
            break;
        case RequestStatus::FailedUnknown:
            engine::Log::Error("Request Failed Due To Unknown Error");
            // A third counted failure in a row makes this 3, so the executor waits 4 seconds
            // before it sends the same request again.
            ++state.failedQueueExecutionAttempts;
            applyTimeout = true;
            RaiseFromLoop(RequestFailedEvent, "RequestFailedEvent", head);
            head->SetRequestStatus(RequestStatus::ReadyToSend);
            break;
        case RequestStatus::FailedSessionExpired:
            engine::Log::Error("Request Failed Due To Expired Session");
            ++state.failedQueueExecutionAttempts;
            applyTimeout = true;
            RaiseFromLoop(RequestFailedEvent, "RequestFailedEvent", head);
            head->SetRequestStatus(RequestStatus::ReadyToSend);
            // Stops the executor from sending until a new login, while the request keeps its place
            // at the head to be sent then.
            state.loggedIn = false;
            break;
    }
}

}  // namespace Drelt::Platform
