/*
 * Drives the overlay by raising the controllers' events and tapping its buttons, then reads back
 * texts, selection markers and active screens. A tap on a gallery item raises
 * NftImageBehaviour::NftSelected; the fixture stores the NFT in the wallet data and raises
 * TarvixController::NftSelected, which brings the selection back to the items and the selected-NFT
 * screen. Events and wallet data are static and outlive a test, so SetUp clears the selection and
 * TearDown removes the fixture's subscription.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "sdk/core/TarvixController.h"
#include "sdk/wallet/TarvixCallsController.h"
#include "sdk/wallet/TarvixDataController.h"
#include "sdk/wallet/views/CloseNftPanelBehaviour.h"
#include "sdk/wallet/views/NftBalanceBehaviour.h"
#include "sdk/wallet/views/NftImageBehaviour.h"
#include "sdk/wallet/views/NftImagesView.h"
#include "sdk/wallet/views/NftSelectionPanelBehaviour.h"
#include "sdk/wallet/views/ProfilePictureBehaviour.h"
#include "sdk/wallet/views/SelectedNftUpdater.h"
#include "tests/sdk/views/OverlayFixture.h"

namespace viewstest {
namespace {

using Tarvix::NftData;
using Tarvix::NftImageBehaviour;
using Tarvix::TarvixController;
using NftList = std::vector<std::shared_ptr<NftData>>;
using Strings = std::vector<std::string>;

constexpr const char* kAddress = "0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAed";

// Each call makes a new object with a texture of its own, so two NFTs with the same id can still
// be told apart by pointer. The balance is text and is shown exactly as given.
std::shared_ptr<NftData> Nft(const std::string& id, std::int32_t window, const std::string& balance) {
    auto nft = std::make_shared<NftData>();
    nft->NftId = id;
    nft->OwnerAddress = kAddress;
    nft->RemainingRewardWindow = window;
    nft->NftBalance = balance;
    nft->NftTexture = std::make_shared<engine::Texture>(4, 4);
    return nft;
}

// The overlay, initialised, with a wallet connected on Polygon; the test stands in for the SDK's
// controller, which stores each gallery selection and announces it.
class NftGalleryTest : public OverlayFixture {
protected:
    // The base fixture has to run first, as it makes the overlay. The selection handler is in
    // place before the wallet connects, so selections raised from then on are recorded, and the
    // address and chain are set before Connected is called.
    void SetUp() override {
        OverlayFixture::SetUp();
        overlay->viewController->Init();
        gallery = overlay->sdkObject->GetComponentsInChildren<Tarvix::NftImagesView>(true).front();
        // The NFT is stored before it is announced, so a listener that reads the wallet data
        // during the second event already finds the new selection.
        selectionForward = NftImageBehaviour::NftSelected.Subscribe([this](const std::shared_ptr<NftData>& nft) {
            raisedSelections.push_back(nft);
            TarvixController::GetWalletData().SetSelectedNftData(nft);
            TarvixController::NftSelected.Raise(nft);
        });
        TarvixController::ClearSelectedNftData();
        TarvixController::SetConnectedWalletAddress(kAddress);
        TarvixController::SetConnectedChainId(TarvixController::POLYGON_CHAIN_ID);
        TarvixController::Connected(true);
        loop.RunFrames(2, FrameSeconds);
    }

    // The handler captures this; left subscribed, it would be called on a destroyed fixture when a
    // later test raises the event.
    void TearDown() override { NftImageBehaviour::NftSelected.Unsubscribe(selectionForward); }

    // Per item: "loading", or the balance and window texts, with "*" for the selection marker.
    Strings Items() const {
        Strings shown;
        for (const NftImageBehaviour* item : gallery->Items()) {
            const NftImageBehaviour::Parts& parts = item->GetParts();
            // Exactly one of the two parts may be active, so every call of Items also checks that
            // no item shows both or neither.
            EXPECT_NE(parts.loading->ActiveSelf(), parts.loaded->ActiveSelf());
            // A loaded item with balance "3.50" and window 2 reads "3.50 2min", and "3.50 2min*"
            // while selected.
            std::string look = parts.loading->ActiveSelf()
                                   ? "loading"
                                   : parts.nftBalanceText->GetText() + " " + parts.remainingWindowText->GetText();
            shown.push_back(look + (parts.selectionMarker->ActiveSelf() ? "*" : ""));
        }
        return shown;
    }

    static void TapItem(const NftImageBehaviour& item) {
        OverlayParts::Tap(*item.GetGameObject()->GetComponent<engine::Button>());
    }

    // Looked up in SetUp; the overlay's object tree owns it.
    Tarvix::NftImagesView* gallery = nullptr;
    engine::EventHandle selectionForward = 0;
    // What the items themselves raised, in order. Selections that a test raises directly on
    // TarvixController do not appear here.
    NftList raisedSelections;
};

TEST_F(NftGalleryTest, TheCountMakesPlaceholdersTheCompletedListFillsThemAndADisconnectionEmptiesTheGallery) {
    Tarvix::TarvixCallsController::WalletNftCountReceived.Raise(4);
    EXPECT_EQ(Items(), (Strings{"loading", "loading", "loading", "loading"}));

    // Fewer NFTs than the count of 4 announced, so two of the placeholders must disappear and not
    // stay in the loading state.
    const NftList nfts{Nft("1", 2, "3.50"), Nft("2", 1, "0.00")};
    Tarvix::TarvixDataController::AllNftDatasUpdateCompleted.Raise(nfts);
    loop.RunFrames(1, FrameSeconds);
    EXPECT_EQ(Items(), (Strings{"3.50 2min", "0.00 <1min"})) << "skipped tokens make the gallery shorter";
    EXPECT_EQ(overlay->sdkObject->GetComponentsInChildren<NftImageBehaviour>(true).size(), 3u)
        << "the placeholders are gone; only the template is left besides the items";
    const engine::Image* picture = gallery->Items().front()->GetParts().nftImage;
    ASSERT_TRUE(picture->GetSprite().has_value());
    // Compares pointers: the item has to show the NFT's own texture, not an equal-sized one.
    EXPECT_EQ(picture->GetSprite()->texture, nfts.front()->NftTexture);
    EXPECT_TRUE(raisedSelections.empty()) << "nothing was selected before";

    TarvixController::Disconnected();
    loop.RunFrames(2, FrameSeconds);
    EXPECT_TRUE(gallery->Items().empty());
    // The cleared items were disposed before they went, so a late selection reaches none of them.
    TarvixController::NftSelected.Raise(nfts.front());
}

TEST_F(NftGalleryTest, AGalleryCutShortByTheLimitSaysSoUntilTheNextCountOrDisconnection) {
    const engine::Text& notice = *gallery->CapNotice();
    EXPECT_FALSE(notice.GetGameObject()->ActiveSelf());
    // One round for each way the notice goes away. The second round also shows that a hidden
    // notice can come back.
    for (const bool disconnect : {false, true}) {
        // The count goes first because a new count can also take the notice down, as the branch
        // without a disconnection shows.
        Tarvix::TarvixCallsController::WalletNftCountReceived.Raise(200);
        // The total is 2 to the power of 32, one more than 32 unsigned bits can hold; narrowed on
        // its way to the text it would read 0.
        Tarvix::TarvixCallsController::WalletNftCountCapped.Raise(200, 4294967296);
        EXPECT_EQ(gallery->Items().size(), 200u);
        EXPECT_TRUE(notice.GetGameObject()->ActiveSelf());
        EXPECT_EQ(notice.GetText(), "Showing the first 200 of 4294967296 NFTs");
        if (disconnect) {
            TarvixController::Disconnected();
            loop.RunFrames(2, FrameSeconds);
        } else {
            Tarvix::TarvixCallsController::WalletNftCountReceived.Raise(2);
        }
        EXPECT_FALSE(notice.GetGameObject()->ActiveSelf()) << (disconnect ? "disconnected" : "a count within the limit");
    }
}

TEST_F(NftGalleryTest, ASavedSelectionIsTakenUpByTheFreshNftAndTappingMovesTheSelectionButNeverRepeatsIt) {
    OverlayParts::Tap(*overlay->collapsedWidget);
    overlay->viewController->OpenPanel(overlay->viewController->GetScreens().nftsList);
    // Only the id is set, as for a selection restored from storage: it names the second NFT of the
    // list but is a different object.
    TarvixController::GetWalletData().SelectedNftData()->NftId = "2";
    const NftList nfts{Nft("1", 5, "1.00"), Nft("2", 0, "7.25"), Nft("3", 9, "0.00")};
    Tarvix::TarvixDataController::AllNftDatasUpdateCompleted.Raise(nfts);
    // Compared by pointer. The item whose id matches raises its own NFT, so the wallet data ends
    // up with the full object from the list in place of the one that carried just an id.
    ASSERT_EQ(raisedSelections, NftList{nfts[1]}) << "the fresh object replaces the restored one, without a tap";
    EXPECT_EQ(Items(), (Strings{"1.00 5min", "7.25 <0min*", "0.00 9min"}));

    TapItem(*gallery->Items()[1]);
    // A tap on the marked item must stop there; otherwise the same selection would be stored and
    // announced again.
    EXPECT_EQ(raisedSelections.size(), 1u) << "the selected item raises nothing";

    // The marker moves by the round trip: the item raises its NFT, the fixture announces it, and
    // each item compares it with its own.
    TapItem(*gallery->Items()[2]);
    EXPECT_EQ(raisedSelections.back(), nfts[2]);
    EXPECT_EQ(Items(), (Strings{"1.00 5min", "7.25 <0min", "0.00 9min*"}));

    // This has the id and values of the first NFT but is a new object, so no item matches it, and
    // the third item still has to drop its marker.
    TarvixController::NftSelected.Raise(Nft("1", 5, "1.00"));
    EXPECT_EQ(Items(), (Strings{"1.00 5min", "7.25 <0min", "0.00 9min"})) << "the marker follows the object, not the id";
}

// Needs no overlay, as the label comes from a static function. The sign starts between 2 and 1,
// and zero and negative values keep their number behind it.
TEST(NftImageBehaviourTest, TheWindowLabelCarriesALessThanSignFromOneMinuteDown) {
    EXPECT_EQ(NftImageBehaviour::RemainingWindowLabel(120), "120min");
    EXPECT_EQ(NftImageBehaviour::RemainingWindowLabel(2), "2min");
    EXPECT_EQ(NftImageBehaviour::RemainingWindowLabel(1), "<1min");
    EXPECT_EQ(NftImageBehaviour::RemainingWindowLabel(0), "<0min");
    EXPECT_EQ(NftImageBehaviour::RemainingWindowLabel(-3), "<-3min");
}

TEST_F(NftGalleryTest, TheNftListOpensFromTheChooseButtonStaysOpenForACountAndItsBackButtonChoosesTheScreenAgain) {
    OverlayParts::Tap(*overlay->collapsedWidget);
    // SetUp cleared the selection, which is why the widget opens this screen.
    ASSERT_EQ(overlay->ActiveScreens(), Strings{"ConnectedNoNftSelected"});
    engine::Button& choose = OverlayParts::ButtonOf<Tarvix::NftSelectionPanelBehaviour>(*overlay->sdkObject);
    // The button follows the latest count in both directions: 0 disables it and the 2 that comes
    // next enables it again.
    Tarvix::TarvixCallsController::WalletNftCountReceived.Raise(0);
    EXPECT_FALSE(choose.IsInteractable()) << "a wallet without NFTs has nothing to choose";
    Tarvix::TarvixCallsController::WalletNftCountReceived.Raise(2);
    ASSERT_TRUE(choose.IsInteractable());

    OverlayParts::Tap(choose);
    EXPECT_EQ(overlay->ActiveScreens(), Strings{"NftsList"});
    // A count and a connection both arrive while the list is open, and neither may take the user
    // away from it, even though an NFT id is set in between.
    Tarvix::TarvixCallsController::WalletNftCountReceived.Raise(2);
    TarvixController::GetWalletData().SelectedNftData()->NftId = "2";
    TarvixController::WalletConnectedToPolygon.Raise(kAddress);
    EXPECT_EQ(overlay->ActiveScreens(), Strings{"NftsList"}) << "an open list stays open";

    // The back button decides from the wallet data at the moment of the tap. The id "2" was set
    // while the list was open, so it leads to the selected-NFT screen and not back to the one the
    // list was opened from.
    OverlayParts::Tap(OverlayParts::ButtonOf<Tarvix::CloseNftPanelBehaviour>(*overlay->sdkObject));
    EXPECT_EQ(overlay->ActiveScreens(), Strings{"ConnectedNftSelected"});
}

// The selected-NFT screen's views, found on the screen the overlay builds.
struct SelectedScreenViews {
    // Title and window are found by object name, the balance by the component beside its text. If
    // one is not found its pointer stays null, which the test has to check before use. The picture
    // is taken with front(), so the screen must contain at least one ProfilePictureBehaviour.
    explicit SelectedScreenViews(const engine::GameObject& screen) {
        const engine::Text* balanceText = nullptr;
        for (const engine::Text* text : screen.GetComponentsInChildren<engine::Text>(true)) {
            if (text->GetGameObject()->Name() == "RemainingTitle") {
                title = text;
            } else if (text->GetGameObject()->Name() == "RemainingWindow") {
                window = text;
            } else if (text->GetGameObject()->GetComponent<Tarvix::NftBalanceBehaviour>() != nullptr) {
                balanceText = text;
            }
        }
        balance = balanceText;
        picture = screen.GetComponentsInChildren<Tarvix::ProfilePictureBehaviour>(true)
                      .front()
                      ->GetGameObject()
                      ->GetComponent<engine::Image>();
    }

    // Borrowed from the screen and valid only as long as its objects exist.
    const engine::Text* title = nullptr;
    const engine::Text* window = nullptr;
    const engine::Text* balance = nullptr;
    const engine::Image* picture = nullptr;
};

TEST_F(NftGalleryTest, TheSelectedNftScreenShowsWindowBalanceAndPictureDimsAClosedWindowAndFollowsRewards) {
    const std::shared_ptr<NftData> open = Nft("1", 1, "3.50");
    // The test does both steps of the fixture's handler itself, since no item is tapped here: it
    // stores the NFT, then announces it.
    TarvixController::GetWalletData().SetSelectedNftData(open);
    TarvixController::NftSelected.Raise(open);
    // The screen's views read the selection when they first come to life.
    OverlayParts::Tap(*overlay->collapsedWidget);
    loop.RunFrames(1, FrameSeconds);
    ASSERT_EQ(overlay->ActiveScreens(), Strings{"ConnectedNftSelected"});
    const SelectedScreenViews views(*overlay->viewController->GetScreens().connectedNftSelected);
    ASSERT_NE(views.title, nullptr);
    ASSERT_NE(views.window, nullptr);
    ASSERT_NE(views.balance, nullptr);
    // This screen writes the number with a space and without a less-than sign, where a gallery
    // item shows "<1min" for the same window.
    EXPECT_EQ(views.window->GetText(), "1 min");
    EXPECT_EQ(views.balance->GetText(), "3.50");
    // A window of 1 still counts as open, so the title keeps full opacity; the dimming below comes
    // with 0.
    EXPECT_FLOAT_EQ(views.title->GetColor().a, 1.0f);
    ASSERT_TRUE(views.picture->GetSprite().has_value());
    EXPECT_EQ(views.picture->GetSprite()->texture, open->NftTexture);

    const std::shared_ptr<NftData> closed = Nft("2", 0, "8.00");
    // Raised without being stored: the wallet data still holds the first NFT, so the texts must
    // come from the event's argument.
    TarvixController::NftSelected.Raise(closed);
    EXPECT_EQ(views.window->GetText(), "0 min");
    EXPECT_FLOAT_EQ(views.title->GetColor().a, Tarvix::SelectedNftUpdater::ClosedWindowAlpha);
    EXPECT_FLOAT_EQ(views.window->GetColor().a, Tarvix::SelectedNftUpdater::ClosedWindowAlpha);
    EXPECT_EQ(views.title->GetColor().r, views.window->GetColor().r) << "the value takes the title's colour";

    // The first argument is the new balance; the second, 4.25, must not end up in this text.
    Tarvix::TarvixDataController::RewardsForLevelReceived.Raise("12.25", "4.25");
    EXPECT_EQ(views.balance->GetText(), "12.25");

    // A disconnection treats the views differently: the balance text is left alone, while the
    // picture keeps a sprite but gives up the NFT's texture.
    TarvixController::Disconnected();
    loop.RunFrames(2, FrameSeconds);
    EXPECT_EQ(views.balance->GetText(), "12.25") << "the last balance stays";
    ASSERT_TRUE(views.picture->GetSprite().has_value());
    EXPECT_NE(views.picture->GetSprite()->texture, closed->NftTexture) << "the default picture is back";
}

}  // namespace
}  // namespace viewstest
