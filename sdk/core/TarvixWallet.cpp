/*
 * Copies the wallet's state into a fresh snapshot; the address is filled in only while connected,
 * whereas the selected NFT's id is reported with or without a connection.
 */
#include "sdk/public/TarvixWallet.h"

#include "sdk/core/TarvixController.h"
#include "sdk/core/WalletData.h"

namespace Tarvix {

TarvixWalletStatus TarvixWallet::Status() {
    TarvixWalletStatus status;
    status.connected = TarvixController::IsConnected();
    const WalletData& wallet = TarvixController::GetWalletData();
    if (status.connected) {
        status.address = wallet.WalletAddress;
    }
    if (const auto& selected = wallet.SelectedNftData()) {
        status.selectedNftId = selected->NftId;
    }
    return status;
}

}  // namespace Tarvix
