/*
 * Keeps the overlay's wording as compile-time constants, so builders share one source and nothing
 * has to be loaded or set up first. Texts that belong to one card are grouped in a Screen or Popup
 * record, while single labels stand alone. The name in a record is an identifier, so changing it
 * affects how the object is found, whereas the other strings can be reworded freely.
 */
#pragma once

namespace Tarvix {

// What the overlay says to the player, and the object names its screens and popups go by: the
// view controller tells the screens apart by name.
class OverlayTexts {
public:
    OverlayTexts() = delete;

    // Filled by position, and all fields have the same type, so a swapped pair would still compile
    // and put a text in the wrong place.
    struct Screen {
        // Has to differ from the other screens' names, since it is what tells them apart.
        const char* name;
        const char* title;
        const char* explanation;
    };

    // Filled by position like Screen, so the order of the four fields matters here too.
    struct Popup {
        const char* name;
        const char* title;
        const char* body;
        const char* closeLabel;
    };

    // Adjacent literals are joined as they stand, so the space before the closing quote is what
    // separates "you" from "complete".
    static constexpr Screen NotConnected{"NotConnected", "Connect your wallet",
                                         "Link a wallet on Polygon and your NFT earns tokens with every level you "
                                         "complete."};
    // The object's name is not the constant's name; a lookup needs the string.
    static constexpr Screen NotPolygonChain{"ConnectedNotPolygonChain", "Wrong network",
                                            "Your wallet is on another network. Switch it to Polygon to earn tokens, "
                                            "or disconnect it."};
    static constexpr Screen NoNftSelected{"ConnectedNoNftSelected", "Wallet connected",
                                          "Your wallet is linked. Pick one of your NFTs to start earning tokens."};
    // Shows the selected NFT's figures where the other screens explain their state.
    static constexpr Screen NftSelected{"ConnectedNftSelected", "Earning tokens", ""};
    static constexpr Screen HasNoNft{"ConnectedHasNoNft", "No NFT found",
                                     "This wallet holds no NFT for this game yet. Get one to start earning tokens."};

    static constexpr const char* ConnectLabel = "Connect wallet";
    static constexpr const char* DisconnectLabel = "Disconnect";
    static constexpr const char* ChooseNftLabel = "Choose NFT";
    static constexpr const char* BackLabel = "Back";
    static constexpr const char* CloseCross = "X";
    static constexpr const char* BrowserHintLabel = "?";
    static constexpr const char* WalletServiceUnreachable = "The wallet service cannot be reached. Trying again...";

    static constexpr const char* RemainingWindowTitle = "Rewarding window";
    static constexpr const char* BalanceTitle = "Balance";

    static constexpr const char* NftListTitle = "Your NFTs";
    static constexpr const char* GalleryItemLoading = "Loading...";

    static constexpr const char* TopSideName = "Tarvix";
    static constexpr const char* TopSideChooseNftHint = "Choose an NFT";

    static constexpr Popup Error{"ErrorPopup", "Oops", "", "OK"};
    static constexpr Popup NoWallet{"NoSupportedWalletPopup", "No wallet app",
                                    "Install a supported wallet app to connect your wallet.", "Close"};
    // Kept outside NoWallet because a Popup has room for the closing button's label only.
    static constexpr const char* GetWalletAppLabel = "Get the app";
    // The closing label reads "Cancel" because closing this popup means staying connected.
    static constexpr Popup DisconnectConfirmation{"DisconnectWalletPopup", "Disconnect?",
                                                  "Your NFT stops earning tokens until you connect again.", "Cancel"};
    static constexpr Popup BrowserHint{"OpenYourBrowserPopup", "Open your browser",
                                       "Finish connecting in your wallet app, then come back to the game.", "OK"};
};

}  // namespace Tarvix
