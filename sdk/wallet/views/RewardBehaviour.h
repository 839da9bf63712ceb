#pragma once

#include <string>

#include "engine/core/ComponentOf.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace Tarvix {

// The "tokens earned" notice. The overlay keeps an inactive template and shows a copy for each
// level reward; the copy fades out over its duration, in real seconds so that the game's time
// scale does not stretch it, and then destroys its own object. Main thread.
class RewardBehaviour : public engine::ComponentOf<RewardBehaviour> {
public:
    // Parts of the notice, set when the template is built.
    void SetParts(engine::Text* rewardAmountText, engine::CanvasGroup* canvasGroup, float durationSeconds);
    // Writes the earned amount, as the platform formatted it, into the notice.
    void Init(const std::string& earned);

    const engine::Text* RewardAmountText() const { return _rewardAmountText; }
    float DurationSeconds() const { return _duration; }

    void RemapReferences(const engine::CloneMap& copies) override;

protected:
    void Update() override;

private:
    engine::Text* _rewardAmountText = nullptr;
    engine::CanvasGroup* _canvasGroup = nullptr;
    float _duration = 0.0f;
    // The fraction of the duration gone since the notice was made.
    float _time = 0.0f;
};

}  // namespace Tarvix
