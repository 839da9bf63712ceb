/*
 * Hands each frame's unscaled time to the mediation.
 */
#include "services/ads/AdRunner.h"

#include "engine/core/Time.h"
#include "services/ads/AdMediation.h"

namespace services {

void AdRunner::Update() { AdMediation::AdvanceFrame(engine::Time::UnscaledDeltaTime()); }

}  // namespace services
