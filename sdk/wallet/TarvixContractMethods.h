#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Task.h"

namespace Tarvix {

// Read-only calls of the NFT association contract, made as JSON-RPC eth_call requests against
// one of the configured endpoints (evm.rpc_urls, evm.contract_address, evm.abi_file). A reply
// that carries an error word moves every caller to the next endpoint and repeats the call, up to
// a budget of consecutive errors shared by all calls; the reply that uses the budget up is handed
// back as it is. Main thread: the calls are tasks for routines to await.
class TarvixContractMethods {
public:
    static constexpr std::int32_t MAX_TRY_COUNT = 6;
    static constexpr std::array<std::string_view, 5> ERROR_LOGS = {"Error", "Timeout", "Invalid", "Fatal",
                                                                   "RPC Error"};

    static constexpr std::string_view ADDRESS_ASSOCIATIONS_METHOD = "getAddressAssociations";
    static constexpr std::string_view ADDRESS_ASSOCIATION_COUNT_METHOD = "getAssociationCount";
    static constexpr std::string_view GET_ADDRESS_ASSOCIATION_BY_INDEX_METHOD = "getAssociationByAddressIndex";
    static constexpr std::string_view TOKEN_URI_METHOD = "tokenURI";
    static constexpr std::string_view OWNER_OF_METHOD = "ownerOf";
    static constexpr std::string_view GAME_LOCK_METHOD = "gameplayLock";
    static constexpr std::string_view NFT_ITEM_METHOD = "items";

    using WallClock = std::function<std::chrono::system_clock::time_point()>;

    TarvixContractMethods() = delete;

    // The texts of the contract's replies: a decimal count and token id, the URI, the address.
    // A missing or unusable contract setting throws services::AbiError, no endpoints
    // std::runtime_error.
    static engine::Task<std::string> GetAssociationCount(std::string walletAddress);
    static engine::Task<std::string> GetAssociationByAddressIndex(std::string walletAddress, std::string index);
    // The token ids; an empty list reads as one empty id.
    static engine::Task<std::vector<std::string>> GetAddressAssociations(std::string walletAddress);
    static engine::Task<bool> HasNft(std::string walletAddress, std::string nftId);
    static engine::Task<std::string> GetTokenURI(std::string nftId);
    static engine::Task<std::string> GetOwnerOfNft(std::string nftId);
    // Whether the token's gameplay lock is over: its birth lies at least the lock period back.
    // An error reply of either read starts the check again; a lock or birth that is not a number
    // throws std::invalid_argument.
    static engine::Task<bool> IsEnoughTimePassedAfterNftBorned(std::string nftId);

    // Moves to the next endpoint, wrapping round after the last.
    static void SetRPCIndexToNext();
    // Whether the reply carries an error word while the budget lasts; counts it against the
    // budget and moves to the next endpoint when it does. Otherwise the run of errors starts
    // again and false is returned.
    static bool AnyError(std::string_view text);

    static std::int32_t RpcIndex();
    static std::int32_t CurrentTryCount();
    // The clock the gameplay lock is judged by; the system clock unless replaced.
    static void SetClock(WallClock now);
};

}  // namespace Tarvix
