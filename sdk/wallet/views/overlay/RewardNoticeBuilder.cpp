/*
 * Creates a single notice object, switched off, with its image, canvas group and amount label, and
 * hands the label, the group and a duration to RewardBehaviour. The duration comes from
 * RewardNoticeSeconds, which checks the setting first.
 */
#include "sdk/wallet/views/overlay/RewardNoticeBuilder.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/Settings.h"
#include "engine/ui/CanvasGroup.h"
#include "sdk/core/TKLogger.h"
#include "sdk/wallet/views/RewardBehaviour.h"
#include "sdk/wallet/views/TarvixOverlayBuilder.h"
#include "sdk/wallet/views/overlay/OverlayArt.h"
#include "sdk/wallet/views/overlay/OverlayLayout.h"
#include "sdk/wallet/views/overlay/OverlayPalette.h"
#include "sdk/wallet/views/overlay/OverlayParts.h"

namespace Tarvix {

namespace {

// The notice's duration, a setting; a value that is not a positive number of seconds is
// reported and the default is used instead.
float RewardNoticeSeconds() {
    const double seconds = engine::Settings::GetDouble(TarvixOverlayBuilder::RewardNoticeSecondsSetting,
                                                       TarvixOverlayBuilder::DefaultRewardNoticeSeconds);
    // Both tests are needed: infinity is greater than zero and every ordering comparison with NaN
    // is false, so the second test alone would let both through. For example, 2.5 is accepted,
    // while 0, -1 and NaN are logged and replaced by the default.
    if (!std::isfinite(seconds) || seconds <= 0.0) {
        TKLogger::LogError(std::string(TarvixOverlayBuilder::RewardNoticeSecondsSetting) +
                           " must be a positive number of seconds; using " +
                           std::to_string(TarvixOverlayBuilder::DefaultRewardNoticeSeconds));
        return TarvixOverlayBuilder::DefaultRewardNoticeSeconds;
    }
    return static_cast<float>(seconds);
}

}  // namespace

RewardBehaviour* RewardNoticeBuilder::Build(engine::Transform* canvas) {
    constexpr engine::Vector2 size = OverlayLayout::NoticeSize;
    engine::GameObject* notice = OverlayParts::RectObject("RewardNotice", canvas, {0.0f, 560.0f}, size);
    notice->SetActive(false);
    OverlayParts::AddImage(notice, OverlayArt::Notice(), engine::Color::White(), false);
    auto* group = notice->AddComponent<engine::CanvasGroup>();
    // With raycasts not blocked, a tap on the notice's area reaches the UI beneath it.
    group->SetBlocksRaycasts(false);
    // The label gets no text here; RewardBehaviour receives it through SetParts below.
    engine::Text* amount = OverlayParts::Label("RewardAmount", notice->GetTransform(), {0.0f, 2.0f}, size, 48.0f,
                                               OverlayPalette::Gold, true, engine::Text::VerticalAlign::Middle);
    auto* reward = notice->AddComponent<RewardBehaviour>();
    reward->SetParts(amount, group, RewardNoticeSeconds());
    return reward;
}

}  // namespace Tarvix
