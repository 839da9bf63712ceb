#pragma once

#include <cstdint>
#include <string>

#include "engine/core/ComponentOf.h"
#include "engine/core/Event.h"
#include "engine/ui/Text.h"

namespace Tarvix {

// Shows the selected NFT's remaining rewarding window and balance, from its creation on: the
// current selection at once, then each new one. A window under one minute dims the title and the
// value. Main thread.
class SelectedNftUpdater : public engine::ComponentOf<SelectedNftUpdater> {
public:
    // The alpha of the title and the value while the window is closed.
    static constexpr float ClosedWindowAlpha = 100.0f / 255.0f;

    void SetParts(engine::Text* remainingTitleText, engine::Text* remainingWindowText, engine::Text* nftBalanceText);

    void RemapReferences(const engine::CloneMap& copies) override;

protected:
    void Awake() override;

private:
    void Show(std::int32_t remainingRewardWindow, const std::string& balance);

    engine::Text* _remainingTitleText = nullptr;
    engine::Text* _remainingWindowText = nullptr;
    engine::Text* _nftBalanceText = nullptr;
};

}  // namespace Tarvix
