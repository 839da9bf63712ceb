#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/Background.h"
#include "platform/handlers/RequestContext.h"
#include "platform/rpc/drelt_types.h"

namespace Drelt::Platform::RequestHandlers {

// One platform operation: each attempt makes one RPC call guarded by a timeout and ends with a
// status. No failure leaves SendRequest; the status is the result, and OnRequestCompletedCallback
// reports it at the end of every attempt. The handler reaches its platform client only through
// the context it was made with.
class RequestHandler {
public:
    using RequestStatus = RequestHandlers::RequestStatus;

    static constexpr std::chrono::milliseconds DefaultTimeout{30000};

    virtual ~RequestHandler();
    RequestHandler(const RequestHandler&) = delete;
    RequestHandler& operator=(const RequestHandler&) = delete;

    RequestStatus Status() const { return _status.load(); }
    // The code of the ServiceError that ended the last attempt; none when it ended otherwise.
    std::optional<TKClient::ErrorCode::type> ServiceErrorCode() const;

    // Makes one attempt and returns when it is over.
    virtual void SendRequest();
    virtual void OnRequestCompletedCallback(RequestStatus status) = 0;
    // Starts an attempt: a fresh call cancellation, WaitingForAnswer, and a timer that sets
    // FailedTimeOut and cancels the call when no answer came within `duration`.
    virtual void StartTimeout(std::chrono::milliseconds duration);
    void StartTimeout() { StartTimeout(DefaultTimeout); }

    // Logs the status line, acts on the timer and the call as the status requires, then stores it.
    void SetRequestStatus(RequestStatus status);
    // Cancels the current attempt's call.
    void CancelRequest();

    // The qualified class name, as log lines print handlers.
    const std::string& ToString() const { return _name; }

    static std::string_view StatusName(RequestStatus status);

protected:
    // `className` is the concrete class's name; the constructor logs the first status line.
    RequestHandler(RequestContext& context, std::string_view className);

    using ServiceCall = RequestContext::ServiceCall;
    RequestContext& Context() const { return _context; }

    // The attempt without its completion report: timeout, call, status and log lines.
    void RunAttempt();

    // The handler's call, made with the attempt's token; records the reply and sets the status.
    virtual void MakeCall(engine::CancellationToken token) = 0;
    // Log lines of the two failure paths, written after the status is set.
    virtual void LogServiceError(const TKClient::ServiceError& error) = 0;
    virtual void LogFailure(const std::exception& error) = 0;

private:
    void OnTimeOut();
    void ApplyStatus(RequestStatus status);
    void CancelTimer();

    RequestContext& _context;
    const std::string _name;
    std::atomic<RequestStatus> _status{RequestStatus::ReadyToSend};
    std::atomic<std::optional<TKClient::ErrorCode::type>> _serviceErrorCode;

    // Guards the attempt's cancellation source and the timer, which the timer thread also reaches.
    std::mutex _attemptMutex;
    engine::CancellationSource _cancellationTokenSource;
    // Declared after everything its callback uses, so destruction joins the timer first.
    std::unique_ptr<engine::Timer> _timeOutTask;
    // Cleared when the timer is cancelled or forgotten, so a later attempt starts a fresh one.
    bool _timeOutArmed = false;
};

}  // namespace Drelt::Platform::RequestHandlers
