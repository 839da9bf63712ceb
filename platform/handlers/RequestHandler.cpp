/*
 * Drives one attempt of a request and ties its status to its timer and cancellation. RunAttempt
 * arms the timeout, calls the derived MakeCall on the caller's thread and maps what it throws to a
 * failure status; a successful MakeCall sets its own status. Status changes pass through
 * ApplyStatus, which logs them and then stops the timer or cancels the call where needed. The
 * timer's callback runs on another thread, so the timer and the cancellation source are reached
 * under _attemptMutex, while the status is atomic.
 */
#include "platform/handlers/RequestHandler.h"

#include <stdexcept>

#include "engine/platform/Log.h"
#include "platform/handlers/DreltPlatformUtils.h"

namespace Drelt::Platform::RequestHandlers {
namespace {

constexpr std::string_view HandlerNamespace = "Drelt.Platform.RequestHandlers.";

// Codes without a case of their own, including values outside the enumeration, become
// FailedUnknown. InvalidSession has a separate status, so callers can tell an expired session from
// bad credentials.
RequestHandler::RequestStatus StatusForErrorCode(TKClient::ErrorCode::type code) {
    switch (code) {
        case TKClient::ErrorCode::InvalidSession: return RequestHandler::RequestStatus::FailedSessionExpired;
        case TKClient::ErrorCode::InvalidCredentials:
        case TKClient::ErrorCode::InvalidSDKAPIKey: return RequestHandler::RequestStatus::FailedInvalidData;
        default: return RequestHandler::RequestStatus::FailedUnknown;
    }
}

// The status line's text; {0} is the handler, {1} the server time.
std::string_view StatusLineText(RequestHandler::RequestStatus status) {
    using Status = RequestHandler::RequestStatus;
    switch (status) {
        case Status::ReadyToSend: return " is ready to be sent at: ";
        case Status::WaitingForAnswer: return " is waiting for answer at: ";
        case Status::SuccessCompleted: return " is completed successfully at: ";
        case Status::FailedTimeOut: return " is timed out at: ";
        case Status::FailedInvalidData: return " is failed with invalid data at: ";
        case Status::FailedUnknown: return " is failed for unknown reason at: ";
        case Status::FailedSessionExpired: return " is failed because session was expired: ";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so compilers can
    // warn when a new status lacks a text.
    return " has an unknown status at: ";
}

}  // namespace

RequestHandler::RequestHandler(RequestContext& context, std::string_view className)
    : _context(context), _name(std::string(HandlerNamespace) + std::string(className)) {
    // ApplyStatus reads _name and asks the context for ServerTime, so the context must already be
    // able to answer when a handler is constructed.
    SetRequestStatus(RequestStatus::ReadyToSend);
}

RequestHandler::~RequestHandler() = default;

std::string_view RequestHandler::StatusName(RequestStatus status) {
    switch (status) {
        case RequestStatus::ReadyToSend: return "ReadyToSend";
        case RequestStatus::WaitingForAnswer: return "WaitingForAnswer";
        case RequestStatus::SuccessCompleted: return "SuccessCompleted";
        case RequestStatus::FailedTimeOut: return "FailedTimeOut";
        case RequestStatus::FailedInvalidData: return "FailedInvalidData";
        case RequestStatus::FailedUnknown: return "FailedUnknown";
        case RequestStatus::FailedSessionExpired: return "FailedSessionExpired";
    }
    return "Unknown";
}

void RequestHandler::SendRequest() {
    RunAttempt();
    OnRequestCompletedCallback(Status());
}

std::optional<TKClient::ErrorCode::type> RequestHandler::ServiceErrorCode() const { return _serviceErrorCode.load(); }

void RequestHandler::RunAttempt() {
    // Clears the code of an earlier attempt, which ServiceErrorCode would otherwise still return
    // after this one succeeds.
    _serviceErrorCode = std::nullopt;
    StartTimeout();
    engine::CancellationToken token;
    {
        std::lock_guard lock(_attemptMutex);
        token = _cancellationTokenSource.get_token();
    }
    try {
        MakeCall(token);
    } catch (const TKClient::ServiceError& error) {
        // Stored before the status, so a thread that sees the failure status can already read its
        // code.
        _serviceErrorCode = error.code;
        SetRequestStatus(StatusForErrorCode(error.code));
        LogServiceError(error);
    } catch (const std::exception& error) {
        SetRequestStatus(RequestStatus::FailedUnknown);
        LogFailure(error);
    } catch (...) {
        SetRequestStatus(RequestStatus::FailedUnknown);
        LogFailure(std::runtime_error("an error that is not an exception object"));
    }
}

void RequestHandler::StartTimeout(std::chrono::milliseconds duration) {
    {
        std::lock_guard lock(_attemptMutex);
        // A stop request cannot be withdrawn, so reusing a source cancelled earlier would cancel
        // this attempt's call from the start.
        _cancellationTokenSource = engine::CancellationSource();
    }
    // Set before the timer is made: OnTimeOut ignores any status but WaitingForAnswer, so a timer
    // firing sooner would have no effect.
    SetRequestStatus(RequestStatus::WaitingForAnswer);

    std::unique_ptr<engine::Timer> endedTimer;
    {
        std::lock_guard lock(_attemptMutex);
        if (_timeOutTask && _timeOutArmed && !_timeOutTask->Fired()) {
            return;  // the running timer covers this attempt
        }
        endedTimer = std::move(_timeOutTask);
        _timeOutTask =
            std::make_unique<engine::Timer>(_context.TimeSource(), duration, [this] { OnTimeOut(); });
        _timeOutArmed = true;
    }
    // endedTimer is joined here, outside the lock its callback may still be waiting for.
}

void RequestHandler::SetRequestStatus(RequestStatus status) {
    ApplyStatus(status);
    _status.store(status);
}

void RequestHandler::CancelRequest() {
    engine::Log::Info("Request Cancelled");
    engine::CancellationSource source;
    {
        std::lock_guard lock(_attemptMutex);
        source = _cancellationTokenSource;
    }
    // Called on a copy and outside the lock, since request_stop runs the registered stop callbacks
    // on this thread and the mutex should not be held across them.
    source.request_stop();
}

void RequestHandler::OnTimeOut() {
    // Only an attempt still waiting times out; the test and the store are one step.
    RequestStatus expected = RequestStatus::WaitingForAnswer;
    if (_status.compare_exchange_strong(expected, RequestStatus::FailedTimeOut)) {
        // ApplyStatus is called directly because the exchange has already stored the status. If
        // SuccessCompleted was stored first, the exchange fails and the timeout does nothing.
        ApplyStatus(RequestStatus::FailedTimeOut);
    }
}

void RequestHandler::ApplyStatus(RequestStatus status) {
    engine::Log::Info(_name + std::string(StatusLineText(status)) +
                      std::to_string(DreltPlatformUtils::ToUnixTimeMilliseconds(_context.ServerTime())));
    switch (status) {
        case RequestStatus::ReadyToSend:
        case RequestStatus::WaitingForAnswer: break;
        case RequestStatus::FailedTimeOut: {
            // The timer has fired: forget it without cancelling, then cancel the call.
            {
                std::lock_guard lock(_attemptMutex);
                _timeOutArmed = false;
            }
            // CancelRequest locks _attemptMutex itself and std::mutex is not recursive, so the
            // block above has to end first.
            CancelRequest();
            break;
        }
        case RequestStatus::SuccessCompleted:
        case RequestStatus::FailedInvalidData:
        case RequestStatus::FailedUnknown:
        case RequestStatus::FailedSessionExpired: CancelTimer(); break;
    }
}

void RequestHandler::CancelTimer() {
    std::lock_guard lock(_attemptMutex);
    if (_timeOutTask && _timeOutArmed) {
        // The timer is cancelled but not destroyed here: destroying it joins its thread, which may
        // be waiting for this mutex. StartTimeout or the destructor disposes of it later.
        _timeOutTask->Cancel();
    }
    _timeOutArmed = false;
}

}  // namespace Drelt::Platform::RequestHandlers
