#pragma once

#include "engine/core/ComponentOf.h"
#include "engine/core/Event.h"

namespace game {

// The scene's binding of the bottom banner: shown once the ads SDK runs, taken down with the scene
// (which also puts the SDK's widgets back where they were).
class BannerSlot : public engine::ComponentOf<BannerSlot> {
protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Show();

    bool _shown = false;
};

}  // namespace game
