#pragma once

namespace Tarvix {

// An SDK controller: created and initialised by the SDK root once the platform login succeeded,
// disposed when the SDK goes down.
class IController {
public:
    virtual ~IController() = default;

    virtual bool IsInitialized() const = 0;
    virtual void Init() = 0;
    virtual void Dispose() = 0;
};

}  // namespace Tarvix
