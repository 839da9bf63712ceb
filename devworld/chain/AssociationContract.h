#pragma once

#include "devworld/chain/ChainToken.h"
#include "devworld/chain/ContractOutcome.h"
#include "services/evm/AbiWord.h"
#include "services/evm/ContractAbi.h"
#include "services/evm/EthereumAddress.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace devworld {

// The NFT association contract's view functions over seeded state: an ERC-721 token that also
// records which tokens each wallet is associated with (not necessarily the ones it owns), the
// items record of every token and the gameplay lock. Calls are dispatched on the selectors of the
// given ABI and answered in its encoding, with the reverts a Solidity build of it gives:
// Error(string) for an unknown token's owner or URI, Panic(0x32) for an association index past
// the end, and no data for an unknown selector or short call data. Safe to use from any thread.
class AssociationContract {
public:
    static constexpr std::uint32_t kDefaultGameplayLockSeconds = 3600;

    // Throws services::AbiError when the ABI lacks one of the seven reads.
    explicit AssociationContract(const services::ContractAbi& abi);

    void SetGameplayLock(std::uint32_t seconds);
    // Adds the token, or replaces it; throws services::AbiError for a malformed id, owner or number.
    void AddToken(const ChainToken& token);
    // Appends the token to the wallet's associations.
    void Associate(std::string_view wallet, std::string_view tokenId);

    ContractOutcome Execute(std::span<const std::uint8_t> callData) const;

private:
    enum class Read { AddressAssociations, AssociationCount, AssociationByIndex, TokenUri, OwnerOf, GameplayLock, Items };
    using Word = services::AbiWord::Bytes;

    struct StoredToken {
        services::EthereumAddress::Bytes owner;
        std::string uri;
        std::vector<Word> items;  // dob, summonCount, lastSummoned, summonedFrom, summoned
    };

    ContractOutcome Answer(Read read, std::span<const std::uint8_t> arguments) const;

    std::map<std::uint32_t, Read> _reads;  // by selector
    mutable std::mutex _mutex;
    std::uint32_t _gameplayLock = kDefaultGameplayLockSeconds;
    std::map<Word, StoredToken> _tokens;
    std::map<services::EthereumAddress::Bytes, std::vector<Word>> _associations;
};

}  // namespace devworld
