#pragma once

#include "engine/core/Vector2.h"
#include "engine/render/Sprite.h"

namespace Tarvix {

// The overlay's pictures, drawn by code at the sizes of OverlayLayout and painted once per
// process. Main thread only.
class OverlayArt {
public:
    OverlayArt() = delete;

    enum class ButtonLook { Accent, Danger, Plain };

    // The panel's card.
    static engine::Sprite Panel();
    // A pill with a lit top over a darker bottom edge, at any size.
    static engine::Sprite Button(ButtonLook look, engine::Vector2 size);
    // The pill under the wallet's address, with the connection's dot at its left end.
    static engine::Sprite AddressPill();
    // The stand-in for a picture: a person's outline on a dark card.
    static engine::Sprite PlaceholderPicture();
    // Where the picture will be: an empty card the loading wheel turns on.
    static engine::Sprite LoadingCard();
    // Dots on a ring, fading round it: turned, it reads as a loading wheel.
    static engine::Sprite Spinner();
    // A gallery item's card.
    static engine::Sprite GalleryItem();
    // The gold frame and dot over the selected gallery item.
    static engine::Sprite SelectionMarker();
    // A popup's card, framed in gold.
    static engine::Sprite PopupCard();
    // The collapsed widget: a round badge with a wallet drawn on it.
    static engine::Sprite CollapsedWidget();
    // The dot on the collapsed widget while a wallet is connected.
    static engine::Sprite ConnectedDot();
    // The top-side widget's bar: the SDK's badge at the left end, a coin at the right by the balance.
    static engine::Sprite TopBar();
    // The "tokens earned" notice's pill.
    static engine::Sprite Notice();
};

}  // namespace Tarvix
