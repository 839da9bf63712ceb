#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Tarvix {

// Reads the texts the association contract's calls hand back. Pure functions, so what a chain
// endpoint answers can be checked without one.
class TarvixContractReplies {
public:
    TarvixContractReplies() = delete;

    // A list reply ("[1,2]", "[\"1\",\"2\"]") without its quotes and brackets.
    static std::string WithoutListPunctuation(std::string reply);
    // The token ids of a getAddressAssociations reply without its punctuation: split at every
    // comma. An empty list reads as one empty id.
    static std::vector<std::string> AssociationIds(const std::string& cleanedReply);
    // The whole decimal number the text holds, nothing around it; std::invalid_argument naming
    // `what` otherwise.
    static std::int64_t WholeNumber(std::string_view text, std::string_view what);
    // The birth time (DOB) of an items record, a JSON object, in Unix milliseconds. Throws
    // std::invalid_argument for a reply that is no record or a DOB that is no whole number.
    static std::int64_t BirthMilliseconds(const std::string& itemsReply);
    // Whether a lock of `lockSeconds` after a birth at `birthMilliseconds` is over at `now`.
    static bool IsLockOver(std::int64_t lockSeconds, std::int64_t birthMilliseconds,
                           std::chrono::system_clock::time_point now);
};

}  // namespace Tarvix
