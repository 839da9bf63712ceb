#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/platform/Log.h"
#include "platform/handlers/DreltPlatformUtils.h"
#include "platform/handlers/RequestContext.h"

namespace Drelt::Platform::RequestHandlers {

class RequestHandler;

// What the requests of a platform client report, raised on its background threads.
struct RequestEvents {
    using HandlerPointer = std::shared_ptr<RequestHandler>;

    engine::Event<bool> openTransportCompleted;
    engine::Event<> loginSuccessful;
    engine::Event<RequestStatus> loginFailed;
    // nftId, ZOT balance as decimal text (none when the call failed), status.
    engine::Event<const std::string&, const std::optional<std::string>&, RequestStatus> tokenBalanceResulted;
    // nftId, remaining window in seconds (0 when the call failed), status.
    engine::Event<const std::string&, std::int64_t, RequestStatus> rewardingWindowResulted;
    engine::Event<const HandlerPointer&> requestSucceeded;
    engine::Event<const HandlerPointer&> requestFailed;
};

// Raises an event for a background loop: a subscriber's exception is logged, not passed on.
template <typename... Params, typename... Args>
void RaiseFromLoop(const engine::Event<Params...>& event, std::string_view eventName, Args&&... args) {
    try {
        event.Raise(std::forward<Args>(args)...);
    } catch (const std::exception& error) {
        engine::Log::Error("[DreltPlatformClient] A subscriber of " + std::string(eventName) +
                           " failed: " + DreltPlatformUtils::ErrorText(error));
    } catch (...) {
        engine::Log::Error("[DreltPlatformClient] A subscriber of " + std::string(eventName) + " failed.");
    }
}

}  // namespace Drelt::Platform::RequestHandlers
