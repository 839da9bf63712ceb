/*
 * Normalises balance texts, runs bounded waits through the main thread's dispatcher and converts
 * timestamps. Only the wait has state: StartTimeOut packs it into a shared TimeOut, and
 * CheckTimeOut hands that from one queued callback to the next until the action runs or something
 * throws. The other functions depend only on their arguments.
 */
#include "sdk/core/Extensions.h"

#include <cctype>
#include <charconv>
#include <ctime>
#include <exception>
#include <limits>
#include <string_view>

#include "engine/platform/Log.h"
#include "platform/handlers/DreltPlatformUtils.h"
#include "sdk/core/MainThreadDispatcher.h"

namespace Tarvix {

namespace {

struct TimeOut {
    int maxAttempCount;
    float delaySeconds;
    std::function<bool()> condition;
    std::function<void()> action;
    int attempt = 0;
};

// One check of a bounded wait; queues the next check, or runs the action when the wait is over.
void CheckTimeOut(const std::shared_ptr<TimeOut>& timeOut) {
    // An exception from the condition ends the wait without running the action.
    try {
        // The condition gets one check more than maxAttempCount: with 3, attempt goes from 0 to 3,
        // which makes four checks, and the action then runs even if the condition never held.
        if (!timeOut->condition() && timeOut->attempt < timeOut->maxAttempCount) {
            MainThreadDispatcher::AddMainThreadCallback(
                [timeOut] {
                    ++timeOut->attempt;
                    CheckTimeOut(timeOut);
                },
                timeOut->delaySeconds, false);
            return;
        }
        if (timeOut->action) {
            timeOut->action();
        }
    } catch (const std::exception& error) {
        engine::Log::Error("Unhandled error on the main thread: " + Drelt::Platform::DreltPlatformUtils::ErrorText(error));
    } catch (...) {
        engine::Log::Error("Unhandled error on the main thread");
    }
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

}  // namespace

std::string Extensions::ZeroIfEmptyOrNull(const std::optional<std::string>& zotBalanceString) {
    if (!zotBalanceString || zotBalanceString->empty()) {
        return "0";
    }
    std::string_view number = Trimmed(*zotBalanceString);
    // std::from_chars accepts a leading minus but no leading plus.
    if (number.starts_with('+')) {
        number.remove_prefix(1);
    }
    // Read wide and judged as a 32-bit float would hold it: a balance beyond the float range is
    // still positive, one too small for a float counts as 0.
    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (number.empty() || error != std::errc() || end != number.data() + number.size()) {
        return "0";
    }
    // The caller's text comes back as it was, not trimmed: " +5 " stays " +5 ", while "-5" gives
    // "0".
    return value >= std::numeric_limits<float>::denorm_min() ? *zotBalanceString : "0";
}

// The first check runs inside this call, so the action may run before it returns. The delay is
// given in milliseconds: 250 becomes 0.25 seconds.
void Extensions::StartTimeOut(int maxAttempCount, int delayBetweenEachAttempt, std::function<bool()> condition,
                              std::function<void()> action) {
    CheckTimeOut(std::make_shared<TimeOut>(TimeOut{maxAttempCount, static_cast<float>(delayBetweenEachAttempt) / 1000.0f,
                                                   std::move(condition), std::move(action)}));
}

std::chrono::system_clock::time_point Extensions::ToDateTime(std::int64_t timestamp) {
    return Drelt::Platform::DreltPlatformUtils::FromMilliseconds(timestamp);
}

std::string Extensions::ToUtcText(std::chrono::system_clock::time_point dateTime) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(dateTime);
    std::tm utc{};
    // gmtime_r fills the local buffer, where std::gmtime would share a static one between threads.
    gmtime_r(&seconds, &utc);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
    return text;
}

}  // namespace Tarvix
