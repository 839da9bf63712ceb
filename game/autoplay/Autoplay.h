#pragma once

#include "engine/core/ComponentOf.h"
#include "engine/core/Event.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class FrameLoop;
}

namespace game {

class Controller;

// What an autoplay run ended with.
struct AutoplayReport {
    int level = 0;
    std::string balance;
    int linesUnlocked = 0;
    int purchases = 0;
    int adsSeen = 0;
    // Passenger figures in the airport, on the buses and in the terminal.
    int figuresAlive = 0;

    // One line: "level 12 | balance 1234567 | lines 2 | purchases 57 | ads seen 9 | figures 41".
    std::string ToString() const;
};

// Plays the airport headless as a player would, twice a second: taps the speed arrows, buys
// the cheapest level it can afford behind the advertisements, takes medals, opens offered lines,
// collects level-ups (fourfold when a video is ready) and birds and takes the boosts on offer.
// The same seed plays the same game.
//
// Use: Seed(seed) before the airport scene is loaded, then Play(loop, minutes) on the loaded
// scene; Play runs the frames with the fixed step (ending early when the loop is asked to stop)
// and returns the report. A minute hook sees the report after each minute of game time and may
// end the run there.
class Autoplay : public engine::ComponentOf<Autoplay> {
public:
    static constexpr double FRAME_SECONDS = 1.0 / 60.0;
    static constexpr int FRAMES_PER_DECISION = 30;

    // Seeds the game's chance and the simulated advertisements.
    static constexpr int FRAMES_PER_MINUTE = static_cast<int>(60.0 / FRAME_SECONDS + 0.5);

    // Gets the minutes played so far and the report at that point; false ends the run.
    using MinuteHook = std::function<bool(int minute, const AutoplayReport& report)>;

    static void Seed(std::uint32_t seed);
    static AutoplayReport Play(engine::FrameLoop& loop, double minutes, const MinuteHook& onMinute = {});

    AutoplayReport Report() const;

protected:
    void Start() override;
    void Update() override;

private:
    void Decide(Controller& game);
    void CountPurchases(const Controller& game);
    bool BuyCheapest(Controller& game);
    void TakeOffers(Controller& game);

    int _frame = 0;
    int _purchases = 0;
    int _adsSeen = 0;
    int _lastPortLevel = 0;
    std::vector<int> _lastLineLevels;
};

}  // namespace game
