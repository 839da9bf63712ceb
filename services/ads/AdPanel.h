#pragma once

#include <functional>

#include "engine/core/ComponentOf.h"
#include "engine/core/WeakRef.h"
#include "services/ads/AdInfo.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

namespace services {

// The full-screen panel of an advertisement being shown: it covers the game and takes every tap,
// says plainly that it is an advertisement, counts the seconds down, and has a close button. A
// tap on the advertisement itself counts as a click.
class AdPanel : public engine::ComponentOf<AdPanel> {
public:
    // Builds the panel under `parent`; the callbacks run when the advertisement or the close
    // button is tapped.
    static AdPanel* Open(engine::Transform* parent, const AdInfo& info, bool personalised, std::function<void()> onClick,
                         std::function<void()> onClose);

    void ShowRemaining(double seconds);
    // The advertisement has played to its end.
    void ShowWatched();

private:
    AdFormat _format = AdFormat::Interstitial;
    engine::WeakRef<engine::Text> _countdown;
};

}  // namespace services
