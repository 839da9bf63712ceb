/*
 * Sends the contract's read calls to one JSON-RPC endpoint at a time and repeats a call on the
 * next when the reply holds an error word. Most public methods pack their arguments as text and go
 * through CallContract; the lock check needs two replies and has its own loop. AnyError steers
 * both loops and changes the endpoint index and try counter, which are shared, so calls that
 * overlap affect each other's endpoint and budget. Client and endpoints are built once, on first
 * use.
 */
#include "sdk/wallet/TarvixContractMethods.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>

#include "sdk/core/TKLogger.h"
#include "sdk/wallet/TarvixContractReplies.h"
#include "services/evm/EvmClient.h"
#include "services/evm/EvmSettings.h"

namespace Tarvix {

namespace {

// Kept between calls: after a switch, later calls start at the endpoint reached and not at the
// first one again.
std::int32_t RPC_INDEX = 0;
std::int32_t CURRENT_TRY_COUNT = 1;

// Never deleted, so the clock can still be read while other statics are destroyed at exit.
// SetClock replaces the function through the returned reference.
TarvixContractMethods::WallClock& Clock() {
    static auto* clock = new TarvixContractMethods::WallClock([] { return std::chrono::system_clock::now(); });
    return *clock;
}

// The contract's client and endpoints, read from the settings at the first call. A failure is
// not kept, so a corrected setting is picked up by the next call.
struct Chain {
    services::EvmClient client;
    std::vector<std::string> rpcs;
};

// Once made, the chain is never replaced, so callers may hold the returned reference across a
// co_await.
const Chain& ChainOfSettings() {
    static std::unique_ptr<Chain> chain;
    if (!chain) {
        std::vector<std::string> rpcs = services::EvmSettings::RpcUrls();
        if (rpcs.empty()) {
            throw std::runtime_error("No JSON-RPC endpoint is configured (evm.rpc_urls)");
        }
        chain = std::make_unique<Chain>(Chain{services::EvmClient::FromSettings(), std::move(rpcs)});
    }
    return *chain;
}

// The index stays in range because SetRPCIndexToNext wraps it by the size of this same list.
const std::string& CurrentRpc() { return ChainOfSettings().rpcs.at(static_cast<std::size_t>(RPC_INDEX)); }

// One read, repeated on the next endpoint while its reply is an error within the budget.
engine::Task<std::string> CallContract(std::string_view method, std::vector<std::string> arguments, bool logEndpoint,
                                       bool cleanList = false) {
    for (;;) {
        const Chain& chain = ChainOfSettings();
        if (logEndpoint) {
            TKLogger::Log("Trying rpc:" + CurrentRpc());
        }
        // The arguments are passed without being moved, since another turn of the loop may need
        // them. CurrentRpc is read again on each turn and so follows a switch. Only reply text
        // leads to a repeat; an exception from the call leaves the loop.
        std::string reply = co_await chain.client.Call(std::string(method), arguments, CurrentRpc());
        if (cleanList) {
            reply = TarvixContractReplies::WithoutListPunctuation(std::move(reply));
        }
        // More than a test: when it returns true, the endpoint has already been changed for the
        // next turn.
        if (!TarvixContractMethods::AnyError(reply)) {
            co_return reply;
        }
    }
}

}  // namespace

engine::Task<std::string> TarvixContractMethods::GetAssociationCount(std::string walletAddress) {
    std::vector<std::string> arguments{std::move(walletAddress)};
    co_return co_await CallContract(ADDRESS_ASSOCIATION_COUNT_METHOD, std::move(arguments), true);
}

engine::Task<std::string> TarvixContractMethods::GetAssociationByAddressIndex(std::string walletAddress,
                                                                             std::string index) {
    std::vector<std::string> arguments{std::move(walletAddress), std::move(index)};
    co_return co_await CallContract(GET_ADDRESS_ASSOCIATION_BY_INDEX_METHOD, std::move(arguments), true);
}

engine::Task<std::vector<std::string>> TarvixContractMethods::GetAddressAssociations(std::string walletAddress) {
    std::vector<std::string> arguments{std::move(walletAddress)};
    co_return TarvixContractReplies::AssociationIds(
        co_await CallContract(ADDRESS_ASSOCIATIONS_METHOD, std::move(arguments), true, true));
}

engine::Task<bool> TarvixContractMethods::HasNft(std::string walletAddress, std::string nftId) {
    const std::vector<std::string> ids = co_await GetAddressAssociations(std::move(walletAddress));
    // Ids are compared as text, so "07" does not match "7".
    co_return std::ranges::find(ids, nftId) != ids.end();
}

engine::Task<std::string> TarvixContractMethods::GetTokenURI(std::string nftId) {
    std::vector<std::string> arguments{std::move(nftId)};
    co_return co_await CallContract(TOKEN_URI_METHOD, std::move(arguments), false);
}

engine::Task<std::string> TarvixContractMethods::GetOwnerOfNft(std::string nftId) {
    std::vector<std::string> arguments{std::move(nftId)};
    co_return co_await CallContract(OWNER_OF_METHOD, std::move(arguments), false);
}

engine::Task<bool> TarvixContractMethods::IsEnoughTimePassedAfterNftBorned(std::string nftId) {
    // An error reply of either read starts the whole check again.
    for (;;) {
        const Chain& chain = ChainOfSettings();
        const std::string lockReply =
            co_await chain.client.Call(std::string(GAME_LOCK_METHOD), std::vector<std::string>(), CurrentRpc());
        if (AnyError(lockReply)) {
            continue;
        }
        // An error reply that AnyError hands through once the budget is spent is not a number, so
        // it throws here instead of passing for a lock period.
        const std::int64_t lockSeconds = TarvixContractReplies::WholeNumber(lockReply, "The gameplay lock");
        // Copied and not moved, because an error reply below sends the loop round again with the
        // same id.
        std::vector<std::string> itemArguments{nftId};
        const std::string itemsReply =
            co_await chain.client.Call(std::string(NFT_ITEM_METHOD), std::move(itemArguments), CurrentRpc());
        if (AnyError(itemsReply)) {
            continue;
        }
        co_return TarvixContractReplies::IsLockOver(lockSeconds, TarvixContractReplies::BirthMilliseconds(itemsReply),
                                                    Clock()());
    }
}

void TarvixContractMethods::SetRPCIndexToNext() {
    const auto& rpcs = ChainOfSettings().rpcs;
    // With three endpoints, index 2 goes back to 0; with a single one it stays 0 and the repeat
    // goes to the same endpoint. The list is never empty here, as ChainOfSettings throws first.
    RPC_INDEX = (RPC_INDEX + 1) % static_cast<std::int32_t>(rpcs.size());
    TKLogger::Log([&] {
        return "RPC Set To Index:" + std::to_string(RPC_INDEX) + ", RPC:" + rpcs[static_cast<std::size_t>(RPC_INDEX)];
    });
}

bool TarvixContractMethods::AnyError(std::string_view text) {
    // The search is case-sensitive and matches anywhere in the text: "Invalid id" counts as an
    // error, "invalid id" does not.
    const bool isError = std::ranges::any_of(
        ERROR_LOGS, [text](std::string_view word) { return text.find(word) != std::string_view::npos; });
    // The counter starts at 1 and the limit is 6, so five error replies in a row return true and
    // raise it to 6. The sixth falls through, resets it to 1 and returns false, which ends the
    // caller's repeats.
    if (isError && CURRENT_TRY_COUNT < MAX_TRY_COUNT) {
        ++CURRENT_TRY_COUNT;
        SetRPCIndexToNext();
        return true;
    }
    CURRENT_TRY_COUNT = 1;
    return false;
}

std::int32_t TarvixContractMethods::RpcIndex() { return RPC_INDEX; }

std::int32_t TarvixContractMethods::CurrentTryCount() { return CURRENT_TRY_COUNT; }

void TarvixContractMethods::SetClock(WallClock now) {
    // An empty function is ignored and the current clock kept; calling an empty one would throw
    // std::bad_function_call.
    if (now) {
        Clock() = std::move(now);
    }
}

}  // namespace Tarvix
