#pragma once

namespace Tarvix {

// Marks the SDK's view controller.
class IViewController {
public:
    virtual ~IViewController() = default;
};

}  // namespace Tarvix
