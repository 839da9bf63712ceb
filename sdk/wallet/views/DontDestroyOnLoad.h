#pragma once

#include "engine/core/ComponentOf.h"
#include "engine/core/WeakRef.h"

namespace Tarvix {

// Keeps its root object across scene loads. The first one made persists; one made later, for
// example by a scene that is loaded again, destroys its own object, so only one copy ever lives.
// Main thread.
class DontDestroyOnLoad : public engine::ComponentOf<DontDestroyOnLoad> {
public:
    // The copy that persists; null until one is made, and again once it is destroyed.
    static DontDestroyOnLoad* Instance() { return _instance.Get(); }

protected:
    void Awake() override;

private:
    static engine::WeakRef<DontDestroyOnLoad> _instance;
};

}  // namespace Tarvix
