#pragma once

#include <functional>

#include "engine/core/Event.h"
#include "sdk/core/IController.h"
#include "sdk/core/IRemoteController.h"

namespace Tarvix {

// The SDK's remote switch, "tarvixActive" in Firebase Remote Config, true by default. Once
// Firebase is usable it sets the default, fetches bypassing any cached answer and activates;
// each step follows the previous one whatever its outcome, so without a network the switch
// reads its default. The last step comes to the main thread and raises Initialized, then
// RemoteValuesActivated. Nothing is fetched again in the process. Main thread, apart from the
// intermediate steps, which only log and start the next call.
class TarvixRemoteController : public IRemoteController, public IController {
public:
    static constexpr const char* TarvixActiveKey = "tarvixActive";

    static engine::Event<> RemoteValuesActivated;
    // Raised just before RemoteValuesActivated.
    static engine::Event<> Initialized;

    // The switch as activated; true when no remote value arrived or the value is unreadable.
    static bool IsTarvixActive();
    // Runs the action now when the values are active, otherwise once when they become active.
    static void SubscribeToInit(std::function<void()> action);
    // The SDK was torn down in this process.
    static bool IsDisposed();

    bool IsInitialized() const override;
    void Init() override;
    void Dispose() override;

private:
    static void InitializeFirebaseRemote();
};

}  // namespace Tarvix
