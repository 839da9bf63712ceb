/*
 * Answers read calls to an ERC-721 style contract from in-memory maps, taking and giving raw ABI
 * bytes. The constructor maps each selector to a Read value; Execute looks up the first four bytes
 * of the call data there, takes the mutex and hands the rest to Answer. Answer decodes the
 * arguments, searches the maps and lets ReturnData encode the result. The seeding methods take the
 * same mutex, so state may change between calls while others are being answered.
 */
#include "devworld/chain/AssociationContract.h"

#include "devworld/chain/ReturnData.h"

#include <algorithm>
#include <optional>

namespace devworld {
namespace {

using services::AbiWord;
using services::EthereumAddress;

constexpr const char* kInvalidToken = "ERC721: invalid token ID";
constexpr const char* kOutOfBounds = "out-of-bounds access of an array or bytesN";
constexpr std::uint64_t kPanicOutOfBounds = 0x32;

ContractOutcome Returned(std::vector<std::uint8_t> data) { return {false, std::move(data), {}}; }

// With both defaults the revert carries neither data nor reason, which ChainRpc reports as a bare
// "execution reverted".
ContractOutcome Reverted(std::vector<std::uint8_t> data = {}, std::string reason = {}) {
    return {true, std::move(data), std::move(reason)};
}

std::optional<AbiWord::Bytes> ArgumentWord(std::span<const std::uint8_t> arguments, std::size_t index) {
    // Index 1 needs at least 64 bytes. Bytes beyond the requested word are ignored, so overlong
    // call data is accepted.
    if (arguments.size() < (index + 1) * AbiWord::kSize) {
        return std::nullopt;
    }
    AbiWord::Bytes word{};
    std::copy_n(arguments.begin() + static_cast<std::ptrdiff_t>(index * AbiWord::kSize), AbiWord::kSize, word.begin());
    return word;
}

// A Solidity build refuses an address argument with bits above its 20 bytes.
std::optional<EthereumAddress::Bytes> AddressArgument(std::span<const std::uint8_t> arguments, std::size_t index) {
    const auto word = ArgumentWord(arguments, index);
    if (!word || !AbiWord::FitsIn(*word, EthereumAddress::kSize * 8)) {
        return std::nullopt;
    }
    EthereumAddress::Bytes address{};
    // The address sits right-aligned in the word: bytes 12 to 31 are copied, and the check above
    // has made sure that the first 12 are zero.
    std::copy(word->end() - EthereumAddress::kSize, word->end(), address.begin());
    return address;
}

AbiWord::Bytes AddressWord(const EthereumAddress::Bytes& address) {
    AbiWord::Bytes word{};
    std::copy(address.begin(), address.end(), word.end() - EthereumAddress::kSize);
    return word;
}

// Packs the four bytes with the first one highest, so 08 c3 79 a0 becomes 0x08c379a0. The
// constructor and Execute must both use it, or the lookups would miss.
std::uint32_t SelectorValue(const services::AbiFunction::Selector& selector) {
    return static_cast<std::uint32_t>(selector[0]) << 24 | static_cast<std::uint32_t>(selector[1]) << 16 |
           static_cast<std::uint32_t>(selector[2]) << 8 | selector[3];
}

}  // namespace

// The selectors come from the ABI, not from constants, so the names listed here must match its
// function names. Nothing else writes _reads, which is why Execute may search it without the lock.
AssociationContract::AssociationContract(const services::ContractAbi& abi) {
    const std::pair<const char*, Read> reads[] = {
        {"getAddressAssociations", Read::AddressAssociations},
        {"getAssociationCount", Read::AssociationCount},
        {"getAssociationByAddressIndex", Read::AssociationByIndex},
        {"tokenURI", Read::TokenUri},
        {"ownerOf", Read::OwnerOf},
        {"gameplayLock", Read::GameplayLock},
        {"items", Read::Items},
    };
    for (const auto& [name, read] : reads) {
        _reads[SelectorValue(abi.Function(name).SelectorBytes())] = read;
    }
}

void AssociationContract::SetGameplayLock(std::uint32_t seconds) {
    std::lock_guard lock(_mutex);
    _gameplayLock = seconds;
}

void AssociationContract::AddToken(const ChainToken& token) {
    // The items go in the order that the getter returns them in, one word each, with the flag as 1
    // or 0. All parsing is done before the lock is taken, so a malformed field throws and leaves
    // the stored tokens unchanged.
    StoredToken stored{EthereumAddress::Parse(token.owner), token.uri,
                       {AbiWord::FromDecimal(token.dob), AbiWord::FromDecimal(token.summonCount),
                        AbiWord::FromDecimal(token.lastSummoned), AbiWord::FromDecimal(token.summonedFrom),
                        AbiWord::FromUint64(token.summoned ? 1 : 0)}};
    const Word id = AbiWord::FromDecimal(token.id);
    std::lock_guard lock(_mutex);
    _tokens.insert_or_assign(id, std::move(stored));
}

void AssociationContract::Associate(std::string_view wallet, std::string_view tokenId) {
    const auto address = EthereumAddress::Parse(wallet);
    const Word id = AbiWord::FromDecimal(tokenId);
    std::lock_guard lock(_mutex);
    // A wallet's first association creates its list. Ids are neither checked against _tokens nor
    // deduplicated: associating the same token twice lists and counts it twice.
    _associations[address].push_back(id);
}

ContractOutcome AssociationContract::Execute(std::span<const std::uint8_t> callData) const {
    // The four selector bytes must be there before callData[0] to callData[3] are read and
    // subspan(4) is taken.
    if (callData.size() < 4) {
        return Reverted();
    }
    const auto read = _reads.find(SelectorValue({callData[0], callData[1], callData[2], callData[3]}));
    if (read == _reads.end()) {
        return Reverted();
    }
    std::lock_guard lock(_mutex);
    return Answer(read->second, callData.subspan(4));
}

// Must be called with _mutex held, as Execute does, since it reads the maps by reference while
// encoding.
ContractOutcome AssociationContract::Answer(Read read, std::span<const std::uint8_t> arguments) const {
    switch (read) {
        case Read::GameplayLock:
            return Returned(ReturnData::Words({AbiWord::FromUint64(_gameplayLock)}));
        case Read::AddressAssociations:
        case Read::AssociationCount:
        case Read::AssociationByIndex: {
            const auto wallet = AddressArgument(arguments, 0);
            if (!wallet) return Reverted();
            const auto found = _associations.find(*wallet);
            const std::vector<Word> none;
            // Both branches are const lvalues, so ids refers to the stored vector without a copy.
            // A wallet that was never associated reads as an empty list: count 0 and an empty
            // array, not a revert.
            const std::vector<Word>& ids = found == _associations.end() ? none : found->second;
            if (read == Read::AddressAssociations) return Returned(ReturnData::WordArray(ids));
            if (read == Read::AssociationCount) return Returned(ReturnData::Words({AbiWord::FromUint64(ids.size())}));
            const auto index = ArgumentWord(arguments, 1);
            if (!index) return Reverted();
            const auto position = AbiWord::ToUint64(*index);
            // An index without a uint64 value counts as past the end. With three ids, index 2 is
            // answered and index 3 panics; with an empty list every index panics.
            if (!position || *position >= ids.size()) {
                return Reverted(ReturnData::PanicRevert(kPanicOutOfBounds), kOutOfBounds);
            }
            return Returned(ReturnData::Words({ids[*position]}));
        }
        case Read::TokenUri:
        case Read::OwnerOf:
        case Read::Items: {
            const auto id = ArgumentWord(arguments, 0);
            if (!id) return Reverted();
            const auto token = _tokens.find(*id);
            if (read == Read::Items) {
                // A public mapping's getter: an unknown key reads as all zeros.
                return Returned(token == _tokens.end() ? std::vector<std::uint8_t>(5 * AbiWord::kSize, 0)
                                                       : ReturnData::Words(token->second.items));
            }
            if (token == _tokens.end()) {
                return Reverted(ReturnData::ErrorRevert(kInvalidToken), kInvalidToken);
            }
            return Returned(read == Read::TokenUri ? ReturnData::String(token->second.uri)
                                                   : ReturnData::Words({AddressWord(token->second.owner)}));
        }
    }
    // Each case above returns, so this is reached only by a value outside the enumerators.
    return Reverted();
}

}  // namespace devworld
