/*
 * Plays three minutes of the game without a screen, with the wallet player attached, and checks
 * the report that player leaves behind. The fixture seeds autoplay and sets the screen size before
 * the base fixture builds its world. The test then adds the player, lets Play drive the loop, and
 * reads the report.
 */
#include "tests/e2e/E2eWorld.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "game/autoplay/Autoplay.h"
#include "game/autoplay/WalletAutoplay.h"

namespace e2etest {
namespace {

// The app's headless autoplay with its wallet player, as `skyport --headless --autoplay` runs it
// against the in-process devworld.
class WalletAutoplayTest : public E2eWorldTest {
protected:
    void SetUp() override {
        game::Autoplay::Seed(1);
        engine::Application::SetScreen(540, 960, 210.0f);
        E2eWorldTest::SetUp();
    }
};

TEST_F(WalletAutoplayTest, ThreeMinutesEndConnectedWithAnNftSelectedAndTokensEarned) {
    // The player has to exist before Play starts, because it acts during the frames that Play
    // runs.
    auto* wallet = engine::GameObject::Create("WalletAutoplay")->AddComponent<game::WalletAutoplay>();
    const game::AutoplayReport played = game::Autoplay::Play(loop, 3.0);
    EXPECT_GE(played.level, 3);

    // The report is read after Play has returned, so it covers the whole run.
    const game::WalletAutoplayReport report = wallet->Report();
    EXPECT_EQ(report.wallet, engine::Settings::GetString("walletconnect.devworld_wallet.account"));
    EXPECT_EQ(report.selectedNft, "12") << "the first NFT of the devworld wallet's gallery";
    EXPECT_GE(report.rewards, 1);
    EXPECT_GT(report.tokensEarned, 0.0);
    const std::string summary = report.ToString();
    EXPECT_NE(summary.find(report.wallet), std::string::npos) << summary;
    EXPECT_NE(summary.find("NFT 12"), std::string::npos) << summary;
    EXPECT_NE(summary.find("tokens earned"), std::string::npos) << summary;
}

}  // namespace
}  // namespace e2etest
