#pragma once

namespace engine {
class Transform;
}

namespace Tarvix {

class TarvixTopSideWidget;

// Builds the top-side widget, hidden until the game switches it on: a slim bar near the top
// centre, below the game's own top bar, with the SDK's name and the selected NFT's balance, or a
// hint to choose one. A tap on it opens the panel.
class TopSideWidgetBuilder {
public:
    TopSideWidgetBuilder() = delete;

    static TarvixTopSideWidget* Build(engine::Transform* canvas);
};

}  // namespace Tarvix
