#pragma once

namespace Tarvix {

// Marks the SDK root.
class IKelvoController {
public:
    virtual ~IKelvoController() = default;
};

}  // namespace Tarvix
