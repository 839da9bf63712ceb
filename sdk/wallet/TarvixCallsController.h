#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscriptions.h"
#include "engine/platform/Background.h"
#include "sdk/core/ICallsController.h"
#include "sdk/core/IController.h"
#include "sdk/core/NftData.h"

namespace Tarvix {

// Rebuilds the list of the connected wallet's NFTs: when a wallet connects on Polygon and after
// every level reward. One refresh runs at a time; a refresh asked for while one runs is dropped.
// A refresh reads the number of tokens associated with the wallet, announces it, runs one
// TarvixRequestTask pipeline per token and hands the NFTs that came through complete, in
// association order, to NftDatasRefreshed. A disconnection or a move to another chain cancels the
// refresh in progress; a cancelled refresh no longer holds back the next one.
// The routines run on the SDK's persistent object. Main thread, apart from the events, which any
// thread may subscribe to.
class TarvixCallsController : public IController, public ICallsController {
public:
    static engine::Event<const std::vector<std::shared_ptr<NftData>>&> NftDatasRefreshed;
    static engine::Event<std::int32_t> WalletNftCountReceived;
    // Raised after WalletNftCountReceived when the chain reported more NFTs than the setting
    // tarvix.max_nfts lets a refresh read: how many are read, and how many the chain reported.
    static engine::Event<std::int32_t, std::int64_t> WalletNftCountCapped;

    static constexpr const char* MaxNftsSetting = "tarvix.max_nfts";
    static constexpr std::int32_t DefaultMaxNfts = 200;
    // A refresh failed for a reason other than cancellation.
    static engine::Event<> Error;

    // Raised once at the end of Init.
    engine::Event<> Initialized;

    bool IsInitialized() const override { return _isInitialized; }
    void Init() override;
    void Dispose() override;

    static void RefreshNftDatas(const std::string& walletAddress);
    static void CancelProcess();
    // Whether a refresh is running.
    static bool TasksInProgress();

    // Logs "Cancellation requested" and throws engine::OperationCancelled when the token was cancelled.
    static void HandleCancellation(const engine::CancellationToken& token);

private:
    // Runs on `host`, which also runs the pipelines.
    static engine::Routine RefreshRoutine(engine::Component& host, std::string walletAddress,
                                          engine::CancellationToken token, std::uint64_t generation);

    bool _isInitialized = false;
    // Made in Init, ended in Dispose.
    engine::Subscriptions _subscriptions;
};

}  // namespace Tarvix
