/*
 * Keeps the selection non-null by storing a default NftData in place of null, and stores it before
 * notifying, so handlers read the new values.
 */
#include "sdk/core/WalletData.h"

#include <utility>

namespace Tarvix {

WalletData::WalletData() : _selectedNftData(std::make_shared<NftData>()) {}

void WalletData::SetSelectedNftData(std::shared_ptr<NftData> selected) {
    _selectedNftData = selected ? std::move(selected) : std::make_shared<NftData>();
    OnPropertyChanged("NftId");
    OnPropertyChanged("OwnerAddress");
}

void WalletData::OnPropertyChanged(std::string_view name) {
    if (PropertyChanged.HasSubscribers()) {
        PropertyChanged.Raise(*this, name);
    }
}

}  // namespace Tarvix
