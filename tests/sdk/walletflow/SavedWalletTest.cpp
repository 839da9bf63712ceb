/*
 * Tests what outlives a run of the app: a saved wallet address, the saved NFT with its owner, and
 * how both come back at startup. Values are saved through the data controller before the app
 * starts, then the restored wallet is checked through the raised events and the wallet data.
 * Further tests tap connect on such a restored wallet, and pick an NFT to see that it is stored.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "sdk/core/IController.h"
#include "sdk/core/TypeRegistry.h"
#include "sdk/wallet/TarvixDataController.h"
#include "tests/sdk/walletflow/WalletFlowFixture.h"

namespace walletflowtest {
namespace {

using Tarvix::TarvixController;
using Tarvix::TarvixDataController;

constexpr const char* kSavedAddress = "0x00000000000000000000000000000000000000cc";
constexpr const char* kSavedOwner = "0x00000000000000000000000000000000000000dd";

// Joins the SDK after every other controller and records the connected events it hears.
std::vector<std::string>& HeardByLastController() {
    // Kept outside the controller because the registry is given only the type, which leaves the
    // test no object to ask.
    static std::vector<std::string> heard;
    return heard;
}

class LastController : public Tarvix::IController {
public:
    bool IsInitialized() const override { return _initialized; }
    void Init() override {
        // Reads the chain id inside the handler, so the recorded text shows that the wallet data
        // was already filled in when the event was raised.
        TarvixController::WalletConnectedToPolygon.Subscribe([](const std::string& address) {
            HeardByLastController().push_back(address + " on " +
                                              std::to_string(TarvixController::GetWalletData().ConnectedChainId));
        });
        _initialized = true;
    }
    void Dispose() override {}

private:
    bool _initialized = false;
};

struct SavedCase {
    std::string name;
    // Also decides whether an owner address is saved, since the test stores the two together.
    std::string savedNftId;  // empty: none saved
};

// GoogleTest finds this by the argument's type, so it has to stay in the same namespace as
// SavedCase.
void PrintTo(const SavedCase& savedCase, std::ostream* out) { *out << savedCase.name; }

class SavedWalletTest : public WalletFlowFixture, public ::testing::WithParamInterface<SavedCase> {};

TEST_P(SavedWalletTest, ASavedWalletConnectsOnPolygonOnceEveryControllerListens) {
    const SavedCase& savedCase = GetParam();
    // Saving has to come before StartApp, because the saved wallet is restored during startup.
    ASSERT_TRUE(TarvixDataController::SaveWalletAddress(kSavedAddress));
    if (!savedCase.savedNftId.empty()) {
        ASSERT_TRUE(TarvixDataController::SaveNftId(savedCase.savedNftId));
        ASSERT_TRUE(TarvixDataController::SaveOwnerAddress(kSavedOwner));
    }
    StartApp();
    // Registered after StartApp, this controller hears the event only if the SDK holds it back
    // until the controller has subscribed in Init.
    Tarvix::TypeRegistry<Tarvix::IController>::Register<LastController>();
    ASSERT_TRUE(RunUntilRaised(std::string("polygon ") + kSavedAddress));

    // Comparing the whole list also catches an event raised twice.
    EXPECT_EQ(HeardByLastController(), std::vector<std::string>{std::string(kSavedAddress) + " on 137"});
    EXPECT_TRUE(TarvixController::IsConnected());
    EXPECT_EQ(linksOpened, 0) << "no wallet app is asked";
    // The selection is an object even when no NFT was saved; its id and owner are then empty, so
    // one set of checks serves both cases.
    const auto& selected = *TarvixController::GetWalletData().SelectedNftData();
    EXPECT_EQ(selected.NftId, savedCase.savedNftId);
    EXPECT_EQ(selected.OwnerAddress, savedCase.savedNftId.empty() ? "" : kSavedOwner);
    // With no saved id the searched text is just the prefix, so a line reporting any id at all
    // would fail the check.
    EXPECT_EQ(log.Contains("[TarvixSDK]|[WalletData] Saved Nft Id:" + savedCase.savedNftId),
              !savedCase.savedNftId.empty());
}

INSTANTIATE_TEST_SUITE_P(Selections, SavedWalletTest,
                         ::testing::Values(SavedCase{"WithSelectedNft", "7"}, SavedCase{"WithoutSelectedNft", ""}),
                         [](const auto& info) { return info.param.name; });

using SavedWalletConnectTest = WalletFlowFixture;

// Follows one client through a tap that only disconnects, then a pause and resume that replace it,
// using the client id to tell old from new.
TEST_F(SavedWalletConnectTest, ConnectFromSavedDataOnlyForgetsItAndTheNextClientOpensTheLink) {
    ASSERT_TRUE(TarvixDataController::SaveWalletAddress(kSavedAddress));
    UseWallet();
    StartSdk();
    ASSERT_TRUE(RunUntilRaised(std::string("polygon ") + kSavedAddress));
    // Noted before the tap, as it is compared twice: it must be equal after the disconnect and
    // different after the resume.
    const std::string clientId = LiveClient()->Session()->ClientId();

    Root().OpenDeepLink();
    ASSERT_TRUE(RunUntilRaised(std::string("disconnected ") + kSavedAddress));
    EXPECT_FALSE(TarvixController::IsConnected());
    EXPECT_EQ(linksOpened, 0);
    EXPECT_EQ(LiveClient()->Session()->ClientId(), clientId) << "the client is left alone";

    // Back in the foreground while disconnected: a fresh client, which opens the link itself.
    Pause();
    Resume();
    // The address is now the fixture's Account and no longer the saved one, which shows that the
    // connection came from the wallet app.
    ASSERT_TRUE(RunUntilRaised(std::string("polygon ") + Account));
    EXPECT_EQ(linksOpened, 1);
    EXPECT_NE(LiveClient()->Session()->ClientId(), clientId);
    EXPECT_EQ(CountRaised("socket disconnected"), 1);
}

using NftSelectionTest = WalletFlowFixture;

// Checks the three places a pick must reach: the event, the wallet data and the values the data
// controller keeps.
TEST_F(NftSelectionTest, APickedNftBecomesTheSelectionIsRaisedAndIsKeptForTheNextRun) {
    StartSdk();
    std::vector<std::shared_ptr<Tarvix::NftData>> selected;
    TarvixController::NftSelected.Subscribe(
        [&](const std::shared_ptr<Tarvix::NftData>& nftData) { selected.push_back(nftData); });
    auto picked = std::make_shared<Tarvix::NftData>();
    picked->NftId = "12";
    picked->OwnerAddress = kSavedOwner;

    Root().OnNftSelected(picked);
    // No frame runs between the pick and this check, so the event must be raised within the call
    // itself. Comparing pointers rules out a copy.
    EXPECT_EQ(selected, std::vector<std::shared_ptr<Tarvix::NftData>>{picked}) << "raised at once, with the same object";
    EXPECT_EQ(TarvixController::GetWalletData().SelectedNftData(), picked);
    EXPECT_EQ(TarvixDataController::GetSelectedNftId(), "12");
    EXPECT_EQ(TarvixDataController::GetOwnerAddress(), kSavedOwner);
}

}  // namespace
}  // namespace walletflowtest
