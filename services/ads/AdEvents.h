#pragma once

#include <string>

#include "engine/core/Event.h"
#include "services/ads/AdError.h"
#include "services/ads/AdInfo.h"

namespace services {

// What the mediation SDK reports about one kind of full-screen unit. Raised on the main thread,
// from the mediation's per-frame update, never inside the call that caused it.
struct AdEvents {
    engine::Event<const AdInfo&> loaded;
    engine::Event<const std::string& /*adUnitId*/, const AdError&> loadFailed;
    engine::Event<const AdInfo&> displayed;
    engine::Event<const AdInfo&, const AdError&> displayFailed;
    engine::Event<const AdInfo&> clicked;
    // Rewarded videos only: the video was watched to its end.
    engine::Event<const AdInfo&> rewardReceived;
    engine::Event<const AdInfo&> closed;
};

}  // namespace services
