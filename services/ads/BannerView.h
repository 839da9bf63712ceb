#pragma once

#include <string>

#include "engine/core/ComponentOf.h"
#include "services/ads/BannerPosition.h"

namespace engine {
class Transform;
}  // namespace engine

namespace services {

// The placeholder a banner unit draws: a strip across the screen's width at its top or bottom,
// as tall as the mediation's banner height, marked as an advertisement. Made hidden.
class BannerView : public engine::ComponentOf<BannerView> {
public:
    static BannerView* Create(engine::Transform* parent, const std::string& adUnitId, BannerPosition position,
                              float heightPixels);
};

}  // namespace services
