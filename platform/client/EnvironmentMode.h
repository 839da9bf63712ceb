#pragma once

#include <cstdint>

namespace Drelt::Platform {

// Both modes talk to the same endpoint; the mode is kept for callers that report it.
enum class EnvironmentMode : std::int32_t {
    Sandbox = 0,
    Live = 1,
};

}  // namespace Drelt::Platform
