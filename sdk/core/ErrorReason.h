#pragma once

#include <cstdint>

namespace Tarvix {

// Why the SDK reports a failure to the overlay.
enum class ErrorReason : std::int32_t {
    None = 0,
    NoWallet = 1,
    Other = 2,
};

}  // namespace Tarvix
