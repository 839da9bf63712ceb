/*
 * Takes the overlay's single IMovableForBanner through two banner heights and a reset, and follows
 * the anchored position of the area it moves.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/RectTransform.h"
#include "sdk/core/IMovableForBanner.h"
#include "sdk/wallet/views/MoveForBannerBehaviour.h"
#include "sdk/wallet/views/TarvixCollapsedWidget.h"
#include "tests/sdk/views/OverlayFixture.h"

namespace viewstest {
namespace {

using OverlayMoveForBannerTest = OverlayFixture;

TEST_F(OverlayMoveForBannerTest, TheCollapsedWidgetRisesByTheBannersHeightAndComesBackDown) {
    const std::vector<Tarvix::IMovableForBanner*> movables =
        overlay->sdkObject->GetComponentsInChildren<Tarvix::IMovableForBanner>(true);
    // The calls below use only the first entry, so a second movable would go untested.
    ASSERT_EQ(movables.size(), 1u);
    auto* area = overlay->sdkObject->GetComponentsInChildren<Tarvix::MoveForBannerBehaviour>(true)
                     .front()
                     ->GetGameObject()
                     ->GetComponent<engine::RectTransform>();
    ASSERT_NE(area, nullptr);
    ASSERT_FALSE(area->GetGameObject()->GetComponentsInChildren<Tarvix::TarvixCollapsedWidget>(true).empty())
        << "the widget moves with the area";
    // The 12 makes an unwanted change of x visible; at 0 a reset of both coordinates would pass
    // unnoticed.
    area->SetAnchoredPosition({12.0f, 0.0f});

    movables.front()->AdjustPosition(150.0f);
    EXPECT_EQ(area->AnchoredPosition(), (engine::Vector2{12.0f, 150.0f})) << "only the height changes";
    // The height is set from the resting position, not added: after 150 a banner of 90 gives 90,
    // not 240.
    movables.front()->AdjustPosition(90.0f);
    EXPECT_EQ(area->AnchoredPosition(), (engine::Vector2{12.0f, 90.0f})) << "a new banner replaces the last";
    movables.front()->ResetPosition();
    EXPECT_EQ(area->AnchoredPosition(), (engine::Vector2{12.0f, 0.0f}));
}

}  // namespace
}  // namespace viewstest
