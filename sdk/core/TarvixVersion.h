#pragma once

#include <string_view>

namespace Tarvix {

class TarvixVersion {
public:
    TarvixVersion() = delete;

    // Sent with every login and reported to analytics.
    static constexpr std::string_view TARVIX_VERSION = "0.1.2";
};

}  // namespace Tarvix
