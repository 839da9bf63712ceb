#include "sdk/core/MainThreadDispatcher.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/Awaiters.h"
#include "engine/core/Routine.h"
#include "platform/client/DreltPlatformUtils.h"
#include "sdk/core/TKLogger.h"

namespace Tarvix {

namespace {

// Callbacks queued since the last drain, from any thread; it exists before any dispatcher does.
struct AddBuffer {
    std::mutex mutex;
    std::vector<MainThreadCallback> callbacks;
};

AddBuffer& SharedAddBuffer() {
    static auto* buffer = new AddBuffer;
    return *buffer;
}

// C++ exceptions carry no stack trace; the line keeps its shape with the error's own texts.
void LogCallbackError(const std::exception& error) {
    TKLogger::LogError([&] {
        return std::string("[TARVIX-ERROR] ") + error.what() + ", Stack Trace: unavailable\n" +
               Drelt::Platform::DreltPlatformUtils::ErrorText(error);
    });
}

engine::Routine RunWhen(std::function<bool()> condition, std::function<void()> callback) {
    co_await engine::WaitUntil(std::move(condition));
    callback();
}

}  // namespace

void MainThreadDispatcher::AddMainThreadCallback(std::function<void()> callback, float delay, bool useScaledTime) {
    if (!callback) {
        return;
    }
    auto& buffer = SharedAddBuffer();
    std::lock_guard lock(buffer.mutex);
    buffer.callbacks.emplace_back(delay, useScaledTime, std::move(callback));
}

engine::RoutineHandle MainThreadDispatcher::DoAfter(std::function<bool()> condition, std::function<void()> callback) {
    return StartRoutine(RunWhen(std::move(condition), std::move(callback)));
}

void MainThreadDispatcher::Update() {
    // An action only reaches the add buffer, so this list holds still while it is walked.
    for (Waiting& waiting : _callbackList) {
        // An action that failed has run: what it did before failing stays done, and running it
        // again would do that again, every frame.
        try {
            waiting.executed = waiting.callback.Process();
        } catch (const std::exception& error) {
            waiting.executed = true;
            LogCallbackError(error);
        } catch (...) {
            waiting.executed = true;
            LogCallbackError(std::runtime_error("unknown error"));
        }
    }
    std::erase_if(_callbackList, [](const Waiting& waiting) { return waiting.executed; });

    auto& buffer = SharedAddBuffer();
    {
        std::lock_guard lock(buffer.mutex);
        _incoming.swap(buffer.callbacks);
    }
    for (MainThreadCallback& callback : _incoming) {
        _callbackList.push_back(Waiting{std::move(callback)});
    }
    _incoming.clear();
}

}  // namespace Tarvix
