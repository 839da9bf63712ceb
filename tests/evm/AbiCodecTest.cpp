/*
 * Checks the translation between text and contract ABI bytes without any network. Calls go from a
 * method name and text arguments to call data in hex, and return data goes from hex back to text,
 * both using the function descriptions of the shipped ABI. Each direction has a table of exact
 * expected forms and a table of inputs that must be refused with AbiError. A further test covers
 * how function descriptions are looked up and parsed.
 */
#include "services/evm/AbiDecoder.h"
#include "services/evm/AbiEncoder.h"
#include "services/evm/AbiError.h"
#include "tests/evm/EvmTestSupport.h"

#include <gtest/gtest.h>

namespace services::test {
namespace {

// The call data is the 4-byte selector followed by the encoded arguments, so the hex text has
// "0x", 8 selector digits and then 64 digits for each argument word.
std::string Encoded(const char* method, const std::vector<std::string>& arguments) {
    return "0x" + Hex::Encode(AbiEncoder::EncodeCall(ShippedAbi().Function(method), arguments));
}

// An AbiError from the lookup or the decoder passes through to the caller, which the refusal test
// relies on.
std::string Decoded(const char* method, std::string_view resultHex) {
    return AbiDecoder::DecodeResult(ShippedAbi().Function(method), Bytes(resultHex));
}

// "0x" and the given 32-byte words, each written as hex digits padded on the left.
std::string Words(std::initializer_list<std::string_view> words) {
    std::string hex = "0x";
    // "e10" becomes 61 zeros and e10. A word may have at most 64 digits, because the subtraction
    // is unsigned and would wrap for a longer one.
    for (const auto word : words) hex += std::string(64 - word.size(), '0') + std::string(word);
    return hex;
}

// Numbers and addresses are padded with zeros on the left to 32 bytes, so "12" ends in 0c. Leading
// zeros in the decimal text are accepted: "007" encodes like 7.
TEST(AbiEncoder, CallDataOfTheReferenceCalls) {
    const struct {
        const char* method;
        std::vector<std::string> arguments;
        const char* callData;
    } cases[] = {
        {"getAssociationCount", {kWallet}, "0xd23ff9630000000000000000000000005aaeb6053f3e94c9b9a09f33669435e7ef1beaed"},
        {"getAddressAssociations", {kWallet}, "0x0d0fd2080000000000000000000000005aaeb6053f3e94c9b9a09f33669435e7ef1beaed"},
        {"getAddressAssociations", {"0xdbf03b407c01e7cd3cbea99509d93f8dddc8c6fb"},
         "0x0d0fd208000000000000000000000000dbf03b407c01e7cd3cbea99509d93f8dddc8c6fb"},
        {"getAssociationByAddressIndex", {kWallet, "1"},
         "0x5b452c960000000000000000000000005aaeb6053f3e94c9b9a09f33669435e7ef1beaed"
         "0000000000000000000000000000000000000000000000000000000000000001"},
        {"tokenURI", {"12"}, "0xc87b56dd000000000000000000000000000000000000000000000000000000000000000c"},
        {"tokenURI", {kMaxUint256}, "0xc87b56ddffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"},
        // 2^64 + 5: ids are not 64-bit numbers.
        {"tokenURI", {"18446744073709551621"}, "0xc87b56dd0000000000000000000000000000000000000000000000010000000000000005"},
        {"ownerOf", {"999"}, "0x6352211e00000000000000000000000000000000000000000000000000000000000003e7"},
        {"ownerOf", {"007"}, "0x6352211e0000000000000000000000000000000000000000000000000000000000000007"},
        {"gameplayLock", {}, "0xf19f8d5a"},
        {"items", {"7"}, "0xbfb231d20000000000000000000000000000000000000000000000000000000000000007"},
    };
    for (const auto& c : cases) {
        // The last argument tells apart cases of the same method. The check for an empty list is
        // needed because gameplayLock takes none and back() requires an element.
        SCOPED_TRACE(std::string(c.method) + " " + (c.arguments.empty() ? "" : c.arguments.back()));
        EXPECT_EQ(Encoded(c.method, c.arguments), c.callData);
    }
    // The largest uint32 (the selector aside).
    EXPECT_EQ(Encoded("setGameplayLock", {"4294967295"}).substr(10), std::string(56, '0') + "ffffffff");
}

// Numbers must be plain decimal digits that fit the parameter's type: 4294967296 is one more than
// a uint32 holds. The short address has 39 digits instead of 40. The number of arguments must
// match exactly, so even a single empty text is too many for gameplayLock.
TEST(AbiEncoder, RefusesArgumentsThatDoNotEncode) {
    const struct {
        const char* method;
        std::vector<std::string> arguments;
    } cases[] = {
        {"tokenURI", {""}},
        {"tokenURI", {"-1"}},
        {"tokenURI", {"+1"}},
        {"tokenURI", {" 12"}},
        {"tokenURI", {"0x0c"}},
        {"tokenURI", {"1e3"}},
        {"tokenURI", {"12.0"}},
        // 2^256
        {"tokenURI", {"115792089237316195423570985008687907853269984665640564039457584007913129639936"}},
        {"setGameplayLock", {"4294967296"}},
        {"getAssociationCount", {""}},
        {"getAssociationCount", {"0x5aaeb6053f3e94c9b9a09f33669435e7ef1beae"}},
        {"getAssociationCount", {kWallet, "1"}},
        {"getAssociationByAddressIndex", {kWallet}},
        {"gameplayLock", {""}},
        {"setApprovalForAll", {kWallet, "yes"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " with " + std::to_string(c.arguments.size()) + " argument(s)");
        // The type matters: any other exception from the encoder fails the case.
        EXPECT_THROW(Encoded(c.method, c.arguments), AbiError);
    }
}

// A name that belongs to several overloads is refused like an unknown one, since the name alone
// cannot choose between them.
TEST(ContractAbi, FindsFunctionsByNameOnly) {
    EXPECT_THROW(ShippedAbi().Function("balanceOff"), AbiError);
    EXPECT_THROW(ShippedAbi().Function("Transfer"), AbiError);          // an event
    EXPECT_THROW(ShippedAbi().Function("safeTransferFrom"), AbiError);  // overloaded
    // The top level must be the array of entries itself, not an object that wraps it.
    EXPECT_THROW(ContractAbi::Parse(R"({"abi": []})"), AbiError);
    // A function entry without a name is refused while parsing, before anyone looks it up.
    EXPECT_THROW(ContractAbi::Parse("[{\"type\":\"function\",\"inputs\":[]}]"), AbiError);
    // A file that cannot be read is reported with the same exception type as bad content.
    EXPECT_THROW(ContractAbi::Load("/nonexistent/abi.json"), AbiError);
}

// Single values become plain text, while lists and structs become JSON whose values are all quoted
// strings, so large numbers lose no digits. For a list the first word is the offset of its data:
// in 20, 2, c, 7 the offset is 32 bytes, then follow the count 2 and the elements 12 and 7. With
// offset 40 the reading starts at the third word and skips "dead".
TEST(AbiDecoder, TextFormsOfTheReferenceReplies) {
    const struct {
        const char* method;
        std::string result;
        const char* text;
    } cases[] = {
        {"getAssociationCount", Words({"2"}), "2"},
        {"getAssociationCount", Words({"0"}), "0"},
        {"getAssociationByAddressIndex", Words({"7"}), "7"},
        {"getAssociationByAddressIndex", Words({"10000000000000005"}), "18446744073709551621"},
        {"getAssociationByAddressIndex", Words({std::string(64, 'f')}), kMaxUint256},
        {"gameplayLock", Words({"e10"}), "3600"},
        {"ownerOf", Words({"fb6916095ca1df60bb79ce92ce3ea74c37c5d359"}), kOwnerOf7},
        {"tokenURI",
         "0x0000000000000000000000000000000000000000000000000000000000000020000000000000000000000000000000000000000000000"
         "000000000000000002468747470733a2f2f6d6574612e6578616d706c652e6f72672f6e66742f31322e6a736f6e0000000000000000000"
         "0000000000000000000000000000000000000",
         "https://meta.example.org/nft/12.json"},
        {"tokenURI", Words({"20", "0"}), ""},
        {"getAddressAssociations", Words({"20", "2", "c", "7"}), R"(["12","7"])"},
        {"getAddressAssociations", Words({"20", "0"}), "[]"},
        {"items", Words({"18bd01c5680", "2", "65540d20", "c", "1"}),
         R"({"dob":"1700003600000","summonCount":"2","lastSummoned":"1700007200","summonedFrom":"12","summoned":"true"})"},
        {"items", Words({"18bcfe56800", "0", "0", "0", "0"}),
         R"({"dob":"1700000000000","summonCount":"0","lastSummoned":"0","summonedFrom":"0","summoned":"false"})"},
        // Longer than the type needs, upper-case digits, and an offset that is not 0x20.
        {"getAssociationCount", Words({"2", "ffff"}), "2"},
        {"getAssociationCount", "0x" + std::string(62, '0') + "0A", "10"},
        {"getAddressAssociations", Words({"40", "dead", "1", "3"}), R"(["3"])"},
        // A string of exactly one word has no padding; its length counts bytes, not characters.
        {"tokenURI", Words({"20", "20"}) + std::string(64, '6'), "ffffffffffffffffffffffffffffffff"},
        {"tokenURI", Words({"20", "7"}) + "466cc3bc67656c" + std::string(50, '0'), "Fl\xc3\xbcgel"},
    };
    for (const auto& c : cases) {
        // The raw result is part of the trace because several cases share a method.
        SCOPED_TRACE(std::string(c.method) + " " + c.result);
        EXPECT_EQ(Decoded(c.method, c.result), c.text);
    }
}

// The two-word replies are 64 bytes long, so an offset of 0x40 points exactly at their end and
// leaves no room for a length. A string length of 0x21 asks for 33 bytes where 32 follow. Values
// must also fit their type: 0x100000e10 has nine digits, one more than a uint32 allows, and a bool
// may only be 0 or 1.
TEST(AbiDecoder, RefusesMalformedReturnData) {
    // This is 2^64 - 1, which still fits 64 bits. Adding even one byte to it wraps round to zero,
    // so a bounds check that adds before comparing would accept it.
    const std::string huge = std::string(48, '0') + std::string(16, 'f');
    const struct {
        const char* what;
        const char* method;
        std::string result;
    } cases[] = {
        {"short word", "getAssociationCount", "0x" + std::string(62, '0')},
        {"five words short of items", "items", Words({"1", "2", "3", "4"})},
        {"offset past the end", "tokenURI", Words({"40", "0"})},
        {"offset far past the end", "tokenURI", Words({huge, "0"})},
        {"offset above 64 bits", "tokenURI", Words({"1" + std::string(63, '0'), "0"})},
        {"string longer than the data", "tokenURI", Words({"20", "21"}) + std::string(64, '6')},
        {"huge string length", "tokenURI", Words({"20", huge})},
        {"huge array count", "getAddressAssociations", Words({"20", huge})},
        {"array count above the elements", "getAddressAssociations", Words({"20", "3", "c", "7"})},
        {"uint32 with high bits", "gameplayLock", Words({"100000e10"})},
        {"address with high bytes", "ownerOf", Words({"01fb6916095ca1df60bb79ce92ce3ea74c37c5d359"})},
        {"bool of 2", "items", Words({"1", "2", "3", "4", "2"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(Decoded(c.method, c.result), AbiError);
    }
}

}  // namespace
}  // namespace services::test
