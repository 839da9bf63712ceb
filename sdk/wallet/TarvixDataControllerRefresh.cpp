// The balance and rewarding-window refresh of the wallet's NFTs, and the platform's answers.

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Awaiters.h"
#include "engine/core/Subscription.h"
#include "engine/core/Time.h"
#include "platform/client/DreltPlatformClient.h"
#include "sdk/core/Extensions.h"
#include "sdk/core/MainThreadDispatcher.h"
#include "sdk/core/TKLogger.h"
#include "sdk/core/TarvixController.h"
#include "sdk/wallet/TarvixDataController.h"

namespace Tarvix {

using Drelt::Platform::DreltPlatformClient;
using RequestStatus = DreltPlatformClient::RequestStatus;

namespace {

constexpr double kBalancePollSeconds = 0.01;

// Allocated on first use and never freed, so the references handed out by NftDatas stay valid
// until the process ends.
std::vector<std::shared_ptr<NftData>>& StoredNftDatas() {
    static auto* nftDatas = new std::vector<std::shared_ptr<NftData>>;
    return *nftDatas;
}

// The balance or window request for the NFT a refresh is at has been answered.
bool requestCompleted = true;

std::string StatusName(RequestStatus status) {
    return std::string(Drelt::Platform::RequestHandlers::RequestHandler::StatusName(status));
}

}  // namespace

const std::vector<std::shared_ptr<NftData>>& TarvixDataController::NftDatas() { return StoredNftDatas(); }

std::shared_ptr<NftData> TarvixDataController::FindNft(const std::string& nftId) {
    const auto& nftDatas = StoredNftDatas();
    const auto found = std::ranges::find_if(nftDatas, [&](const auto& nft) { return nft->NftId == nftId; });
    return found == nftDatas.end() ? nullptr : *found;
}

void TarvixDataController::OnNftSelectionPanelClicked() {
    if (!StoredNftDatas().empty()) {
        StartBalanceRefresh(StoredNftDatas());
    }
}

void TarvixDataController::StartBalanceRefresh(std::vector<std::shared_ptr<NftData>> nftDatas) {
    TarvixController* host = TarvixController::Instance();
    if (host == nullptr) {
        TKLogger::LogError("The SDK object is gone; the NFT balances are not refreshed");
        return;
    }
    host->StartRoutine(RefreshBalances(std::move(nftDatas)));
}

// Works on one NFT at a time: the balance request leads to OnTokenBalanceRequestResulted, which
// stores the balance and asks for the rewarding window, and the window handler then sets
// requestCompleted, which lets this loop go on. The list is taken by value because the routine
// goes on after its caller has returned.
engine::Routine TarvixDataController::RefreshBalances(std::vector<std::shared_ptr<NftData>> nftDatas) {
    // One budget for the whole refresh: once it is spent, the remaining NFTs are asked for back
    // to back without waiting.
    double waitedSeconds = 0.0;
    // Stored before the first request, since the answer handlers look NFTs up here. Both vectors
    // share the same NftData objects, so an update through one shows in the other.
    StoredNftDatas() = nftDatas;
    for (const auto& nft : nftDatas) {
        requestCompleted = false;
        RequestTokenBalance(nft->NftId, OnTokenBalanceRequestResulted);
        // If the first NFT used 3 of the 5 seconds, 2 are left for all the others together.
        while (!requestCompleted && waitedSeconds < BalanceWaitBudgetSeconds) {
            // The clock is read around the pause because it can last longer than asked: a 0.01 s
            // wait that resumes after 0.03 s costs 0.03 s of the budget.
            const double before = engine::Time::UnscaledTime();
            co_await engine::WaitForSecondsRealtime(kBalancePollSeconds);
            waitedSeconds += engine::Time::UnscaledTime() - before;
        }
        requestCompleted = true;
    }
    // Read again rather than taken from nftDatas: another refresh may have replaced the stored
    // list while this one was waiting.
    const auto& listed = StoredNftDatas();
    if (HasSelectedNft()) {
        const std::string selectedNftId = GetSelectedNftId();
        // none_of is true for an empty list, so a saved selection also counts as gone when no NFT
        // is listed.
        if (std::ranges::none_of(listed, [&](const auto& nft) { return nft->NftId == selectedNftId; })) {
            SelectedNftGone.Raise();
        }
    }
    AllNftDatasUpdateCompleted.Raise(listed);
}

void TarvixDataController::RequestTokenBalance(const std::string& nftId, TokenBalanceHandler handler) {
    // Only the main thread touches the subscription: the first answer to arrive there ends it and
    // reaches the handler, any later one finds it ended.
    auto subscription = std::make_shared<engine::Subscription>();
    *subscription = DreltPlatformClient::TokenBalanceRequestResulted.SubscribeScoped(
        [subscription, handler](const std::string& answeredNftId, const std::optional<std::string>& zotBalance,
                                RequestStatus status) {
            // Copied here because the main-thread callback may run after the event's references
            // have ended.
            TokenBalanceAnswer answer{answeredNftId, zotBalance, status == RequestStatus::SuccessCompleted,
                                      StatusName(status)};
            MainThreadDispatcher::AddMainThreadCallback(
                [subscription, handler, answer] {
                    // Several answers can be queued before the first is handled; those after it
                    // stop here, so the handler runs at most once per request.
                    if (!subscription->Active()) {
                        return;
                    }
                    subscription->Reset();
                    handler(answer);
                },
                0.0f, false);
        });
    // Sent after subscribing, so that a fast answer still finds its listener.
    DreltPlatformClient::GetTokenBalances(TarvixController::GetWalletData().WalletAddress, nftId);
}

void TarvixDataController::OnTokenBalanceRequestResulted(const TokenBalanceAnswer& answer) {
    // A failure keeps the old balance and asks for no window.
    if (!answer.succeeded) {
        TKLogger::LogError("Token Balance Request Failed With Status:" + answer.statusName);
        return;
    }
    TKLogger::Log("Token Balance Request Succeeded. zotBalance:" + answer.zotBalance.value_or("") +
                  ", nftId:" + answer.nftId);
    // An answer for an NFT of a list that a newer refresh replaced is dropped.
    const std::shared_ptr<NftData> nft = FindNft(answer.nftId);
    if (!nft) {
        return;
    }
    nft->NftBalance = Extensions::ZeroIfEmptyOrNull(answer.zotBalance);
    TKLogger::Log("GetRewardingWindow With Nft Id:" + nft->NftId);
    DreltPlatformClient::GetRewardingWindow(nft->NftId);
}

engine::Subscription TarvixDataController::AttachRewardingWindowHandler() {
    return DreltPlatformClient::RewardingWindowRequestResulted.SubscribeScoped(
        [](const std::string& nftId, std::int64_t seconds, RequestStatus status) {
            MainThreadDispatcher::AddMainThreadCallback(
                [nftId, seconds, status] {
                    TKLogger::Log([&] {
                        return "RewardingWindowRequestResulted with status:" + StatusName(status) +
                               ", window:" + std::to_string(seconds) + ", nftId:" + nftId;
                    });
                    const std::shared_ptr<NftData> nft = FindNft(nftId);
                    if (!nft) {
                        return;
                    }
                    // A failed answer keeps the window and the Rewardable flag as they were, but
                    // still ends the refresh's wait and raises the event.
                    if (status == RequestStatus::SuccessCompleted) {
                        // Whole minutes, rounded toward zero: 3599 s gives 59, and 59 s gives 0,
                        // which makes the NFT not rewardable. The clamp comes before the cast so
                        // that a huge value stops at the int32 limit instead of wrapping.
                        nft->RemainingRewardWindow = static_cast<std::int32_t>(
                            std::clamp<std::int64_t>(seconds / 60, std::numeric_limits<std::int32_t>::min(),
                                                     std::numeric_limits<std::int32_t>::max()));
                        nft->Rewardable = nft->RemainingRewardWindow > 0;
                    }
                    requestCompleted = true;
                    NftDataUpdated.Raise(nft);
                },
                0.0f, false);
        });
}

}  // namespace Tarvix
