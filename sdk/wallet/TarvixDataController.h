#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscriptions.h"
#include "sdk/core/IController.h"
#include "sdk/core/NftData.h"

namespace Tarvix {

// What the SDK remembers of the wallet between runs (the preference keys below), the wallet's
// NFTs with the token balance and rewarding window the platform reports for each, and the
// tokens a completed level earned the selected NFT.
//
// The platform's answers arrive on its worker threads; they are applied to the NFTs on the main
// thread, so the NFTs and every event here are only touched there. Main thread, apart from the
// events, which any thread may subscribe to.
class TarvixDataController : public IController {
public:
    static constexpr std::string_view WalletAddressKey = "key-tarvix-wallet-address";
    static constexpr std::string_view SelectedNftIdKey = "key-tarvix-selected-nft-id";
    static constexpr std::string_view OwnerAddressKey = "key-tarvix-owner-address";
    // How long one refresh waits, in all, for the balances of its NFTs, in unscaled seconds.
    static constexpr double BalanceWaitBudgetSeconds = 5.0;
    // The delay between a completed level and the balance request that measures its reward.
    static constexpr float LevelRewardDelaySeconds = 5.0f;

    static bool HasWalletAddress();
    static bool HasSelectedNft();
    static bool HasOwnerAddress();

    // The stored text, "" when nothing is stored.
    static std::string GetWalletAddress();
    static std::string GetSelectedNftId();
    static std::string GetOwnerAddress();

    // False when the store could not keep the value.
    static bool SaveWalletAddress(std::string_view walletAddress);
    static bool SaveNftId(std::string_view nftId);
    static bool SaveOwnerAddress(std::string_view ownerAddress);

    // The selected NFT's balance as it is now and the tokens the level earned, both with two decimals.
    static engine::Event<const std::string&, const std::string&> RewardsForLevelReceived;
    // One NFT's rewarding window arrived.
    static engine::Event<const std::shared_ptr<NftData>&> NftDataUpdated;
    // A refresh of balances and windows finished, with every NFT of the list.
    static engine::Event<const std::vector<std::shared_ptr<NftData>>&> AllNftDatasUpdateCompleted;
    // A refresh did not find the saved selected NFT; raised before AllNftDatasUpdateCompleted.
    static engine::Event<> SelectedNftGone;

    // The NFTs of the last refresh, in pipeline order; kept when the wallet disconnects.
    static const std::vector<std::shared_ptr<NftData>>& NftDatas();

    bool IsInitialized() const override { return _isInitialized; }
    void Init() override;
    void Dispose() override;

    // The NFT list was opened: fresh balances and windows for the NFTs known, if there are any.
    static void OnNftSelectionPanelClicked();

private:
    // One answer of the platform to a balance request, as the main thread handles it.
    struct TokenBalanceAnswer {
        std::string nftId;
        std::optional<std::string> zotBalance;
        bool succeeded = false;
        std::string statusName;
    };
    using TokenBalanceHandler = void (*)(const TokenBalanceAnswer&);

    static void OnWalletDataChanged(std::string_view propertyName);
    static void OnWalletDisconnected();
    static void StartBalanceRefresh(std::vector<std::shared_ptr<NftData>> nftDatas);
    static engine::Routine RefreshBalances(std::vector<std::shared_ptr<NftData>> nftDatas);
    static void OnTokenBalanceRequestResulted(const TokenBalanceAnswer& answer);
    // Attached for the controller's lifetime.
    static engine::Subscription AttachRewardingWindowHandler();
    static void OnLevelCompleted(std::int32_t levelId);
    static void GetTokenBalancesForReward();
    static void OnTokenBalanceRequestForRewardResulted(const TokenBalanceAnswer& answer);
    // Asks for the NFT's balance and hands the platform's next balance answer, whichever NFT it
    // is for, to the handler on the main thread.
    static void RequestTokenBalance(const std::string& nftId, TokenBalanceHandler handler);
    static std::shared_ptr<NftData> FindNft(const std::string& nftId);

    bool _isInitialized = false;
    // The handlers attached by Init.
    engine::Subscriptions _subscriptions;
};

}  // namespace Tarvix
