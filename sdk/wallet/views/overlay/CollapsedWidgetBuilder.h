#pragma once

namespace engine {
class Transform;
}

namespace Tarvix {

// Builds the collapsed widget near the top-left corner: a badge that opens the panel, with a dot
// while a wallet is connected on Polygon; the player can drag it out of the way.
class CollapsedWidgetBuilder {
public:
    CollapsedWidgetBuilder() = delete;

    static void Build(engine::Transform* parent);
};

}  // namespace Tarvix
