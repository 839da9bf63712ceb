/*
 * Checks how the platform server stores analytics events and how those events change NFT balances.
 * Each test starts a server, logs in for a session and sends batches through the RPC client. It
 * then compares the stored events, or the balances and reward windows of seeded NFTs. Windows run
 * on the fixture's manual clock, so time passes only when a test advances it.
 */
#include <gtest/gtest.h>

#include "tests/devworld/PlatformServerTest.h"

namespace devworld::test {
namespace {

using Drelt::Platform::TKClient::AnalyticsEvent;
using Drelt::Platform::TKClient::ContractType;

// Everything but the two arguments is fixed, so two calls with the same arguments give equal
// events that can stand for a re-sent one.
AnalyticsEvent Event(const std::string& replayId, const std::string& name) {
    AnalyticsEvent event;
    event.__set_name(name);
    event.__set_replay_id(replayId);
    event.__set_timestamp(1767225600123);
    event.__set_data({{"level", "3"}, {"wallet", ""}});
    event.__set_gameSessionID(42);
    return event;
}

class EventsTest : public PlatformServerTest {};

TEST_F(EventsTest, StoresEachReplayIdOnceAndUnaltered) {
    StartServer();
    const auto session = Client().Login(FirstLogin()).sessionID;
    // An explicit false differs from a field that was never set, and storage has to keep that
    // difference.
    AnalyticsEvent offline = Event("r-2", "level_fail");
    offline.__set_isOffline(false);
    AnalyticsEvent bare;
    bare.__set_name("no_replay_id");

    ASSERT_TRUE(Client().TrackEvents(session, {Event("r-1", "level_start"), offline, bare}));
    // A re-sent batch (the client retries after a lost reply) with one new event and a repeat inside.
    ASSERT_TRUE(Client().TrackEvents(session, {Event("r-1", "changed name"), offline, Event("r-3", "level_complete"),
                                               Event("r-3", "level_complete")}));

    // The second batch adds only r-3, once. The repeated r-1 keeps its first name, so "changed
    // name" must not appear.
    const std::vector<AnalyticsEvent> expected{Event("r-1", "level_start"), offline, bare,
                                               Event("r-3", "level_complete")};
    EXPECT_EQ(Server().StoredEvents(), expected);
    EXPECT_FALSE(Server().StoredEvents()[0].__isset.isOffline);
}

TEST_F(EventsTest, SeededNftsAnswerBalanceAndACountingDownWindow) {
    PlatformServer& server = StartServer();
    server.SeedNft(SeededNft{"17", "1250.5", std::chrono::hours(2)});
    const auto session = Client().Login(FirstLogin()).sessionID;
    _clock.Advance(std::chrono::minutes(5));  // sessions last 10 minutes

    const auto balance = Client().GetTokenBalance(session, "17");
    EXPECT_EQ(balance.ct, ContractType::ZOT);
    EXPECT_EQ(balance.nftID, "17");
    EXPECT_EQ(balance.tokens, "1250.5");
    // Seeded with 7200 seconds, less the 300 the clock has advanced, leaves 6900.
    EXPECT_EQ(Client().GetRewardingWindow(session, "17").secs, 2 * 3600 - 5 * 60);

    EXPECT_EQ(Client().GetTokenBalance(session, "unknown").tokens, "0");
    EXPECT_EQ(Client().GetRewardingWindow(session, "unknown").secs, 0);
}

TEST_F(EventsTest, ACompletedLevelCreditsTheSelectedNftOnceWhileItsWindowIsOpen) {
    PlatformServer& server = StartServer();
    // The different window lengths let two minutes close the window of 18 while that of 17 stays
    // open.
    server.SeedNft(SeededNft{"17", "10", std::chrono::minutes(3)});
    server.SeedNft(SeededNft{"18", "4", std::chrono::minutes(1)});
    const auto session = Client().Login(FirstLogin()).sessionID;
    const auto completed = [](const std::string& replayId, const std::string& nft) {
        AnalyticsEvent event = Event(replayId, "Level_Completed");
        event.data["selected_nft_id"] = nft;
        return event;
    };

    // Only c-1 earns here: its repeat is dropped, s-1 is no completed level and c-2 selects no
    // NFT. One credit is 2.25, so 10 becomes 12.25, and c-3 later makes it 14.5.
    ASSERT_TRUE(Client().TrackEvents(session, {completed("c-1", "17"), completed("c-1", "17"),
                                               Event("s-1", "Level_Start"), completed("c-2", "")}));
    EXPECT_EQ(Client().GetTokenBalance(session, "17").tokens, "12.25") << "one credit for one stored event";
    ASSERT_TRUE(Client().TrackEvents(session, {completed("c-1", "17"), completed("c-3", "17")}));
    EXPECT_EQ(Client().GetTokenBalance(session, "17").tokens, "14.5") << "a re-sent event earns nothing";

    _clock.Advance(std::chrono::minutes(2));
    // Both events are accepted although neither earns anything: 18 closed after one minute, and
    // "unknown" was never seeded.
    ASSERT_TRUE(Client().TrackEvents(session, {completed("c-4", "18"), completed("c-5", "unknown")}));
    EXPECT_EQ(Client().GetTokenBalance(session, "18").tokens, "4") << "the window has closed";
    EXPECT_EQ(Client().GetTokenBalance(session, "unknown").tokens, "0");
}

}  // namespace
}  // namespace devworld::test
