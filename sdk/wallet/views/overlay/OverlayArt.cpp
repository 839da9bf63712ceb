/*
 * Draws the overlay's pictures with a texture painter and wraps each one in a sprite. Painted is
 * the common path: it makes the texture, runs the caller's drawing function on it and builds the
 * sprite. Pictures of a fixed size keep their sprite in a function-local static, so the first call
 * paints and later calls return the same result; Button takes a size, so it keeps a map instead.
 * Within a picture, y grows downwards and later shapes cover earlier ones, so the order of the
 * painter calls matters.
 */
#include "sdk/wallet/views/overlay/OverlayArt.h"

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <tuple>
#include <utility>

#include "engine/core/Color.h"
#include "engine/render/Paint.h"
#include "engine/render/TexturePainter.h"
#include "sdk/wallet/views/overlay/OverlayLayout.h"
#include "sdk/wallet/views/overlay/OverlayPalette.h"

namespace Tarvix {

namespace {

using engine::Color;
using engine::Paint;
using engine::Rect;
using engine::TexturePainter;
using engine::Vector2;

// A new transparent texture of the given size, painted.
engine::Sprite Painted(Vector2 size, const std::function<void(TexturePainter&)>& paint) {
    // The casts drop fractions, so sizes should be whole numbers: 200.5 would give a texture 200
    // wide while the drawing function still works with 200.5.
    auto texture = TexturePainter::NewTexture(static_cast<int>(size.x), static_cast<int>(size.y));
    TexturePainter painter(*texture);
    paint(painter);
    return engine::Sprite::FromTexture(texture);
}

// Top to bottom, from the lit shade to the dark one.
Paint Shaded(Color top, Color bottom, Vector2 size) { return Paint::Linear({0, 0}, top, {0, size.y}, bottom); }

// Replaces the alpha instead of scaling it, so a colour that was already translucent loses its own
// value.
Color Faded(Color color, float alpha) { return Color{color.r, color.g, color.b, alpha}; }

// A card filling the texture, shaded like the panel and framed in the edge colour.
void PaintCard(TexturePainter& painter, Vector2 size, Color edge) {
    // The inset of 4 on each side keeps the 4-wide outline from being cut off at the texture's
    // border.
    const Rect card{4, 4, size.x - 8, size.y - 8};
    painter.FillRoundedRect(card, 40, Shaded(OverlayPalette::PanelTop, OverlayPalette::PanelBottom, size));
    painter.StrokeRoundedRect(card, 40, 4, edge);
}

// A button's lit and dark shade.
std::pair<Color, Color> Shades(OverlayArt::ButtonLook look) {
    // Plain leaves the switch for the final return, which also gives a result for a value that
    // matches no case.
    switch (look) {
        case OverlayArt::ButtonLook::Accent:
            return {OverlayPalette::Accent, OverlayPalette::AccentDark};
        case OverlayArt::ButtonLook::Danger:
            return {OverlayPalette::Danger, OverlayPalette::DangerDark};
        case OverlayArt::ButtonLook::Plain:
            break;
    }
    return {OverlayPalette::Plain, OverlayPalette::PlainDark};
}

}  // namespace

engine::Sprite OverlayArt::Panel() {
    // The lambda needs no capture, because PanelSize is a static constant.
    static const engine::Sprite sprite = Painted(OverlayLayout::PanelSize, [](TexturePainter& painter) {
        PaintCard(painter, OverlayLayout::PanelSize, OverlayPalette::PanelEdge);
    });
    return sprite;
}

engine::Sprite OverlayArt::Button(ButtonLook look, Vector2 size) {
    // Keyed by look and exact size. Entries are never removed, so callers should keep to a small
    // set of fixed sizes; one that changes from frame to frame would add a texture each time.
    static std::map<std::tuple<ButtonLook, float, float>, engine::Sprite> painted;
    const auto key = std::tuple{look, size.x, size.y};
    if (const auto found = painted.find(key); found != painted.end()) {
        return found->second;
    }
    const engine::Sprite sprite = Painted(size, [look, size](TexturePainter& painter) {
        const auto [top, bottom] = Shades(look);
        const float radius = size.y * 0.5f - 2;
        // The dark shape goes first and the lit one covers all but its lower edge. For a height of
        // 88, the dark one spans y 6 to 86 and the lit one 2 to 80, which leaves a dark strip 6
        // high.
        painter.FillRoundedRect(Rect{2, 6, size.x - 4, size.y - 8}, radius, bottom);
        painter.FillRoundedRect(Rect{2, 2, size.x - 4, size.y - 10}, radius, Shaded(top, bottom, size));
    });
    painted.emplace(key, sprite);
    return sprite;
}

engine::Sprite OverlayArt::AddressPill() {
    static const engine::Sprite sprite = Painted(OverlayLayout::AddressSize, [](TexturePainter& painter) {
        constexpr Vector2 size = OverlayLayout::AddressSize;
        painter.FillRoundedRect(Rect{0, 0, size.x, size.y}, size.y * 0.5f, Faded(OverlayPalette::Ink, 0.8f));
        // Half the height is also the radius of the rounded end, so the dot sits at that end's
        // centre: 26, 26 for a height of 52.
        painter.FillCircle({size.y * 0.5f, size.y * 0.5f}, 9, OverlayPalette::Connected);
    });
    return sprite;
}

engine::Sprite OverlayArt::PlaceholderPicture() {
    static const engine::Sprite sprite = Painted(OverlayLayout::PictureSize, [](TexturePainter& painter) {
        constexpr Vector2 size = OverlayLayout::PictureSize;
        painter.FillRoundedRect(Rect{0, 0, size.x, size.y}, 24, OverlayPalette::Ink);
        painter.FillCircle({size.x * 0.5f, 78}, 38, OverlayPalette::PanelEdge);
        // Shoulders: centred at 176 with a vertical radius of 50, the ellipse would reach 226, so
        // the texture's lower edge at 200 cuts it. Its top at 126 leaves a gap of 10 below the
        // head, which ends at 116.
        painter.FillEllipse({size.x * 0.5f, 176}, {66, 50}, OverlayPalette::PanelEdge);
    });
    return sprite;
}

engine::Sprite OverlayArt::LoadingCard() {
    static const engine::Sprite sprite = Painted(OverlayLayout::PictureSize, [](TexturePainter& painter) {
        constexpr Vector2 size = OverlayLayout::PictureSize;
        painter.FillRoundedRect(Rect{0, 0, size.x, size.y}, 24, OverlayPalette::PanelTop);
    });
    return sprite;
}

engine::Sprite OverlayArt::Spinner() {
    static const engine::Sprite sprite = Painted(OverlayLayout::SpinnerSize, [](TexturePainter& painter) {
        constexpr Vector2 size = OverlayLayout::SpinnerSize;
        constexpr int dots = 10;
        const Vector2 centre{size.x * 0.5f, size.y * 0.5f};
        for (int dot = 0; dot < dots; ++dot) {
            const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(dot) / dots;
            // Sine for x and minus cosine for y put dot 0 at the top and the following dots
            // clockwise from it, 36 degrees apart.
            const Vector2 at{centre.x + 32.0f * std::sin(angle), centre.y - 32.0f * std::cos(angle)};
            // Dividing by dots - 1 takes the last dot to full strength: 0.2 at dot 0, 1.0 at dot
            // 9. The radius grows with it from 4.6 to 7, so the ring reaches 32 + 7 = 39, within
            // the half size of 42.
            const float strength = 0.2f + 0.8f * static_cast<float>(dot) / (dots - 1);
            painter.FillCircle(at, 4.0f + 3.0f * strength, Faded(OverlayPalette::Title, strength));
        }
    });
    return sprite;
}

engine::Sprite OverlayArt::GalleryItem() {
    static const engine::Sprite sprite = Painted(OverlayLayout::ItemSize, [](TexturePainter& painter) {
        constexpr Vector2 size = OverlayLayout::ItemSize;
        const Rect card{2, 2, size.x - 4, size.y - 4};
        painter.FillRoundedRect(card, 24, OverlayPalette::Ink);
        painter.StrokeRoundedRect(card, 24, 3, OverlayPalette::PanelEdge);
    });
    return sprite;
}

engine::Sprite OverlayArt::SelectionMarker() {
    static const engine::Sprite sprite = Painted(OverlayLayout::ItemSize, [](TexturePainter& painter) {
        constexpr Vector2 size = OverlayLayout::ItemSize;
        // Only the frame and the dot are painted; the rest stays transparent so the item shows
        // through. The size matches GalleryItem, so the two line up when one covers the other.
        painter.StrokeRoundedRect(Rect{3, 3, size.x - 6, size.y - 6}, 24, 6, OverlayPalette::Gold);
        painter.FillCircle({size.x - 30, 30}, 18, OverlayPalette::Gold);
    });
    return sprite;
}

engine::Sprite OverlayArt::PopupCard() {
    static const engine::Sprite sprite = Painted(OverlayLayout::PopupSize, [](TexturePainter& painter) {
        PaintCard(painter, OverlayLayout::PopupSize, OverlayPalette::Gold);
    });
    return sprite;
}

engine::Sprite OverlayArt::CollapsedWidget() {
    static const engine::Sprite sprite = Painted(OverlayLayout::WidgetSize, [](TexturePainter& painter) {
        constexpr Vector2 size = OverlayLayout::WidgetSize;
        const Vector2 centre{size.x * 0.5f, size.y * 0.5f};
        // The shadow comes first and 4 pixels lower, so the badge hides all but its lower rim.
        painter.SoftEllipse({centre.x, centre.y + 4}, {58, 58}, 6, Color{0, 0, 0, 0.35f});
        painter.FillCircle(centre, 58, Shaded(OverlayPalette::Accent, OverlayPalette::AccentDark, size));
        painter.StrokeEllipse(centre, {58, 58}, 4, OverlayPalette::Title);
        // The wallet's body spans x 34 to 98. The clasp, from 70 to 100, sticks out 2 pixels to
        // the right, and its gold stud at y 67 is at the clasp's mid-height.
        painter.FillRoundedRect(Rect{34, 44, 64, 46}, 8, OverlayPalette::Title);
        painter.FillRoundedRect(Rect{70, 58, 30, 18}, 6, OverlayPalette::AccentDark);
        painter.FillCircle({80, 67}, 4, OverlayPalette::Gold);
    });
    return sprite;
}

engine::Sprite OverlayArt::ConnectedDot() {
    static const engine::Sprite sprite = Painted(OverlayLayout::ConnectedDotSize, [](TexturePainter& painter) {
        // The white disc under the green one leaves a ring 4 wide, which sets the dot off from the
        // badge behind it. The fixed numbers assume a 32 by 32 texture.
        painter.FillCircle({16, 16}, 15, OverlayPalette::Title);
        painter.FillCircle({16, 16}, 11, OverlayPalette::Connected);
    });
    return sprite;
}

engine::Sprite OverlayArt::TopBar() {
    static const engine::Sprite sprite = Painted(OverlayLayout::TopBarSize, [](TexturePainter& painter) {
        constexpr Vector2 size = OverlayLayout::TopBarSize;
        const Rect bar{4, 4, size.x - 8, size.y - 8};
        const float radius = bar.height * 0.5f;
        painter.FillRoundedRect(bar, radius, Shaded(OverlayPalette::PanelTop, OverlayPalette::PanelBottom, size));
        painter.StrokeRoundedRect(bar, radius, 3, OverlayPalette::PanelEdge);
        // The bar starts at 4, so radius + 4 is the centre of its rounded end. For a height of 84
        // the radius is 38, the badge's centre is 42, 42 and its radius 26; the coin mirrors it at
        // x 478.
        painter.FillCircle({radius + 4, radius + 4}, radius - 12,
                           Shaded(OverlayPalette::Accent, OverlayPalette::AccentDark, size));
        const Vector2 coin{size.x - radius - 4, radius + 4};
        painter.FillCircle(coin, 15, OverlayPalette::Gold);
        painter.StrokeEllipse(coin, {9, 9}, 3, OverlayPalette::GoldRim);
    });
    return sprite;
}

engine::Sprite OverlayArt::Notice() {
    static const engine::Sprite sprite = Painted(OverlayLayout::NoticeSize, [](TexturePainter& painter) {
        constexpr Vector2 size = OverlayLayout::NoticeSize;
        const Rect pill{4, 4, size.x - 8, size.y - 8};
        // Half the height less the inset is half the pill's own height, 56 of 112, so the ends are
        // full half circles.
        painter.FillRoundedRect(pill, size.y * 0.5f - 4, Faded(OverlayPalette::Ink, 0.92f));
        painter.StrokeRoundedRect(pill, size.y * 0.5f - 4, 4, OverlayPalette::Gold);
    });
    return sprite;
}

}  // namespace Tarvix
