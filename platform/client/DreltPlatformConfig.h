#pragma once

#include <chrono>
#include <cstdint>

namespace Drelt::Platform {

class DreltPlatformConfig {
public:
    DreltPlatformConfig() = delete;

    // The most events one analytics request receives from the platform client.
    static constexpr std::int32_t MaxAnalyticsEventBatchCount = 10;
    // How often the main loop and the queue executor look at their queues.
    static constexpr std::chrono::milliseconds PollInterval{100};
    // The retry delay doubles from one second per failed attempt up to this cap.
    static constexpr std::chrono::seconds MaxRetryDelay{16};
};

}  // namespace Drelt::Platform
