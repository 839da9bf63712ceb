/*
 * Builds and lays out the gallery's items as wallet events arrive. A received count replaces the
 * items with that many placeholders, and the completed NFT list replaces them again with filled
 * ones. Each rebuild clears the old items, copies the template and lays out the grid from the
 * shared item list. SetParts has to supply the template before a count arrives, or no items are
 * made.
 */
#include "sdk/wallet/views/NftImagesView.h"

#include <algorithm>
#include <string>

#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "sdk/core/TKLogger.h"
#include "sdk/core/TarvixController.h"
#include "sdk/wallet/TarvixCallsController.h"
#include "sdk/wallet/TarvixDataController.h"
#include "sdk/wallet/views/NftImageBehaviour.h"

namespace Tarvix {

void NftImagesView::SetParts(NftImageBehaviour* itemTemplate, engine::RectTransform* itemParent,
                             engine::Vector2 cellSize, int columns) {
    _nftImageBehaviour = itemTemplate;
    _nftImageBehaviourParent = itemParent;
    _cellSize = cellSize;
    // At least one column, because LayOutItems divides by this number.
    _columns = std::max(columns, 1);
}

void NftImagesView::Init() {
    // Repeated calls do nothing until Dispose has emptied the subscriptions.
    if (!_initSubscriptions.Empty()) {
        return;
    }
    _initSubscriptions.Subscribe(TarvixCallsController::WalletNftCountReceived, [this](std::int32_t count) {
        // Each new count hides the notice, so a cap has to be reported after the count for its
        // notice to stay visible.
        HideCapNotice();
        ClearAllNftBehaviours();
        CreateEmptyNftBehaviours(count);
    });
    _initSubscriptions.Subscribe(TarvixCallsController::WalletNftCountCapped,
                                 [this](std::int32_t shown, std::int64_t reported) { ShowCapNotice(shown, reported); });
    _initSubscriptions.Subscribe(TarvixDataController::AllNftDatasUpdateCompleted,
                                 [this](const std::vector<std::shared_ptr<NftData>>& nfts) { CreateNftImages(nfts); });
    _initSubscriptions.Subscribe(TarvixController::WalletDisconnected, [this](const std::string&) {
        HideCapNotice();
        ClearAllNftBehaviours();
    });
}

void NftImagesView::Dispose() { _initSubscriptions.Clear(); }

void NftImagesView::OnDestroy() { Dispose(); }

void NftImagesView::ClearAllNftBehaviours() {
    TKLogger::Log("Clearing all nft behaviours");
    for (NftImageBehaviour* item : _nftImageBehaviours) {
        // Dispose ends the item's subscriptions at once, whenever the engine carries out the
        // destruction.
        item->Dispose();
        engine::Object::Destroy(item->GetGameObject());
    }
    // Emptied before the layout, which would otherwise walk over the destroyed items. With none
    // left, the container's height becomes zero.
    _nftImageBehaviours.clear();
    LayOutItems();
}

void NftImagesView::CreateEmptyNftBehaviours(std::int32_t count) {
    if (_nftImageBehaviour == nullptr) {
        return;
    }
    const engine::GameObject* templateObject = _nftImageBehaviour->GetGameObject();
    for (std::int32_t i = 0; i < count; ++i) {
        engine::GameObject* copy = engine::Object::Instantiate(*templateObject, _nftImageBehaviourParent);
        auto* item = copy->GetComponent<NftImageBehaviour>();
        // Init runs before activation, so the copy already has its loading look when it is
        // switched on.
        item->Init();
        copy->SetActive(true);
        _nftImageBehaviours.push_back(item);
    }
    LayOutItems();
}

void NftImagesView::LayOutItems() {
    if (_nftImageBehaviourParent == nullptr) {
        return;
    }
    const int count = static_cast<int>(_nftImageBehaviours.size());
    // Rounds up so that a partly filled last row counts: 7 items in 3 columns give (7 + 2) / 3 = 3
    // rows.
    const int rows = (count + _columns - 1) / _columns;
    _nftImageBehaviourParent->SetSizeDelta({_cellSize.x * static_cast<float>(_columns), _cellSize.y * static_cast<float>(rows)});
    // Centres the columns on the container's middle: 3 columns of width 100 start at x -100.
    const float firstColumnX = -0.5f * _cellSize.x * static_cast<float>(_columns - 1);
    for (int i = 0; i < count; ++i) {
        auto* rect = _nftImageBehaviours[static_cast<std::size_t>(i)]->GetGameObject()->GetComponent<engine::RectTransform>();
        if (rect == nullptr) {
            continue;
        }
        rect->SetAnchorMin({0.5f, 1.0f});
        rect->SetAnchorMax({0.5f, 1.0f});
        // Places the item's pivot at its cell's centre, measured from the container's top middle.
        // With 3 columns of 100 by 120 cells, index 4 is in column 1 of row 1 and lands at x 0, y
        // -180.
        rect->SetAnchoredPosition({firstColumnX + _cellSize.x * static_cast<float>(i % _columns),
                                   -_cellSize.y * (static_cast<float>(i / _columns) + 0.5f)});
    }
}

void NftImagesView::ShowCapNotice(std::int32_t shown, std::int64_t reported) {
    if (_capNotice == nullptr) {
        return;
    }
    _capNotice->SetText("Showing the first " + std::to_string(shown) + " of " + std::to_string(reported) + " NFTs");
    _capNotice->GetGameObject()->SetActive(true);
}

void NftImagesView::HideCapNotice() {
    if (_capNotice != nullptr) {
        _capNotice->GetGameObject()->SetActive(false);
    }
}

void NftImagesView::CreateNftImages(const std::vector<std::shared_ptr<NftData>>& nfts) {
    ClearAllNftBehaviours();
    CreateEmptyNftBehaviours(static_cast<std::int32_t>(nfts.size()));
    // Without a template no items were created, so the smaller size keeps the index within both
    // lists.
    const std::size_t filled = std::min(nfts.size(), _nftImageBehaviours.size());
    for (std::size_t i = 0; i < filled; ++i) {
        _nftImageBehaviours[i]->FillNftDetails(nfts[i]);
    }
}

void NftImagesView::RemapReferences(const engine::CloneMap& copies) {
    _nftImageBehaviour = copies.Remap(_nftImageBehaviour);
    _nftImageBehaviourParent = copies.Remap(_nftImageBehaviourParent);
    _capNotice = copies.Remap(_capNotice);
}

}  // namespace Tarvix
