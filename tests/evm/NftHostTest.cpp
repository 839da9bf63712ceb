/*
 * Starts the development NFT host, and in the last test the chain server too, and checks over real
 * HTTP what a client gets from them. Each test fills a fresh host, asks it for its URLs and
 * fetches them, so URL building and serving are checked together. The last test walks the whole
 * path from wallet to token ids, from token id to metadata URL, and from metadata to picture.
 */
#include "devworld/chain/ChainServer.h"
#include "devworld/chain/DemoNfts.h"
#include "devworld/nfthost/NftHost.h"
#include "engine/render/ImageDecoder.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/evm/EvmTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace services::test {
namespace {

using namespace std::chrono_literals;
using devworld::DemoNfts;
using devworld::HostedNft;
using devworld::NftHost;

// A fatal failure inside AwaitDone leaves only that function, so after its ten seconds this may
// return a request that is still not done.
engine::WebRequest Fetched(const std::string& url) {
    engine::WebRequest request = engine::WebRequest::Get(url);
    AwaitDone(request);
    return request;
}

// EXPECT is used because fatal assertions need a function returning void. A failed decode is
// therefore recorded and the pointer still returned, so callers check it before use.
std::shared_ptr<engine::Texture> FetchedPicture(const std::string& url) {
    const engine::WebRequest request = Fetched(url);
    EXPECT_FALSE(request.IsError()) << request.Error();
    std::string error;
    auto picture = engine::DecodeImage(request.Bytes(), error);
    EXPECT_TRUE(picture) << error;
    return picture;
}

class NftHostTest : public ::testing::Test {
protected:
    void SetUp() override { host.Start(); }

    // Declared before the host, which takes its path. Members are destroyed in reverse order, so
    // the folder outlives the host.
    TempFolder folder;
    NftHost host{{folder.Path()}};
};

TEST_F(NftHostTest, ServesMetadataAndABadgePictureInTheNftsColour) {
    HostedNft red{"12", "Founder's Wings", "First in the tower.", {{"Rarity", "Legendary"}, {"Terminal", "A"}},
                  engine::Color::FromBytes(220, 40, 40)};
    HostedNft blue = red;
    blue.tokenId = "7";
    blue.badge = engine::Color::FromBytes(40, 40, 220);
    host.Publish(red);
    host.Publish(blue);

    const engine::WebRequest document = Fetched(host.MetadataUrl("12"));
    ASSERT_FALSE(document.IsError()) << document.Error();
    const auto metadata = nlohmann::json::parse(document.Text());
    EXPECT_EQ(metadata["name"], "Founder's Wings");
    EXPECT_EQ(metadata["description"], "First in the tower.");
    EXPECT_EQ(metadata["image"], host.PictureUrl("12"));
    // Both sides are parsed JSON, so spacing and member order do not matter, but the order of the
    // attributes does.
    EXPECT_EQ(metadata["attributes"], nlohmann::json::parse(R"([{"trait_type":"Rarity","value":"Legendary"},
                                                                 {"trait_type":"Terminal","value":"A"}])"));

    const auto redPicture = FetchedPicture(metadata["image"].get<std::string>());
    const auto bluePicture = FetchedPicture(host.PictureUrl("7"));
    ASSERT_TRUE(redPicture && bluePicture);
    EXPECT_EQ(redPicture->Width(), 128);
    EXPECT_EQ(redPicture->Height(), 128);
    EXPECT_EQ(redPicture->GetPixel(0, 0).a, 0);  // the badge has round corners
    // Half way down and 14 pixels in from the left. Only the red and blue channels are compared
    // with each other, so the exact shade is left open.
    const engine::Rgba8 redEdge = redPicture->GetPixel(14, 64);
    const engine::Rgba8 blueEdge = bluePicture->GetPixel(14, 64);
    EXPECT_GT(redEdge.r, redEdge.b);
    EXPECT_GT(blueEdge.b, blueEdge.r);
}

TEST_F(NftHostTest, ServesDocumentsAsGivenAndNothingItWasNotGiven) {
    const std::string upperCase = R"({"NAME":"Shouting","IMAGE":"file:///etc/passwd"})";
    host.PublishDocument("5", upperCase);
    EXPECT_EQ(Fetched(host.MetadataUrl("5")).Text(), upperCase);
    // Token 5 has a document but no picture, and token 6 has neither. The last URL has a path with
    // two dots in it.
    for (const std::string& url : {host.PictureUrl("5"), host.MetadataUrl("6"), host.PictureUrl("6"),
                                   "http://127.0.0.1:" + std::to_string(host.Port()) + "/nft/../nft-5.png"}) {
        SCOPED_TRACE(url);
        EXPECT_EQ(Fetched(url).ResponseCode(), 404);
    }
    HostedNft traversal;
    traversal.tokenId = "1/../2";
    EXPECT_THROW(host.Publish(traversal), std::invalid_argument);
    EXPECT_THROW(host.PublishDocument("", "{}"), std::invalid_argument);
}

TEST_F(NftHostTest, DemoTokensResolveFromTheChainToPicturesWithOneStillLocked) {
    devworld::ChainServer chain;
    // One instant serves both the seeding and the check below, so a slow run cannot unlock the
    // locked token.
    const auto now = std::chrono::system_clock::now();
    DemoNfts::Seed(chain.Contract(), host, now);
    chain.Start();
    const EvmClient client(ShippedAbi(), chain.ContractAddress(), 2s);
    const std::string rpc = chain.EndpointUrls().front();

    EXPECT_EQ(CallOnce(client, "getAssociationCount", {DemoNfts::kEmptyWalletAddress}, rpc), "0");
    const std::vector<std::string> ids = DemoNfts::TokenIds();
    ASSERT_EQ(CallOnce(client, "getAssociationCount", {DemoNfts::kWalletAddress}, rpc), std::to_string(ids.size()));
    const long long lockSeconds = std::stoll(CallOnce(client, "gameplayLock", {}, rpc));
    const long long nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    for (std::size_t index = 0; index < ids.size(); ++index) {
        const std::string id =
            CallOnce(client, "getAssociationByAddressIndex", {DemoNfts::kWalletAddress, std::to_string(index)}, rpc);
        EXPECT_EQ(id, ids[index]);
        SCOPED_TRACE(id);
        EXPECT_EQ(CallOnce(client, "ownerOf", {id}, rpc), DemoNfts::kWalletAddress);

        const auto items = nlohmann::json::parse(CallOnce(client, "items", {id}, rpc));
        // The lock is in seconds and dob in milliseconds, hence the factor 1000: a lock of 60
        // needs a dob at least 60,000 ms before now. The locked token must fail this and the
        // others must pass.
        const bool usable = nowMs - lockSeconds * 1000 >= std::stoll(items["dob"].get<std::string>());
        EXPECT_EQ(usable, id != DemoNfts::LockedTokenId());

        const engine::WebRequest document = Fetched(CallOnce(client, "tokenURI", {id}, rpc));
        ASSERT_FALSE(document.IsError()) << document.Error();
        EXPECT_TRUE(FetchedPicture(nlohmann::json::parse(document.Text())["image"].get<std::string>()));
    }
}

}  // namespace
}  // namespace services::test
