#pragma once

namespace Tarvix {

// Hears the app's pause, resume and quit, forwarded by the SDK root once the SDK is ready.
class IMono {
public:
    virtual ~IMono() = default;

    virtual void OnApplicationPause(bool pauseStatus) = 0;
    virtual void OnApplicationQuit() = 0;
};

}  // namespace Tarvix
