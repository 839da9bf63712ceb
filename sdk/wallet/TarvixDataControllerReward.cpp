// The tokens a completed level earned the selected NFT.

#include <array>
#include <charconv>
#include <optional>
#include <string>

#include "sdk/core/MainThreadDispatcher.h"
#include "sdk/core/TKLogger.h"
#include "sdk/core/TarvixController.h"
#include "sdk/wallet/TarvixDataController.h"

namespace Tarvix {

namespace {

// A balance as the platform writes it: "." as the decimal separator, whatever the locale.
std::optional<float> ParseBalance(const std::string& text) {
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Two decimals, "." as the separator whatever the locale.
std::string TwoDecimals(float value) {
    std::array<char, 64> text{};
    const auto result =
        std::to_chars(text.data(), text.data() + text.size(), static_cast<double>(value), std::chars_format::fixed, 2);
    return std::string(text.data(), result.ptr);
}

}  // namespace

void TarvixDataController::OnLevelCompleted(std::int32_t) {
    MainThreadDispatcher::AddMainThreadCallback(GetTokenBalancesForReward, LevelRewardDelaySeconds, false);
}

void TarvixDataController::GetTokenBalancesForReward() {
    // The NFT earns on its own chain only; a wallet that moved elsewhere keeps its selection for
    // when it comes back.
    if (TarvixController::IsConnected() && !TarvixController::IsConnectedToPolygon()) {
        TKLogger::Log("Rewards paused: the wallet is on chain " +
                      std::to_string(TarvixController::GetWalletData().ConnectedChainId));
        return;
    }
    RequestTokenBalance(TarvixController::GetWalletData().SelectedNftData()->NftId,
                        OnTokenBalanceRequestForRewardResulted);
}

void TarvixDataController::OnTokenBalanceRequestForRewardResulted(const TokenBalanceAnswer& answer) {
    if (!answer.succeeded) {
        TKLogger::LogError("Token Balance Request Failed With Status:" + answer.statusName);
        return;
    }
    const std::string returnedText = answer.zotBalance.value_or("");
    TKLogger::Log("Token Balance Request Succeeded. zotBalance:" + returnedText + ", nftId:" + answer.nftId);
    const std::shared_ptr<NftData> selected = TarvixController::GetWalletData().SelectedNftData();
    if (answer.nftId != selected->NftId || returnedText == selected->NftBalance) {
        return;
    }
    const std::optional<float> previous = ParseBalance(selected->NftBalance);
    const std::optional<float> returned = ParseBalance(returnedText);
    if (!previous || !returned) {
        TKLogger::LogError("Token balance is not a number: stored '" + selected->NftBalance + "', returned '" +
                           returnedText + "'");
        return;
    }
    const float earned = *returned - *previous;
    RewardsForLevelReceived.Raise(TwoDecimals(*returned), TwoDecimals(earned));
    selected->NftBalance = returnedText;
}

}  // namespace Tarvix
