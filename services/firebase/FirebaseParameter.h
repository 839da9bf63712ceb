#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>

namespace services {

// One parameter of an analytics event: a name with a text or a 64-bit integer value.
struct FirebaseParameter {
    FirebaseParameter(std::string parameterName, std::string text)
        : name(std::move(parameterName)), value(std::move(text)) {}
    FirebaseParameter(std::string parameterName, std::int64_t number)
        : name(std::move(parameterName)), value(number) {}

    std::string name;
    std::variant<std::string, std::int64_t> value;
};

}  // namespace services
