#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <string>
#include <typeinfo>

#include "platform/rpc/drelt_types.h"

namespace Drelt::Platform {

class DreltPlatformUtils {
public:
    DreltPlatformUtils() = delete;

    // Times exchanged with the platform are milliseconds since the Unix epoch (UTC). A timestamp
    // outside the years 1824 to 2116 is held at the nearer end.
    static std::chrono::system_clock::time_point FromMilliseconds(std::int64_t timestamp);
    static std::int64_t ToUnixTimeMilliseconds(std::chrono::system_clock::time_point date);

    // True when the collection of pointers holds an element whose exact class is `Element`.
    // The caller holds the collection's lock.
    template <typename Element, typename Collection>
    static bool HasElementOfType(const Collection& collection) {
        return std::any_of(collection.begin(), collection.end(),
                           [](const auto& element) { return element && typeid(*element) == typeid(Element); });
    }

    // The multi-line form analytics log lines print an event in.
    static std::string ToPrettyString(const TKClient::AnalyticsEvent& analyticsEvent);

    // An error's type and message as one text, as failure log lines print it.
    static std::string ErrorText(const std::exception& error);
};

}  // namespace Drelt::Platform
