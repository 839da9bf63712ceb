#pragma once

namespace Tarvix {

// Marks the analytics controller.
class IAnalyticsController {
public:
    virtual ~IAnalyticsController() = default;
};

}  // namespace Tarvix
