#pragma once

#include <string>

namespace Tarvix {

// What the player's wallet shows in the overlay, for the game's own reports. Main thread.
struct TarvixWalletStatus {
    bool connected = false;
    // The connected account, "" when none.
    std::string address;
    // The NFT the player plays with, "" when none is selected.
    std::string selectedNftId;
};

// The SDK's public API for reading the wallet's state; it changes nothing.
class TarvixWallet {
public:
    TarvixWallet() = delete;

    static TarvixWalletStatus Status();
};

}  // namespace Tarvix
