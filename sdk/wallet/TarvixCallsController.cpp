/*
 * Turns wallet and reward events into NFT refreshes and runs them as routines on the SDK object.
 * RefreshNftDatas claims the state at the top (flag, cancellation source, generation) and posts a
 * main-thread callback, which starts RefreshRoutine. That routine reads the count, starts one
 * pipeline routine per index and waits until each has filled its slot in a shared result object. A
 * RefreshEnd made at its start gives the state back however it ends. CancelProcess merely requests
 * a stop, which takes effect when a running routine next checks its token.
 */
#include "sdk/wallet/TarvixCallsController.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstddef>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/core/Awaiters.h"
#include "engine/platform/Settings.h"
#include "platform/handlers/DreltPlatformUtils.h"
#include "sdk/core/MainThreadDispatcher.h"
#include "sdk/core/TKLogger.h"
#include "sdk/core/TarvixController.h"
#include "sdk/wallet/TarvixContractMethods.h"
#include "sdk/wallet/TarvixDataController.h"
#include "sdk/wallet/TarvixRequestTask.h"

namespace Tarvix {

namespace {

constexpr const char* kWatchTag = "WATCH";

// Stays true while a cancelled refresh winds down, so RefreshNftDatas reads it together with the
// source's stop request to tell a live refresh from one that is ending.
bool tasksInProgress = false;
engine::CancellationSource cancellationTokenSource{std::nostopstate};
// Counts the refreshes started, so that a cancelled one that ends after the next has started
// leaves the next one's state alone.
std::uint64_t refreshGeneration = 0;

// The count as the chain reported it; a number beyond the 64-bit range counts as the largest one,
// since it is capped anyway.
std::optional<std::int64_t> ParseCount(const std::string& text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars moves `end` past all the digits even when the number does not fit, so this test
    // can come before the range test: "99999999999999999999" passes and becomes the largest value
    // below, while "12x" stops at the x and gives nullopt.
    if (text.empty() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    if (error == std::errc::result_out_of_range) {
        // On overflow from_chars leaves `value` unchanged, so the direction has to be taken from
        // the sign in the text, which is known not to be empty here.
        return text.front() == '-' ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    }
    if (error != std::errc()) {
        return std::nullopt;
    }
    return value;
}

// How many NFTs a refresh reads at most: the chain's count comes from outside and becomes the
// number of pipelines and gallery items.
std::int32_t MaxNfts() {
    const int limit = engine::Settings::GetInt(TarvixCallsController::MaxNftsSetting, TarvixCallsController::DefaultMaxNfts);
    // Zero or a negative setting means the default of 200, not "read nothing". The result is
    // therefore at least 1, which keeps the upper bound of the clamp in RefreshRoutine above its
    // lower one.
    if (limit < 1) {
        TKLogger::LogError(std::string(TarvixCallsController::MaxNftsSetting) + " must be at least 1; using " +
                           std::to_string(TarvixCallsController::DefaultMaxNfts));
        return TarvixCallsController::DefaultMaxNfts;
    }
    return limit;
}

// A double as its shortest exact text, "." as the separator whatever the locale.
std::string ShortestText(double value) {
    // The shortest form of a double takes at most 24 characters, so 32 suffice and the error code
    // needs no check. to_chars writes no terminator, hence the string is built from the range.
    std::array<char, 32> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    return std::string(text.data(), result.ptr);
}

std::string StackText(const std::exception& error) { return Drelt::Platform::DreltPlatformUtils::ErrorText(error); }

// What the pipelines of one refresh gave, by association index.
struct PipelineResults {
    explicit PipelineResults(std::size_t count) : nfts(count) {}

    // One slot per index, null until its pipeline stores something. Slots still null at the end
    // are left out of the published list.
    std::vector<std::shared_ptr<NftData>> nfts;
    std::size_t finished = 0;
};

// Takes its arguments by value because the routine outlives the loop turn that starts it. The
// shared pointers keep the request task and the slots alive while pipelines still use them.
engine::Routine RunPipeline(std::shared_ptr<TarvixRequestTask> requestTask, int index, std::string walletAddress,
                            engine::CancellationToken token, std::shared_ptr<PipelineResults> results) {
    results->nfts[static_cast<std::size_t>(index)] =
        co_await requestTask->ExecuteRequests(index, std::move(walletAddress), token);
    // Counted after the slot is written, and for a null result too, so that `finished` reaching
    // the number of slots means no pipeline is outstanding.
    ++results->finished;
}

// The end of every refresh, also when its routine is stopped with the SDK's object.
class RefreshEnd {
public:
    explicit RefreshEnd(std::uint64_t generation) : _generation(generation), _started(std::chrono::steady_clock::now()) {}
    // Not copyable, since the destructor of a copy would end the same refresh a second time.
    RefreshEnd(const RefreshEnd&) = delete;
    RefreshEnd& operator=(const RefreshEnd&) = delete;
    ~RefreshEnd() {
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - _started;
        TKLogger::Log(kWatchTag, [&] { return "All Processes Took:" + ShortestText(elapsed.count()); });
        TKLogger::Log("Cancellation disposed");
        // If refresh 1 was cancelled and refresh 2 has begun, the end of 1 compares 1 with 2 and
        // leaves the flag and the source to refresh 2.
        if (_generation == refreshGeneration) {
            tasksInProgress = false;
            cancellationTokenSource = engine::CancellationSource(std::nostopstate);
        }
    }

private:
    std::uint64_t _generation;
    std::chrono::steady_clock::time_point _started;
};

}  // namespace

engine::Event<const std::vector<std::shared_ptr<NftData>>&> TarvixCallsController::NftDatasRefreshed;
engine::Event<std::int32_t> TarvixCallsController::WalletNftCountReceived;
engine::Event<std::int32_t, std::int64_t> TarvixCallsController::WalletNftCountCapped;
engine::Event<> TarvixCallsController::Error;

void TarvixCallsController::Init() {
    // The event's two strings are not used; the address is read from the wallet data when the
    // event fires.
    _subscriptions.Subscribe(TarvixDataController::RewardsForLevelReceived,
        [](const std::string&, const std::string&) {
            RefreshNftDatas(TarvixController::GetWalletData().WalletAddress);
        });
    _subscriptions.Subscribe(TarvixController::WalletConnectedToPolygon,
        [](const std::string& walletAddress) { RefreshNftDatas(walletAddress); });
    _subscriptions.Subscribe(TarvixController::WalletDisconnected, [](const std::string&) { CancelProcess(); });
    // A wallet that moved to another chain has no NFTs of this contract there.
    _subscriptions.Subscribe(TarvixController::WalletConnectedToNotPolygon,
        [](const std::string&, std::int32_t) { CancelProcess(); });
    // Set before the event is raised, so that a handler of Initialized already sees
    // IsInitialized() as true.
    _isInitialized = true;
    Initialized.Raise();
}

void TarvixCallsController::Dispose() {
    CancelProcess();
    _subscriptions.Clear();
}

bool TarvixCallsController::TasksInProgress() { return tasksInProgress; }

void TarvixCallsController::RefreshNftDatas(const std::string& walletAddress) {
    // A cancelled refresh only winds down: it no longer holds back the refresh of a wallet that
    // connected since.
    if (tasksInProgress && !cancellationTokenSource.stop_requested()) {
        return;
    }
    // The state is claimed here and not in the callback, so a second request that arrives before
    // the callback has run is dropped as well.
    tasksInProgress = true;
    const std::uint64_t generation = ++refreshGeneration;
    // A requested stop cannot be withdrawn, so each refresh gets a new source. A refresh still
    // winding down keeps the token of its old one and stays cancelled.
    cancellationTokenSource = engine::CancellationSource();
    engine::CancellationToken token = cancellationTokenSource.get_token();
    // Address, token and generation are captured by value: by the time the callback runs, the
    // shared state may belong to a later refresh.
    MainThreadDispatcher::AddMainThreadCallback(
        [walletAddress, token, generation] {
            TarvixController* host = TarvixController::Instance();
            if (host == nullptr) {
                // The routine would have ended the refresh; nothing else will.
                RefreshEnd end(generation);
                TKLogger::LogError("The SDK object is gone; the NFT refresh did not start");
                return;
            }
            host->StartRoutine(RefreshRoutine(*host, walletAddress, token, generation));
        },
        0.0f, false);
}

// Leaves tasksInProgress set; RefreshEnd clears it. Without a refresh in progress the call does
// nothing.
void TarvixCallsController::CancelProcess() {
    if (tasksInProgress) {
        cancellationTokenSource.request_stop();
    }
}

void TarvixCallsController::HandleCancellation(const engine::CancellationToken& token) {
    TarvixRequestTask::HandleCancellation(token);
}

engine::Routine TarvixCallsController::RefreshRoutine(engine::Component& host, std::string walletAddress,
                                                      engine::CancellationToken token, std::uint64_t generation) {
    // Declared outside the try block, so the handlers below have finished before the state is
    // given back. Unless this refresh was cancelled, another one asked for by a subscriber of the
    // events raised here is still dropped.
    RefreshEnd end(generation);
    try {
        const std::string countText = co_await TarvixContractMethods::GetAssociationCount(walletAddress);
        // A stop requested during the await is noticed here, before a count is announced for a
        // wallet that may have gone.
        HandleCancellation(token);
        const std::optional<std::int64_t> reported = ParseCount(countText);
        const std::int32_t maxNfts = MaxNfts();
        // Clamped in 64 bits before narrowing: with a limit of 200, a reported 5000000000 becomes
        // 200. A negative count stays negative and takes the same branch as 0.
        const std::optional<std::int32_t> count =
            reported ? std::optional<std::int32_t>(static_cast<std::int32_t>(
                           std::clamp<std::int64_t>(*reported, std::numeric_limits<std::int32_t>::min(), maxNfts)))
                     : std::nullopt;
        // A reply that is not a number is an error only when someone listens for the count;
        // otherwise it takes the branch for 0 NFTs.
        if (WalletNftCountReceived.HasSubscribers()) {
            if (!count) {
                throw std::invalid_argument("The NFT count is not a number: '" + countText + "'");
            }
            WalletNftCountReceived.Raise(*count);
        }
        // With 250 reported and a limit of 200, the count event has carried 200, and this one
        // carries 200 and 250; the log names 50 left out.
        if (reported && *reported > maxNfts) {
            TKLogger::LogWarning("Wallet:" + walletAddress + " Has " + countText + " Amount Of NFTs; only the first " +
                                 std::to_string(maxNfts) + " are read (" + MaxNftsSetting + "), " +
                                 std::to_string(*reported - maxNfts) + " left out");
            WalletNftCountCapped.Raise(maxNfts, *reported);
        }
        if (count && *count >= 1) {
            TKLogger::Log("Wallet:" + walletAddress + " Has " + countText + " Amount Of NFTs");
            auto requestTask = std::make_shared<TarvixRequestTask>();
            auto results = std::make_shared<PipelineResults>(static_cast<std::size_t>(*count));
            // The pipelines are started without being awaited one by one, so they can overlap.
            // Each writes to its own index, which keeps association order whatever order they
            // finish in.
            for (int index = 0; index < *count; ++index) {
                host.StartRoutine(RunPipeline(requestTask, index, walletAddress, token, results));
            }
            // A named awaiter: GCC 12 destroys a capturing lambda that is a temporary of the co_await twice.
            engine::WaitUntil allFinished([results] { return results->finished == results->nfts.size(); });
            co_await allFinished;
            // Checked again after the wait, so a refresh cancelled meanwhile publishes no list.
            HandleCancellation(token);
            // Closes the gaps but keeps the order: slots holding A, null, C give A, C. If every
            // slot is null, an empty list is still raised.
            std::vector<std::shared_ptr<NftData>> completed;
            for (auto& nft : results->nfts) {
                if (nft) {
                    completed.push_back(std::move(nft));
                }
            }
            NftDatasRefreshed.Raise(completed);
        } else {
            // No NftDatasRefreshed is raised on this branch; a count of 0 reaches subscribers
            // through WalletNftCountReceived alone.
            TKLogger::Log("Wallet:" + walletAddress + " Has 0 Amount Of NFTs");
            CancelProcess();
        }
    } catch (const engine::OperationCancelled& error) {
        TKLogger::LogWarning([&] {
            return std::string("OperationCanceledException:") + error.what() + ",stacktrace:" + StackText(error);
        });
    } catch (const std::exception& error) {
        TKLogger::LogError(
            [&] { return std::string("EVM Error:") + error.what() + ",stacktrace:" + StackText(error); });
        Error.Raise();
    }
}

}  // namespace Tarvix
