#pragma once

#include <stdexcept>
#include <string>

namespace services {

// A value that cannot be encoded for a contract call, or return data that does not decode as the
// function's outputs. The message names what was wrong, without the value's bytes.
class AbiError : public std::runtime_error {
public:
    explicit AbiError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace services
