/*
 * Runs a calls controller against the test chain and NFT host and checks how a wallet connection
 * becomes a count event and then one event with the NFT list. The fixture stores what the static
 * events deliver; a test prepares tokens or faults, raises the connection through Connect and runs
 * frames until no task is in progress. The log is used as evidence as well, both to catch a
 * refresh midway and to count or order steps that the events do not show, so the tests depend on
 * the wording of those lines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "devworld/chain/ChainFault.h"
#include "devworld/chain/DemoNfts.h"
#include "engine/platform/Settings.h"
#include "sdk/core/TarvixController.h"
#include "sdk/wallet/TarvixCallsController.h"
#include "sdk/wallet/TarvixDataController.h"
#include "tests/sdk/wallet/ChainFixture.h"

namespace wallettest {
namespace {

using devworld::ChainFault;
using devworld::DemoNfts;
using Tarvix::NftData;
using Tarvix::TarvixCallsController;
using Tarvix::TarvixController;

constexpr const char* kWallet = "0x00000000000000000000000000000000000000a1";

std::vector<std::string> IdsOf(const std::vector<std::shared_ptr<NftData>>& nfts) {
    std::vector<std::string> ids;
    for (const auto& nft : nfts) ids.push_back(nft->NftId);
    return ids;
}

// A calls controller as the SDK initialises it, and what its events told.
class TarvixCallsControllerTest : public ChainFixture {
protected:
    // The base SetUp goes first because it starts the servers, writes the settings and creates the
    // SDK object. The handlers are subscribed before Init, so nothing the controller raises from
    // then on is missed.
    void SetUp() override {
        ChainFixture::SetUp();
        TarvixCallsController::WalletNftCountReceived.Subscribe(
            [this](std::int32_t count) { counts.push_back(count); });
        TarvixCallsController::NftDatasRefreshed.Subscribe(
            [this](const std::vector<std::shared_ptr<NftData>>& nfts) { refreshes.push_back(nfts); });
        TarvixCallsController::Error.Subscribe([this] { ++errors; });
        controller.Init();
    }

    // Raises the event directly, without a wallet login, and does not itself write the address
    // into the static wallet data; a test that needs it there sets it separately.
    void Connect(const std::string& wallet) { TarvixController::WalletConnectedToPolygon.Raise(wallet); }
    // Only meaningful after Connect: with no refresh started there is nothing in progress, and the
    // wait would succeed at once.
    bool RunUntilIdle() {
        return RunUntil([] { return !TarvixCallsController::TasksInProgress(); });
    }

    TarvixCallsController controller;
    std::vector<std::int32_t> counts;
    // One entry per refresh, so refreshes[0][1] is the second NFT of the first refresh.
    std::vector<std::vector<std::shared_ptr<NftData>>> refreshes;
    int errors = 0;
};

// The count covers every association and the list only the unlocked NFTs. The demo wallet is
// associated with 12, 31 and 7, so the count is 3, and leaving out the locked token gives 12, 7 in
// the same order.
TEST_F(TarvixCallsControllerTest, ADemoWalletGivesItsUnlockedNftsCompleteAndInAssociationOrder) {
    DemoNfts::Seed(chain.Contract(), *host, std::chrono::system_clock::now());

    Connect(DemoNfts::kWalletAddress);
    // Checked before any frame runs: the refresh must count as in progress as soon as the event
    // has been raised, or RunUntilIdle could return before it began.
    EXPECT_TRUE(TarvixCallsController::TasksInProgress());
    ASSERT_TRUE(RunUntilIdle());

    EXPECT_EQ(counts, std::vector<std::int32_t>{3});
    ASSERT_EQ(refreshes.size(), 1u);
    EXPECT_EQ(IdsOf(refreshes[0]), (std::vector<std::string>{"12", "7"}));
    const NftData& first = *refreshes[0][0];
    EXPECT_EQ(first.Name, "Founder's Wings");
    EXPECT_EQ(first.Image, host->PictureUrl("12"));
    EXPECT_EQ(first.OwnerAddress, DemoNfts::kWalletAddress);
    ASSERT_NE(first.NftTexture, nullptr);
    ASSERT_EQ(first.Attributes.size(), 2u);
    EXPECT_EQ(first.Attributes[0].Trait_Type, "Rarity");
    EXPECT_EQ(first.Attributes[0].Value, "Legendary");
    EXPECT_TRUE(log.Contains("Not Enough Time Has Passed Since Nft Born. Nft Id:" + DemoNfts::LockedTokenId()));
    EXPECT_TRUE(log.Contains("[TarvixSDK]|[WATCH] All Processes Took:"));
    EXPECT_EQ(errors, 0);
}

TEST_F(TarvixCallsControllerTest, EightTokensNeverRunMoreThanFivePipelinesAtOnce) {
    std::vector<std::string> ids;
    for (int id = 201; id <= 208; ++id) {
        AddHostedToken(kWallet, std::to_string(id));
        ids.push_back(std::to_string(id));
    }

    Connect(kWallet);
    ASSERT_TRUE(RunUntilIdle());

    ASSERT_EQ(refreshes.size(), 1u);
    // The pipelines overlap, yet the list has to follow the order of association and not the order
    // in which they finish.
    EXPECT_EQ(IdsOf(refreshes[0]), ids);
    // A pipeline's first line is its token-id read ("Trying rpc:", after the count's own); its
    // last is the owner line.
    int running = 0;
    int mostRunning = 0;
    bool countRead = false;
    for (const auto& record : log.Records()) {
        if (record.message.find("Trying rpc:") != std::string::npos) {
            // The first such line belongs to the count read and only sets countRead. Each later
            // one starts a pipeline, and the increment happens inside max so that the new pipeline
            // is part of the peak: four running and one more starting records 5.
            if (countRead) mostRunning = std::max(mostRunning, ++running);
            countRead = true;
        } else if (record.message.find("ownerOfNftId:") != std::string::npos) {
            --running;
        }
    }
    // An exact 5, so the test fails above the limit and also when the pipelines run with less
    // overlap than allowed.
    EXPECT_EQ(mostRunning, 5);
}

TEST_F(TarvixCallsControllerTest, AWalletWithMoreNftsThanTheLimitIsReadUpToTheLimitAndSaysWhatWasLeftOut) {
    // Written after SetUp has already called Init, so the limit has to be read when a refresh
    // runs, not when the controller is initialised.
    engine::Settings::Set(TarvixCallsController::MaxNftsSetting, "3");
    std::vector<std::pair<std::int32_t, std::int64_t>> capped;
    TarvixCallsController::WalletNftCountCapped.Subscribe(
        [&](std::int32_t shown, std::int64_t reported) { capped.emplace_back(shown, reported); });
    for (int id = 301; id <= 305; ++id) AddHostedToken(kWallet, std::to_string(id));

    Connect(kWallet);
    ASSERT_TRUE(RunUntilIdle());

    EXPECT_EQ(counts, std::vector<std::int32_t>{3}) << "as many placeholders as are read";
    // The pair holds the number read and the number the chain reported, 3 and 5; their difference
    // is the 2 named in the log line below.
    EXPECT_EQ(capped, (std::vector<std::pair<std::int32_t, std::int64_t>>{{3, 5}}));
    ASSERT_EQ(refreshes.size(), 1u);
    EXPECT_EQ(IdsOf(refreshes[0]), (std::vector<std::string>{"301", "302", "303"}));
    EXPECT_EQ(log.Count("Starting nftData request with tokenUri:"), 3u) << "no pipeline for what was left out";
    EXPECT_TRUE(log.Contains("Has 5 Amount Of NFTs; only the first 3 are read (tarvix.max_nfts), 2 left out"));
}

TEST_F(TarvixCallsControllerTest, ADisconnectCancelsTheRefreshAtItsNextCancellationPoint) {
    DemoNfts::Seed(chain.Contract(), *host, std::chrono::system_clock::now());

    Connect(DemoNfts::kWalletAddress);
    // Waits until a pipeline has reached its metadata request, so the disconnect lands in the
    // middle of the refresh and not before its first read.
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Starting nftData request with tokenUri:"); }));
    TarvixController::WalletDisconnected.Raise(DemoNfts::kWalletAddress);
    ASSERT_TRUE(RunUntilIdle());

    EXPECT_TRUE(refreshes.empty());
    // A cancelled refresh is no failure for listeners: it raises neither a list nor Error, and
    // shows only as a warning in the log.
    EXPECT_EQ(errors, 0);
    const auto records = log.Records();
    // Gives the index of the first record that contains the text, or the number of records when
    // none does. That is why the warning's position is asserted to be in range before it is used
    // as an index.
    const auto position = [&](const std::string& text) {
        const auto found = std::ranges::find_if(
            records, [&](const auto& record) { return record.message.find(text) != std::string::npos; });
        return found - records.begin();
    };
    EXPECT_GE(log.Count("Cancellation requested"), 2u) << "each running pipeline, then the refresh itself";
    const auto warning = position("OperationCanceledException:");
    ASSERT_LT(warning, static_cast<long>(records.size()));
    EXPECT_EQ(records[static_cast<std::size_t>(warning)].level, engine::LogLevel::Warning);
    EXPECT_LT(warning, position("Cancellation disposed"));

    // The next connection refreshes again.
    Connect(DemoNfts::kWalletAddress);
    ASSERT_TRUE(RunUntilIdle());
    // One list in total, because the cancelled refresh added none; refreshes[0] therefore belongs
    // to the second connection.
    ASSERT_EQ(refreshes.size(), 1u);
    EXPECT_EQ(IdsOf(refreshes[0]), (std::vector<std::string>{"12", "7"}));
}

TEST_F(TarvixCallsControllerTest, ALevelRewardDuringARefreshStartsNoSecondOne) {
    DemoNfts::Seed(chain.Contract(), *host, std::chrono::system_clock::now());
    // The reward event carries two amounts and no wallet. With the address stored here, the lack
    // of a second refresh cannot be put down to a missing address.
    TarvixController::GetWalletData().WalletAddress = DemoNfts::kWalletAddress;

    Connect(DemoNfts::kWalletAddress);
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Has 3 Amount Of NFTs"); }));
    Tarvix::TarvixDataController::RewardsForLevelReceived.Raise("12.25", "2.25");
    ASSERT_TRUE(RunUntilIdle());
    // Eight frames are one second of frame time, which gives a second refresh the chance to begin
    // before the counts are checked.
    loop.RunFrames(8, FrameSeconds);

    EXPECT_EQ(refreshes.size(), 1u);
    EXPECT_EQ(counts.size(), 1u);
    EXPECT_FALSE(TarvixCallsController::TasksInProgress());
}

TEST_F(TarvixCallsControllerTest, AnNftWhoseMetadataOrPictureCannotBeFetchedIsSkippedAlone) {
    AddHostedToken(kWallet, "301");
    // Each row has readable metadata whose picture cannot be loaded: 302 names a picture not
    // published here, 303 a file URL, 304 inline data, and 305 an address that answers with a JSON
    // document. Token 301 is valid and comes first, which shows that the failures after it do not
    // cost the wallet its good NFTs.
    const struct {
        const char* id;
        std::string document;
        const char* warning;
    } skipped[] = {
        {"302", R"({"name":"Missing","image":")" + host->PictureUrl("999") + R"("})", "nft texture"},
        {"303", R"({"name":"Local file","image":"file:///etc/passwd"})", "nft texture"},
        {"304", R"({"name":"Inline","image":"data:image/png;base64,iVBORw0KGgo="})", "nft texture"},
        {"305", R"({"name":"Not a picture","image":")" + host->MetadataUrl("301") + R"("})", "nft texture"},
    };
    for (const auto& nft : skipped) {
        host->PublishDocument(nft.id, nft.document);
        chain.Contract().AddToken(devworld::ChainToken{nft.id, kWallet, host->MetadataUrl(nft.id)});
        chain.Contract().Associate(kWallet, nft.id);
    }
    // Keys in capitals and a number as the attribute value: the keys must match whatever their
    // case, and 5 must arrive as the text "5". The picture is the one of 301, so this token has a
    // texture that loads.
    host->PublishDocument("306", R"({"NAME":"Shouting","IMAGE":")" + host->PictureUrl("301") +
                                     R"(","ATTRIBUTES":[{"TRAIT_TYPE":"Tone","VALUE":5}]})");
    chain.Contract().AddToken(devworld::ChainToken{"306", kWallet, host->MetadataUrl("306")});
    chain.Contract().Associate(kWallet, "306");
    // A token URI that is not http(s) is never opened.
    chain.Contract().AddToken(devworld::ChainToken{"307", kWallet, "file:///etc/hosts"});
    chain.Contract().Associate(kWallet, "307");

    Connect(kWallet);
    ASSERT_TRUE(RunUntilIdle());

    // The count includes tokens that are skipped later. Of the seven from 301 to 307, four fail on
    // their picture and 307 on its token URI, which leaves 301 and 306.
    EXPECT_EQ(counts, std::vector<std::int32_t>{7});
    ASSERT_EQ(refreshes.size(), 1u);
    ASSERT_EQ(IdsOf(refreshes[0]), (std::vector<std::string>{"301", "306"}));
    const NftData& shouting = *refreshes[0][1];
    EXPECT_EQ(shouting.Name, "Shouting");
    ASSERT_EQ(shouting.Attributes.size(), 1u);
    EXPECT_EQ(shouting.Attributes[0].Trait_Type, "Tone");
    EXPECT_EQ(shouting.Attributes[0].Value, "5");
    EXPECT_NE(shouting.NftTexture, nullptr);
    EXPECT_EQ(log.Count("Error while getting the nft texture from:"), 4u);
    EXPECT_TRUE(log.Contains("Error while getting the associated nft id:307, skipping."));
    EXPECT_EQ(errors, 0);
}

TEST_F(TarvixCallsControllerTest, AnEmptyWalletAnnouncesZeroAndAnUnreadableCountIsAnError) {
    Connect(DemoNfts::kEmptyWalletAddress);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(counts, std::vector<std::int32_t>{0});
    // A count of zero raises no list event, not even one with an empty list, so a listener has to
    // take the 0 itself as the end of the refresh.
    EXPECT_TRUE(refreshes.empty());
    EXPECT_TRUE(log.Contains("Wallet:" + std::string(DemoNfts::kEmptyWalletAddress) + " Has 0 Amount Of NFTs"));
    EXPECT_EQ(errors, 0);

    // Six failures in a row hand the last error text over as the count.
    for (int endpoint = 0; endpoint < 6; ++endpoint) chain.InjectFault(endpoint, ChainFault::PlainTextError());
    Connect(DemoNfts::kEmptyWalletAddress);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(log.Contains("EVM Error:"));
    // Still only the 0 of the first connection: a count that cannot be read as a number raises
    // Error and announces nothing.
    EXPECT_EQ(counts.size(), 1u);
    EXPECT_TRUE(refreshes.empty());
}

}  // namespace
}  // namespace wallettest
