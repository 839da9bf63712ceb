/*
 * Drives the game and the SDK together and checks what reaches the platform. Each test starts the
 * SDK, collects a level-up in the game, runs until a given event is stored, and then looks events
 * up by name and level in the returned JSON array. The second test first connects a wallet and
 * selects an NFT, so that the completed level also earns tokens.
 */
#include "tests/e2e/E2eWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace e2etest {
namespace {

// The parameters the SDK adds to every event it sends to the platform.
const std::vector<std::string> kPredefinedKeys = {"owner_address",  "scholar_address", "selected_nft_id",
                                                  "nft_rewardable", "nft_token_address", "play_time",
                                                  "level_play_time", "level_replay_id"};

TEST_F(E2eWorldTest, ALevelUpCollectedInTheGameIsStoredByThePlatformWithItsParameters) {
    StartSdk();
    CollectLevelUp();
    const json events = RunUntilStored("Level_Start", "2");

    const auto sessionStart = PositionOf(events, "SDKSession_Start");
    const auto firstStart = PositionOf(events, "Level_Start", "1");
    const auto completed = PositionOf(events, "Level_Completed", "1");
    const auto nextStart = PositionOf(events, "Level_Start", "2");
    // Stops the test here if an event is absent, because the positions are dereferenced below.
    ASSERT_TRUE(sessionStart && firstStart && completed && nextStart) << events.dump(1);
    EXPECT_LT(*sessionStart, *completed);
    EXPECT_LT(*completed, *nextStart);
    // Level 2 has started but nothing completed it, so a lookup for its completion must come back
    // empty.
    EXPECT_EQ(PositionOf(events, "Level_Completed", "2"), std::nullopt);

    for (const std::size_t at : {*firstStart, *completed, *nextStart}) {
        const json& event = events[at];
        for (const std::string& key : kPredefinedKeys) {
            EXPECT_TRUE(event["data"].contains(key)) << event["name"] << " lacks " << key;
        }
        EXPECT_EQ(event["data"]["selected_nft_id"], "") << "no wallet is connected";
        EXPECT_EQ(event["data"]["score"], "0");
        EXPECT_EQ(event["replayId"].get<std::string>().size(), 36u);
        EXPECT_EQ(event["isOffline"], false);
        EXPECT_EQ(event["userId"], events[*sessionStart]["userId"]) << "one player sent them all";
    }
    EXPECT_EQ(events[*completed]["data"]["level_replay_id"], events[*firstStart]["data"]["level_replay_id"])
        << "the completed level is the one that started";
    // Each start of a level gets its own replay id, so level 2 must not carry on with the one of
    // level 1.
    EXPECT_NE(events[*nextStart]["data"]["level_replay_id"], events[*completed]["data"]["level_replay_id"]);
}

TEST_F(E2eWorldTest, TheConnectedWalletsSelectedNftEarnsTokensForALevelCompletedInTheGame) {
    const std::string account = engine::Settings::GetString("walletconnect.devworld_wallet.account");
    StartSdk();

    Root().OpenDeepLink();
    // The wallet's NFTs arrive through a callback that fills refreshes, so frames have to run
    // before the first entry can be read.
    ASSERT_TRUE(RunSettled([&] { return !refreshes.empty(); }));
    ASSERT_FALSE(refreshes[0].empty()) << "the chain links NFTs to the wallet";
    const std::shared_ptr<NftData> nft = refreshes[0][0];
    EXPECT_EQ(nft->NftId, "12");
    EXPECT_EQ(nft->OwnerAddress, account);
    EXPECT_EQ(nft->NftBalance, "10");
    EXPECT_NE(nft->NftTexture, nullptr) << "the NFT host served its picture";

    // The NFT is selected before the level-up is collected, so that the completed level is
    // credited to it.
    Root().OnNftSelected(nft);
    CollectLevelUp();
    ASSERT_TRUE(RunSettled([&] { return !rewards.empty(); }));
    // One reward is expected, as a pair of new balance and amount earned: the starting balance of
    // 10 plus 2.25 gives 12.25.
    EXPECT_EQ(rewards, (std::vector<std::pair<std::string, std::string>>{{"12.25", "2.25"}}));

    // The platform holds the credit: asked afresh, it answers the new balance.
    const int answered = balancesOf12;
    DreltPlatformClient::GetTokenBalances(account, "12");
    // Waits for the count to pass the number noted before the request, so a balance that came in
    // earlier cannot satisfy the check.
    ASSERT_TRUE(RunSettled([&] { return balancesOf12 > answered; }));
    EXPECT_EQ(LastBalanceOf12(), "12.25");

    const json events = RunUntilStored("Level_Completed", "1");
    const json& completed = events[*PositionOf(events, "Level_Completed", "1")];
    EXPECT_EQ(completed["data"]["selected_nft_id"], "12");
    EXPECT_EQ(completed["data"]["owner_address"], account);
    EXPECT_EQ(completed["data"]["scholar_address"], account);
    EXPECT_EQ(completed["data"]["nft_rewardable"], "True");
    EXPECT_TRUE(PositionOf(events, "Wallet_Connected").has_value());
}

}  // namespace
}  // namespace e2etest
