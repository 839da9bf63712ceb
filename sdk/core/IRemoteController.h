#pragma once

namespace Tarvix {

// Marks the remote configuration controller.
class IRemoteController {
public:
    virtual ~IRemoteController() = default;
};

}  // namespace Tarvix
