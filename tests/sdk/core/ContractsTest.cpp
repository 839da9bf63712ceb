/*
 * Pins down promises other code builds on: when deferred init actions run, which wallet changes
 * raise notifications, and how wallet data is saved. The controller's events and wallet data are
 * static, so the tests work on shared state, and those that may touch saved data first point the
 * data directory at a temporary folder.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Preferences.h"
#include "sdk/core/TarvixController.h"
#include "sdk/wallet/TarvixDataController.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

using Tarvix::TarvixController;
using Tarvix::TarvixDataController;

TEST(SubscribeToInitTest, ActionsWaitForTheSdkInOrderAndRunAtOnceAfterwards) {
    TempFolder data;
    // Set before the controller is created, so anything it reads or writes under the data
    // directory stays in the temporary folder.
    engine::Application::SetDataDirectory(data.Path());
    std::vector<std::string> ran;
    TarvixController::SubscribeToInit([&] { ran.push_back("first"); });
    TarvixController::SubscribeToInit([&] { ran.push_back("second"); });
    EXPECT_TRUE(ran.empty());

    auto* root = engine::GameObject::Create("Tarvix")->AddComponent<TarvixController>();
    // Init runs the waiting actions before it returns, in the order they were subscribed; no frame
    // has to pass.
    root->Init();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));

    TarvixController::SubscribeToInit([&] { ran.push_back("late"); });
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "late"})) << "runs inside the call";

    // Raising the event by hand would run leftover actions again. The size stays 3, so neither the
    // deferred ones nor the late one remained subscribed.
    TarvixController::Initialized.Raise();
    EXPECT_EQ(ran.size(), 3u) << "deferred actions run once";
}

TEST(WalletDataTest, ReplacingTheSelectionNotifiesNftIdThenOwnerAddressAndTheAddressNothing) {
    auto& walletData = TarvixController::GetWalletData();
    std::vector<std::string> changed;
    walletData.PropertyChanged.Subscribe([&](Tarvix::WalletData& sender, std::string_view name) {
        EXPECT_EQ(&sender, &walletData);
        changed.emplace_back(name);
    });

    auto nft = std::make_shared<Tarvix::NftData>();
    // Filled in before it is selected, so the two expected notifications come from the replacement
    // itself and not from these assignments.
    nft->NftId = "42";
    nft->OwnerAddress = "0xowner";
    walletData.SetSelectedNftData(nft);
    // A plain field, so assigning it raises no notification and the list below still has two
    // entries.
    walletData.WalletAddress = "0xwallet";
    EXPECT_EQ(changed, (std::vector<std::string>{"NftId", "OwnerAddress"}));
    EXPECT_EQ(walletData.SelectedNftData(), nft) << "the selection is shared, not copied";

    TarvixController::ClearSelectedNftData();
    // Clearing counts as a replacement and notifies both names again: 2 + 2 = 4. It puts a fresh,
    // empty object in place and does not blank the old one.
    EXPECT_EQ(changed.size(), 4u);
    EXPECT_NE(walletData.SelectedNftData(), nft);
    EXPECT_EQ(walletData.SelectedNftData()->NftId, "");
    EXPECT_EQ(walletData.SelectedNftData()->OwnerAddress, "");
    EXPECT_EQ(nft->NftId, "42") << "the old selection is left as it was";
}

TEST(WalletPreferencesTest, AccessorsReadEmptyUntilSavedAndKeepTheirOwnKeys) {
    TempFolder data;
    engine::Application::SetDataDirectory(data.Path());
    EXPECT_FALSE(TarvixDataController::HasWalletAddress());
    EXPECT_EQ(TarvixDataController::GetWalletAddress(), "");
    EXPECT_EQ(TarvixDataController::GetSelectedNftId(), "");

    ASSERT_TRUE(TarvixDataController::SaveWalletAddress("0xwallet"));
    ASSERT_TRUE(TarvixDataController::SaveNftId("7"));
    EXPECT_FALSE(TarvixDataController::HasOwnerAddress());
    // Saving an empty string separates "saved as empty" from "not saved": the getter returns "" in
    // both cases, and just the Has call tells them apart.
    ASSERT_TRUE(TarvixDataController::SaveOwnerAddress(""));

    EXPECT_TRUE(TarvixDataController::HasOwnerAddress()) << "an empty address is still a saved one";
    // Reads past the accessors to fix the stored key names. Renaming a key would leave values
    // saved under the old name unread.
    EXPECT_EQ(engine::Preferences::GetString("key-tarvix-wallet-address"), "0xwallet");
    EXPECT_EQ(engine::Preferences::GetString("key-tarvix-selected-nft-id"), "7");
    EXPECT_EQ(TarvixDataController::GetOwnerAddress(), "");
}

}  // namespace
