#pragma once

#include "engine/core/Vector2.h"

namespace Tarvix {

// Sizes of the overlay's parts, in canvas units of the 1080 x 1920 reference screen. The art is
// drawn at the size it is shown, so rounded corners and outlines keep their shape.
class OverlayLayout {
public:
    OverlayLayout() = delete;

    static constexpr engine::Vector2 Centre{0.5f, 0.5f};
    static constexpr engine::Vector2 TopLeft{0.0f, 1.0f};

    static constexpr engine::Vector2 PanelSize{860.0f, 600.0f};
    static constexpr engine::Vector2 ButtonSize{600.0f, 120.0f};
    static constexpr engine::Vector2 HalfButtonSize{360.0f, 110.0f};
    // Two half-width buttons side by side: each centre's distance from the middle.
    static constexpr float HalfButtonOffsetX = 195.0f;
    static constexpr engine::Vector2 CloseSize{88.0f, 88.0f};
    static constexpr engine::Vector2 HelpSize{88.0f, 88.0f};
    // The close and help buttons' centres, this far in from the panel's top corners.
    static constexpr float CornerButtonInset = 70.0f;
    static constexpr engine::Vector2 AddressSize{720.0f, 52.0f};
    static constexpr engine::Vector2 PictureSize{200.0f, 200.0f};
    static constexpr engine::Vector2 ItemSize{236.0f, 310.0f};
    static constexpr engine::Vector2 SpinnerSize{84.0f, 84.0f};
    static constexpr engine::Vector2 PopupSize{800.0f, 560.0f};
    static constexpr engine::Vector2 WidgetSize{132.0f, 132.0f};
    static constexpr engine::Vector2 ConnectedDotSize{32.0f, 32.0f};
    static constexpr engine::Vector2 TopBarSize{520.0f, 84.0f};
    static constexpr engine::Vector2 NoticeSize{640.0f, 120.0f};
};

}  // namespace Tarvix
