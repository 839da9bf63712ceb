/*
 * Lets the automatic player loose on a wiped game and checks the report it returns. PlayFresh
 * clears the preferences and seeds the autoplay before it loads the scene, so that runs with the
 * same seed begin alike. The fixture keeps one frame loop, which successive runs in a test share.
 */
#include "tests/game/AirportFixture.h"

#include "game/ads/AdManager.h"
#include "game/autoplay/Autoplay.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Preferences.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

using testing::AirportFixture;

class AutoplayTest : public AirportFixture {
protected:
    AutoplayReport PlayFresh(std::uint32_t seed, double minutes, const Autoplay::MinuteHook& onMinute = {}) {
        // An advertisement still on screen from a run before would pause the next one.
        while (AdManager::Instance() != nullptr && AdManager::Instance()->IsShowing()) {
            _loop.RunFrames(1, Autoplay::FRAME_SECONDS);
        }
        // The wipe has to come before the scene loads, or the new game could start from the
        // progress of the previous run.
        engine::Preferences::DeleteAll();
        Autoplay::Seed(seed);
        AirportScene::Register();
        engine::SceneManager::LoadScene(std::string(AirportScene::NAME));
        return Autoplay::Play(_loop, minutes, onMinute);
    }

private:
    engine::FrameLoop _loop;
};

TEST_F(AutoplayTest, PlaysLikeAPlayerAndTheSameSeedPlaysTheSameGame) {
    const AutoplayReport first = PlayFresh(7, 4.0);
    EXPECT_GE(first.level, 3);
    EXPECT_GT(first.purchases, 10);
    EXPECT_GT(first.adsSeen, 0);
    EXPECT_EQ(first.linesUnlocked, 1);

    const AutoplayReport again = PlayFresh(7, 4.0);

    // Comparing the text forms covers whatever ToString prints, and a failure shows both reports.
    EXPECT_EQ(again.ToString(), first.ToString());
}

TEST_F(AutoplayTest, TheMinuteHookSeesEachGameMinuteAndCanEndTheRun) {
    std::vector<int> minutes;
    std::vector<AutoplayReport> reports;
    const AutoplayReport last = PlayFresh(7, 4.0, [&](int minute, const AutoplayReport& report) {
        minutes.push_back(minute);
        reports.push_back(report);
        // Returning false at minute 2 ends a run that was asked to last four, which is why minute
        // 3 must not appear in the list.
        return minute < 2;
    });

    EXPECT_EQ(minutes, (std::vector<int>{1, 2}));
    EXPECT_EQ(last.ToString(), reports.back().ToString());
    EXPECT_GT(last.figuresAlive, 0);
    EXPECT_EQ(Controller::Instance()->level, last.level);
}

}  // namespace
}  // namespace game
