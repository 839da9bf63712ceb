#pragma once

#include "game/art/ButtonLook.h"
#include "game/art/SpeedArrowLook.h"

#include "engine/render/Sprite.h"

namespace game {

// Icons, buttons and frames of the user interface, all centred. Sizes are in texels at
// SpriteCache::kPixelsPerUnit; the interface stretches them over its rectangles.
class UiArt {
public:
    // The gold coin written inline in money labels, 64 x 64.
    static engine::Sprite Coin();
    // A rounded button with a lit top and a darker bottom edge, 192 x 72.
    static engine::Sprite Button(ButtonLook look);
    // The green "upgrade available" arrow, 48 x 56.
    static engine::Sprite UpgradeArrow();
    // A prestige medal on a ribbon, 56 x 72: bronze, silver and gold for prestige 1, 2 and 3
    // (lower prestige shows bronze, higher shows gold).
    static engine::Sprite Medal(int prestige);
    // A fast-forward arrow pointing +x, 64 x 44, in its resting or its burst look.
    // The speed arrow: two chevrons, three on a grown line.
    static engine::Sprite SpeedArrow(SpeedArrowLook look, bool grown = false);
    // A bold white plus with a dark rim, readable on any button, 48 x 48.
    static engine::Sprite Plus();
    // A clock face under a crescent moon, for the time the airport ran on its own, 96 x 96.
    static engine::Sprite AwayClock();
    // A golden star burst where a passenger boards, 40 x 40.
    static engine::Sprite StarParticle();
    // A window or card background, 256 x 192.
    static engine::Sprite Panel();
    // The empty track of a progress bar, 256 x 32; the fill sits 4 texels inside it.
    static engine::Sprite ProgressFrame();
    // The fill of a progress bar, 248 x 24, stretched along x by the progress.
    static engine::Sprite ProgressFill();
};

}  // namespace game
