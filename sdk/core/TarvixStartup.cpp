#include "sdk/core/TarvixStartup.h"

#include <memory>
#include <mutex>

#include "engine/core/GameObject.h"
#include "engine/core/LoadHooks.h"
#include "engine/core/Resources.h"
#include "sdk/core/MainThreadDispatcher.h"
#include "sdk/core/TKPlatformController.h"
#include "sdk/core/TarvixConfigs.h"
#include "sdk/core/TarvixController.h"

namespace Tarvix {

namespace {

// The SDK's persistent object: the dispatcher, drained every frame for the life of the process,
// and the root controller.
std::unique_ptr<engine::GameObject> BuildTarvixControllerResource() {
    auto sdkObject = engine::GameObject::CreateDetached("TarvixController");
    sdkObject->AddComponent<MainThreadDispatcher>();
    sdkObject->AddComponent<TarvixController>();
    return sdkObject;
}

}  // namespace

void RegisterLoadHooks() {
    static std::once_flag registered;
    std::call_once(registered, [] {
        engine::Resources::Register(std::string(TarvixController::ResourcePath), BuildTarvixControllerResource);
        engine::LoadHooks::Register(engine::LoadStage::BeforeFirstScene, TarvixConfigs::Init);
        engine::LoadHooks::Register(engine::LoadStage::BeforeFirstScene, TarvixController::Initialize);
        engine::LoadHooks::Register(engine::LoadStage::AfterFirstScene, TKPlatformController::Init);
    });
}

}  // namespace Tarvix
