#pragma once

namespace Tarvix {

// Marks the controller of the contract reads and the NFT pipeline.
class ICallsController {
public:
    virtual ~ICallsController() = default;
};

}  // namespace Tarvix
