#pragma once

namespace Tarvix {

// A popup of the overlay, initialised once by the view controller.
class IPop {
public:
    virtual ~IPop() = default;
    virtual void Init() = 0;
    virtual void Dispose() = 0;
};

}  // namespace Tarvix
