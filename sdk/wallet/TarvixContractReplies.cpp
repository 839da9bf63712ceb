/*
 * Turns contract reply texts into token ids, numbers and the lock decision, keeping no state. A
 * list passes through WithoutListPunctuation and then AssociationIds, which accepts any text;
 * numbers and records are strict and throw std::invalid_argument. For the lock, BirthMilliseconds
 * takes DOB from the record and IsLockOver compares it with the clock.
 */
#include "sdk/wallet/TarvixContractReplies.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <stdexcept>

#include "sdk/wallet/TKJsonMembers.h"

namespace Tarvix {

std::string TarvixContractReplies::WithoutListPunctuation(std::string reply) {
    std::erase_if(reply, [](char c) { return c == '"' || c == '[' || c == ']'; });
    return reply;
}

std::vector<std::string> TarvixContractReplies::AssociationIds(const std::string& cleanedReply) {
    std::vector<std::string> ids;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = cleanedReply.find(',', start);
        // After the last comma `comma` is npos, so the length is large enough for substr to take
        // the rest. "5,7" gives "5" and "7"; "5," gives "5" and "".
        ids.push_back(cleanedReply.substr(start, comma - start));
        if (comma == std::string::npos) {
            return ids;
        }
        start = comma + 1;
    }
}

std::int64_t TarvixContractReplies::WholeNumber(std::string_view text, std::string_view what) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        throw std::invalid_argument(std::string(what) + " is not a whole number: '" + std::string(text) + "'");
    }
    return value;
}

std::int64_t TarvixContractReplies::BirthMilliseconds(const std::string& itemsReply) {
    // With exceptions switched off, malformed JSON gives a discarded value, which is not an object
    // and so fails the same check as a list or a number.
    const nlohmann::json record = nlohmann::json::parse(itemsReply, nullptr, false);
    if (!record.is_object()) {
        throw std::invalid_argument("The items reply is not a record: '" + itemsReply + "'");
    }
    return WholeNumber(TKJsonMembers::Text(record, "DOB"), "The NFT's DOB");
}

bool TarvixContractReplies::IsLockOver(std::int64_t lockSeconds, std::int64_t birthMilliseconds,
                                       std::chrono::system_clock::time_point now) {
    const std::int64_t nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    std::int64_t lockMs = 0;
    std::int64_t lockEnd = 0;
    // A lock or birth beyond what milliseconds hold: a huge lock is never over, a hugely negative one always.
    if (__builtin_mul_overflow(lockSeconds, 1000, &lockMs) || __builtin_sub_overflow(nowMs, lockMs, &lockEnd)) {
        return lockSeconds < 0;
    }
    // A lock of 60 s and a birth at 1000000 ms: at 1060000 ms the difference is exactly 1000000,
    // so the lock is over from that millisecond on.
    return lockEnd >= birthMilliseconds;
}

}  // namespace Tarvix
