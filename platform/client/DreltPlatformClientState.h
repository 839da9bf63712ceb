#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "engine/core/Event.h"
#include "engine/platform/Background.h"
#include "engine/platform/Log.h"
#include "platform/client/DreltPlatformClient.h"
#include "platform/client/DreltPlatformUtils.h"

namespace Drelt::Platform {

// The static state of DreltPlatformClient, shared by its source files.
struct DreltPlatformClientState {
    struct HandlerQueue {
        std::mutex mutex;
        std::deque<DreltPlatformClient::HandlerPointer> handlers;
    };

    DreltPlatformClientState();
    ~DreltPlatformClientState();

    // Serialises Initialize and Close.
    std::mutex lifecycleMutex;
    DreltPlatformClient::ServiceClientFactory factory;

    std::mutex settingsMutex;
    std::string domain;
    std::filesystem::path caFile;

    std::atomic<engine::Clock*> clock;
    std::atomic<bool> initialized{false};
    std::atomic<bool> debugMode{false};
    std::atomic<bool> loggedIn{false};
    std::atomic<int> failedQueueExecutionAttempts{0};
    // Device UTC clock minus server clock, in system-clock ticks.
    std::atomic<std::chrono::system_clock::rep> deltaTimeWithServer{0};

    std::mutex loginResponseMutex;
    std::optional<TKClient::LoginResponse> loginResponse;

    HandlerQueue requestQueue;
    // The analytics batch queued last, guarded by the request queue's lock. Batches are made
    // full but for the last one of each hand-over, and a hand-over tops up the waiting batches
    // first, so only the head (sent while events came) and this batch can have room.
    std::weak_ptr<RequestHandlers::TrackAnalyticsEventsRequestHandler> lastAnalyticsBatch;
    HandlerQueue mainRequestQueue;

    // The call lock: guards the service client and whether a call is in progress.
    std::mutex callMutex;
    std::condition_variable_any callFinished;
    bool callInProgress = false;
    engine::CancellationSource currentCall{std::nostopstate};
    std::shared_ptr<TKClient::ServiceClient> serviceClient;
    // Set by Close until Initialize makes a fresh service client: calls waiting for the call lock
    // and calls made later are cancelled.
    bool closed = false;
    // A client that Close took away while a call was still running on it; the end of that call
    // disposes it.
    std::shared_ptr<TKClient::ServiceClient> clientToDispose;

    // Cancels the retry delay, which Close waits out, when the process ends.
    engine::CancellationSource exiting;

    // Guards the two loop threads; never held while joining one.
    std::mutex loopsMutex;
    std::atomic<bool> mainLoopRunning{false};
    std::atomic<bool> queueExecutorRunning{false};
    // Declared last: destroyed first, while everything the loops use still exists.
    std::jthread mainLoop;
    std::jthread queueExecutor;
};

DreltPlatformClientState& ClientState();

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

}  // namespace Drelt::Platform
