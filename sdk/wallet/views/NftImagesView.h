#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/ComponentOf.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Subscriptions.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/ui/Text.h"
#include "sdk/core/NftData.h"

namespace Tarvix {

class NftImageBehaviour;

// The NFT gallery: as many loading placeholders as the wallet's NFT count announces, rebuilt from
// the final list once every NFT's balance and window are known, emptied when the wallet
// disconnects. When the chain reported more NFTs than a refresh reads, a notice says how many are
// shown of how many. Items are copies of an inactive template, laid out row by row in the scrolling
// container, which grows to hold them. Main thread.
class NftImagesView : public engine::ComponentOf<NftImagesView> {
public:
    // The container's top edge is the first row's; each item takes one cell.
    void SetParts(NftImageBehaviour* itemTemplate, engine::RectTransform* itemParent, engine::Vector2 cellSize,
                  int columns);
    // The text that tells the player NFTs were left out; hidden while none were.
    void SetCapNotice(engine::Text* capNotice) { _capNotice = capNotice; }
    const engine::Text* CapNotice() const { return _capNotice; }

    void Init();
    void Dispose();

    void ClearAllNftBehaviours();
    void CreateEmptyNftBehaviours(std::int32_t count);
    void CreateNftImages(const std::vector<std::shared_ptr<NftData>>& nfts);

    // The live items, in display order.
    const std::vector<NftImageBehaviour*>& Items() const { return _nftImageBehaviours; }

    void RemapReferences(const engine::CloneMap& copies) override;

protected:
    void OnDestroy() override;

private:
    void LayOutItems();
    void ShowCapNotice(std::int32_t shown, std::int64_t reported);
    void HideCapNotice();

    NftImageBehaviour* _nftImageBehaviour = nullptr;
    engine::RectTransform* _nftImageBehaviourParent = nullptr;
    engine::Text* _capNotice = nullptr;
    engine::Vector2 _cellSize;
    int _columns = 1;
    std::vector<NftImageBehaviour*> _nftImageBehaviours;
    // The handlers attached by Init.
    engine::Subscriptions _initSubscriptions;
};

}  // namespace Tarvix
