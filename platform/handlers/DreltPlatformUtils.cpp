/*
 * Converts the platform's millisecond timestamps to and from the system clock, and turns events
 * and exceptions into log text. The functions keep no state and work from their arguments alone.
 */
#include "platform/handlers/DreltPlatformUtils.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Drelt::Platform {

std::chrono::system_clock::time_point DreltPlatformUtils::FromMilliseconds(std::int64_t timestamp) {
    using std::chrono::system_clock;
    // Half the clock's range either side of 1970 (the years 1824 to 2116), so that the time and
    // its distance from now both fit the clock's nanoseconds whatever a peer sent.
    constexpr std::int64_t kLimit =
        std::chrono::duration_cast<std::chrono::milliseconds>(system_clock::duration::max()).count() / 2;
    // Clamping comes before the conversion because going from milliseconds to nanoseconds
    // multiplies by 1,000,000. INT64_MAX, for example, is first cut to 4611686018427 ms; converted
    // as it stands it would overflow.
    return system_clock::time_point(std::chrono::milliseconds(std::clamp(timestamp, -kLimit, kLimit)));
}

std::int64_t DreltPlatformUtils::ToUnixTimeMilliseconds(std::chrono::system_clock::time_point date) {
    // The cast truncates toward zero, so 1.9 ms gives 1 and -1.9 ms gives -1.
    return std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
}

std::string DreltPlatformUtils::ToPrettyString(const TKClient::AnalyticsEvent& analyticsEvent) {
    std::string text = "[AnalyticsEvent] " + analyticsEvent.name + " " + analyticsEvent.replay_id + ":\n";
    text += "timestamp: " + std::to_string(analyticsEvent.timestamp) + "\n";
    text += std::string("offline: ") + (analyticsEvent.isOffline ? "True" : "False") + "\n";
    text += "gameSessionId: " + std::to_string(analyticsEvent.gameSessionID) + "\n";
    if (analyticsEvent.__isset.data) {
        for (const auto& [key, value] : analyticsEvent.data) {
            text += "\"" + key + "\" : \"" + value + "\"\n";
        }
    }
    return text;
}

std::string DreltPlatformUtils::ErrorText(const std::exception& error) {
    // typeid on a reference to a polymorphic class names the dynamic type, so a derived error
    // caught as std::exception prints its own class.
    const char* mangled = typeid(error).name();
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence free as the deleter. On failure the mangled
    // name is used instead.
    const std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                                &std::free);
    const std::string type = status == 0 && demangled ? demangled.get() : mangled;
    return type + ": " + error.what();
}

}  // namespace Drelt::Platform
