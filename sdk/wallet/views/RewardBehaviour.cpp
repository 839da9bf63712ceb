/*
 * Drives one reward notice: Update advances a fraction of the duration each frame, turns it into
 * the canvas group's alpha and destroys the object once that reaches zero.
 */
#include "sdk/wallet/views/RewardBehaviour.h"

#include <algorithm>

#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Tarvix {

void RewardBehaviour::SetParts(engine::Text* rewardAmountText, engine::CanvasGroup* canvasGroup, float durationSeconds) {
    _rewardAmountText = rewardAmountText;
    _canvasGroup = canvasGroup;
    _duration = durationSeconds;
}

void RewardBehaviour::Init(const std::string& earned) {
    if (_rewardAmountText != nullptr) {
        _rewardAmountText->SetText("+" + earned + " tokens earned!");
    }
}

void RewardBehaviour::Update() {
    // A notice without a duration has nothing to show.
    _time = _duration > 0.0f ? _time + engine::Time::UnscaledDeltaTime() / _duration : 1.0f;
    // The clamp makes an overshooting frame land on alpha 0. At 2.5 seconds, a 0.25-second frame
    // adds 0.1, so the first such frame gives alpha 0.9.
    const float alpha = 1.0f - std::clamp(_time, 0.0f, 1.0f);
    if (_canvasGroup != nullptr) {
        _canvasGroup->SetAlpha(alpha);
    }
    if (alpha <= 0.0f) {
        engine::Object::Destroy(GetGameObject());
    }
}

void RewardBehaviour::RemapReferences(const engine::CloneMap& copies) {
    _rewardAmountText = copies.Remap(_rewardAmountText);
    _canvasGroup = copies.Remap(_canvasGroup);
}

}  // namespace Tarvix
