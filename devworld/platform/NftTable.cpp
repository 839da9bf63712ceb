/*
 * Keeps each NFT's token amount as text together with the time its rewarding window ends, in a map
 * guarded by a mutex. Amounts become whole hundredths just for adding a reward and are then
 * formatted back. Crediting and the window query both compare the stored end with the same clock.
 */
#include "devworld/platform/NftTable.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace devworld {

using Drelt::Platform::TKClient::ContractType;
using Drelt::Platform::TKClient::RewardingWindow;
using Drelt::Platform::TKClient::TokenBalance;

namespace {

// "12.25" -> 1225, so rewards add up exactly; nothing for other text.
std::optional<std::int64_t> ParseHundredths(std::string_view text) {
    const auto point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    std::int64_t units = 0;
    std::int64_t cents = 0;
    // from_chars stops at the first character it cannot use, so comparing its end pointer refuses
    // "12a". At most 15 characters keeps the value times 100 well inside 64 bits.
    const auto readDigits = [](std::string_view digits, std::int64_t& value) {
        return !digits.empty() && digits.size() <= 15 &&
               std::from_chars(digits.data(), digits.data() + digits.size(), value).ptr == digits.data() + digits.size();
    };
    // Refuses "12.", ".5" and "1.234".
    if (!readDigits(whole, units) || fraction.size() > 2 || (!fraction.empty() && !readDigits(fraction, cents)) ||
        (point != std::string_view::npos && fraction.empty())) {
        return std::nullopt;
    }
    // A single decimal counts tenths: "2.5" is 200 + 50 = 250, while "2.05" is 205.
    return units * 100 + (fraction.size() == 1 ? cents * 10 : cents);
}

std::string FormatHundredths(std::int64_t hundredths) {
    std::string text = std::to_string(hundredths / 100);
    // Trailing zeros are dropped: 1225 gives "12.25", 1250 gives "12.5", 1205 gives "12.05" and
    // 1200 gives "12".
    if (const std::int64_t cents = hundredths % 100; cents != 0) {
        text += '.';
        text += static_cast<char>('0' + cents / 10);
        if (cents % 10 != 0) {
            text += static_cast<char>('0' + cents % 10);
        }
    }
    return text;
}

}  // namespace

NftTable::NftTable(engine::Clock& clock) : _clock(clock) {}

void NftTable::Seed(const SeededNft& nft) {
    const auto windowEnd = _clock.Now() + nft.rewardingWindow;
    std::lock_guard lock(_mutex);
    _nfts[nft.nftId] = Earnings{nft.tokens, windowEnd};
}

bool NftTable::CreditCompletedLevel(const std::string& nftId) {
    // Parsed once, to 225. The result is dereferenced unchecked, so LevelReward must stay text
    // that ParseHundredths accepts.
    static const std::int64_t reward = *ParseHundredths(LevelReward);
    const auto now = _clock.Now();
    std::lock_guard lock(_mutex);
    const auto found = _nfts.find(nftId);
    // A window ending exactly now is closed, in line with WindowOf, which then reports 0.
    if (found == _nfts.end() || found->second.windowEnd <= now) {
        return false;
    }
    const auto tokens = ParseHundredths(found->second.tokens);
    if (!tokens) {
        return false;
    }
    // Tokens of "10" become 1000 + 225 = 1225, stored as "12.25".
    found->second.tokens = FormatHundredths(*tokens + reward);
    return true;
}

TokenBalance NftTable::BalanceOf(const std::string& nftId) const {
    TokenBalance balance;
    balance.__set_ct(ContractType::ZOT);
    balance.__set_nftID(nftId);
    std::lock_guard lock(_mutex);
    const auto found = _nfts.find(nftId);
    balance.__set_tokens(found == _nfts.end() ? "0" : found->second.tokens);
    return balance;
}

RewardingWindow NftTable::WindowOf(const std::string& nftId) const {
    RewardingWindow window;
    window.__set_nftID(nftId);
    const auto now = _clock.Now();
    std::lock_guard lock(_mutex);
    const auto found = _nfts.find(nftId);
    const auto left = found == _nfts.end() ? engine::Clock::Duration::zero()
                                           : std::max(engine::Clock::Duration::zero(), found->second.windowEnd - now);
    // The cast drops fractions: 1.9 seconds left reads as 1, and the last part of a second reads
    // as 0 while a level can still be credited.
    window.__set_secs(std::chrono::duration_cast<std::chrono::seconds>(left).count());
    return window;
}

}  // namespace devworld
