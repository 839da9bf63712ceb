// The remote values' reply as the devworld's server (or anyone on its address) sends it: read
// into values, each read back the way the SDK reads its switch. A body that is no JSON object
// gives no values; a value that is no boolean is refused with std::invalid_argument naming the
// key; anything else escaping, a crash or a sanitizer report is a bug.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "services/firebase/ConfigValue.h"
#include "services/firebase/FirebaseRemoteConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const auto values = services::FirebaseRemoteConfig::ReadReply(body);
    if (!values) {
        return 0;
    }
    for (const auto& [key, text] : *values) {
        const services::ConfigValue value(key, text, services::ValueSource::RemoteValue);
        try {
            value.BooleanValue();
        } catch (const std::invalid_argument&) {
        }
    }
    return 0;
}
