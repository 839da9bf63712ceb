/*
 * Converts between decimal text, 64-bit integers and 32-byte big-endian words, one byte at a time
 * because a word is wider than the built-in integers. FromDecimal multiplies and adds, ToDecimal
 * divides, and FitsIn is the range test that FromDecimal and ToUint64 share.
 */
#include "services/evm/AbiWord.h"

#include "services/evm/AbiError.h"

#include <algorithm>

namespace services {
namespace {

AbiError TooLarge(unsigned bits) { return AbiError("the value does not fit in " + std::to_string(bits) + " bits"); }

}  // namespace

AbiWord::Bytes AbiWord::FromDecimal(std::string_view text, unsigned bits) {
    if (text.empty()) {
        throw AbiError("an unsigned integer needs at least one digit");
    }
    Bytes word{};
    for (const char digit : text) {
        if (digit < '0' || digit > '9') {
            throw AbiError("an unsigned integer takes only the digits 0-9");
        }
        // word = word * 10 + digit, from the lowest byte up.
        unsigned carry = static_cast<unsigned>(digit - '0');
        // With "256", the first two digits leave 25 in the last byte; 25 * 10 + 6 = 256 then
        // stores 0 there and carries 1 into the byte before it. The carry never exceeds 9, since
        // 255 * 10 + 9 = 2559.
        for (std::size_t i = kSize; i-- > 0;) {
            const unsigned value = word[i] * 10u + carry;
            word[i] = static_cast<std::uint8_t>(value & 0xFF);
            carry = value >> 8;
        }
        // A carry out of the top byte means the number passed 256 bits. Without this test it would
        // wrap, and FitsIn would judge only what is left.
        if (carry != 0) {
            throw TooLarge(bits);
        }
    }
    if (!FitsIn(word, bits)) {
        throw TooLarge(bits);
    }
    return word;
}

AbiWord::Bytes AbiWord::FromUint64(std::uint64_t value) {
    Bytes word{};
    // Fills bytes 31 down to 24; the test compares i before decrementing it, so the unsigned index
    // stops in time.
    for (std::size_t i = kSize; i-- > kSize - 8;) {
        word[i] = static_cast<std::uint8_t>(value & 0xFF);
        value >>= 8;
    }
    return word;
}

std::string AbiWord::ToDecimal(std::span<const std::uint8_t, kSize> word) {
    Bytes rest{};
    std::copy(word.begin(), word.end(), rest.begin());
    std::string digits;
    // Repeated division by 10 from the highest byte down; the remainders are the digits.
    while (std::any_of(rest.begin(), rest.end(), [](std::uint8_t byte) { return byte != 0; })) {
        unsigned remainder = 0;
        // For 256, stored as 1 and 0 in the last two bytes, 1 gives quotient 0 and remainder 1,
        // then 1 << 8 | 0 gives 25 and remainder 6. The next passes yield 5 and 2, so the digits
        // come out as "652" and are reversed below.
        for (std::uint8_t& byte : rest) {
            const unsigned value = remainder << 8 | byte;
            byte = static_cast<std::uint8_t>(value / 10);
            remainder = value % 10;
        }
        digits += static_cast<char>('0' + remainder);
    }
    if (digits.empty()) {
        return "0";
    }
    std::reverse(digits.begin(), digits.end());
    return digits;
}

std::optional<std::uint64_t> AbiWord::ToUint64(std::span<const std::uint8_t, kSize> word) {
    if (!FitsIn(word, 64)) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (std::size_t i = kSize - 8; i < kSize; ++i) {
        value = value << 8 | word[i];
    }
    return value;
}

bool AbiWord::FitsIn(std::span<const std::uint8_t, kSize> word, unsigned bits) {
    // Also guards the arithmetic below, where a width above 256 would make the unsigned indexes
    // wrap.
    if (bits >= 256) {
        return true;
    }
    const std::size_t wholeBytes = bits / 8;
    const std::size_t firstUsed = kSize - wholeBytes;
    const unsigned partialBits = bits % 8;
    // For 12 bits, firstUsed is 31 and partialBits is 4, so bytes 0 to 29 must be zero and byte 30
    // must be below 16.
    const std::size_t zeroUntil = partialBits == 0 ? firstUsed : firstUsed - 1;
    if (std::any_of(word.begin(), word.begin() + static_cast<std::ptrdiff_t>(zeroUntil),
                    [](std::uint8_t byte) { return byte != 0; })) {
        return false;
    }
    return partialBits == 0 || (word[firstUsed - 1] >> partialBits) == 0;
}

}  // namespace services
