#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "sdk/core/NftData.h"

namespace Tarvix {

// The connected wallet and the NFT the player plays with. One instance lives for the process
// (TarvixController::GetWalletData); main thread.
class WalletData {
public:
    WalletData();
    WalletData(const WalletData&) = delete;
    WalletData& operator=(const WalletData&) = delete;

    const std::shared_ptr<NftData>& SelectedNftData() const { return _selectedNftData; }
    // Stores the selection, then notifies "NftId" and "OwnerAddress", in that order.
    void SetSelectedNftData(std::shared_ptr<NftData> selected);

    // The connected account as the wallet reported it; no notification.
    std::string WalletAddress;
    // The wallet's chain id, or 137 when the connection was restored from saved data.
    std::int32_t ConnectedChainId = 0;

    // (sender, property name) after a notifying property changed.
    engine::Event<WalletData&, std::string_view> PropertyChanged;

private:
    void OnPropertyChanged(std::string_view name);

    std::shared_ptr<NftData> _selectedNftData;
};

}  // namespace Tarvix
