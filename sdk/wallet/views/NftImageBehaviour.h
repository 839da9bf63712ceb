#pragma once

#include <memory>

#include "engine/core/ComponentOf.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Subscriptions.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ListenerList.h"
#include "engine/ui/Text.h"
#include "sdk/core/NftData.h"

namespace Tarvix {

// One item of the NFT gallery; its object carries the item's button. An item starts as a loading
// placeholder and shows picture, balance and remaining rewarding window once filled. Tapping a
// filled item that is not the selected one raises NftSelected; every item marks itself when the
// SDK's selection is its own NFT object. Main thread.
class NftImageBehaviour : public engine::ComponentOf<NftImageBehaviour> {
public:
    static engine::Event<const std::shared_ptr<NftData>&> NftSelected;

    struct Parts {
        engine::Image* nftImage = nullptr;
        engine::GameObject* selectionMarker = nullptr;
        engine::GameObject* loaded = nullptr;
        engine::GameObject* loading = nullptr;
        engine::Text* remainingWindowText = nullptr;
        engine::Text* nftBalanceText = nullptr;
    };

    // The parts of the item, set when the template is built.
    void SetParts(const Parts& parts) { _parts = parts; }
    const Parts& GetParts() const { return _parts; }

    // Shows the loading look and starts listening to the selection and the disconnection.
    void Init();
    void FillNftDetails(const std::shared_ptr<NftData>& nft);
    // Stops listening; the item may be shown again after another Init.
    void Dispose();

    const std::shared_ptr<NftData>& ShownNft() const { return _nftData; }
    bool IsSelected() const { return _selected; }
    bool IsFilled() const { return _initialized; }

    // "{window}min", with a "<" in front when the window is one minute or less.
    static std::string RemainingWindowLabel(std::int32_t remainingRewardWindow);

    void RemapReferences(const engine::CloneMap& copies) override;

protected:
    void OnDestroy() override { Dispose(); }

private:
    void OnSelectClicked();
    void OnNftSelected(const std::shared_ptr<NftData>& nft);
    void OnWalletDisconnected();

    Parts _parts;
    engine::WeakRef<engine::Button> _selectButton;
    std::shared_ptr<NftData> _nftData;
    bool _selected = false;
    bool _initialized = false;
    // Kept apart from the component's own subscriptions because Dispose ends them early.
    engine::Subscriptions _selectionSubscriptions;
};

}  // namespace Tarvix
