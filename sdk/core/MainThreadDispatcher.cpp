#include "sdk/core/MainThreadDispatcher.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/core/Awaiters.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "platform/handlers/DreltPlatformUtils.h"
#include "sdk/core/TKLogger.h"

namespace Tarvix {

namespace {

// C++ exceptions carry no stack trace; the line keeps its shape with the error's own texts.
void LogCallbackError(const std::exception& error) {
    TKLogger::LogError([&] {
        return std::string("[TARVIX-ERROR] ") + error.what() + ", Stack Trace: unavailable\n" +
               Drelt::Platform::DreltPlatformUtils::ErrorText(error);
    });
}

// Background threads may still queue while the process exits, so the queue is never destroyed.
engine::MainThreadQueue& SharedQueue() {
    static auto* queue = new engine::MainThreadQueue(LogCallbackError);
    return *queue;
}

engine::Routine RunWhen(std::function<bool()> condition, std::function<void()> callback) {
    co_await engine::WaitUntil(std::move(condition));
    callback();
}

}  // namespace

void MainThreadDispatcher::AddMainThreadCallback(std::function<void()> callback, float delay, bool useScaledTime) {
    SharedQueue().Post(std::move(callback), delay, useScaledTime);
}

engine::RoutineHandle MainThreadDispatcher::DoAfter(std::function<bool()> condition, std::function<void()> callback) {
    return StartRoutine(RunWhen(std::move(condition), std::move(callback)));
}

void MainThreadDispatcher::Update() {
    SharedQueue().Drain(engine::Time::DeltaTime(), engine::Time::UnscaledDeltaTime());
}

}  // namespace Tarvix
