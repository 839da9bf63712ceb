#pragma once

#include "engine/core/ComponentOf.h"
#include "engine/core/WeakRef.h"

#include <chrono>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

namespace game {

// What the wallet side of an autoplay run ended with.
struct WalletAutoplayReport {
    std::string wallet;
    std::string selectedNft;
    // The sum of the "tokens earned" notices the player saw, in the SDK's own decimal text.
    double tokensEarned = 0.0;
    int rewards = 0;

    // One line: "wallet 0xAb… | NFT 12 | tokens earned 4.5 in 2 rewards", or "wallet not connected".
    std::string ToString() const;
};

// Plays the SDK's overlay during a headless autoplay as a player would, twice a second: opens the
// panel, connects the wallet (the devworld's wallet app answers), chooses the first NFT whose
// picture has loaded, goes back and closes the panel (and closes it again whenever it opens), then
// watches the "tokens earned" notices of the levels completed. Taps go to the overlay's buttons as
// a finger's would.
//
// A headless run goes far faster than the platform answers, so the frames run at real-time pace
// while the player connects and chooses (ROAD_SECONDS at most), and after a level completed with
// an NFT selected until its notice shows (PACED_SECONDS at most), until PACED_REWARDS notices were
// seen (for twice as many levels at most).
class WalletAutoplay : public engine::ComponentOf<WalletAutoplay> {
public:
    static constexpr int FRAMES_PER_DECISION = 30;
    static constexpr int PACED_REWARDS = 2;
    static constexpr double PACED_SECONDS = 12.0;
    static constexpr double ROAD_SECONDS = 30.0;

    WalletAutoplayReport Report() const;
    // Whether the overlay shows the NFT gallery or a "tokens earned" notice, the moments worth a
    // screenshot.
    bool ShowsWalletMoment();
    // Whether this frame waited for real time, and so tells nothing of what a frame costs.
    bool PacedThisFrame() const { return _pacedThisFrame; }

protected:
    void Update() override;

private:
    // The overlay's object of that name, when the player can see it.
    engine::GameObject* Shown(std::string_view name);
    void Decide();
    void WatchRewards();
    void Pace();

    engine::WeakRef<engine::GameObject> _overlay;
    int _frame = 0;
    int _level = 0;
    int _pacedLevels = 0;
    std::chrono::steady_clock::time_point _roadStart;
    std::chrono::steady_clock::time_point _pacedUntil;
    std::chrono::steady_clock::time_point _nextFrame;
    bool _pacedThisFrame = false;
    bool _announced = false;
    bool _noticeCounted = false;
    WalletAutoplayReport _report;
};

}  // namespace game
