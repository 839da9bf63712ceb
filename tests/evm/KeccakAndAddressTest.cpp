/*
 * Checks the hash, the function selectors and the address handling that contract calls rest on,
 * against fixed expected values. Selectors and EIP-55 checksums are both defined through
 * Keccak-256, so when several of these tests fail together, the hash test is the one to look at
 * first.
 */
#include "services/evm/AbiError.h"
#include "services/evm/AbiFunction.h"
#include "services/evm/EthereumAddress.h"
#include "services/evm/Hex.h"
#include "services/evm/Keccak256.h"
#include "tests/evm/EvmTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace services::test {
namespace {

// SHA3-256 shares the permutation but pads its input differently, so even the empty input tells
// the two apart. Keccak-256 takes in blocks of 136 bytes, which is why the lengths 135 and 136 are
// tried.
TEST(Keccak256, IsEthereumsKeccakAndNotSha3) {
    const struct {
        std::string input;
        const char* digest;
    } cases[] = {
        {"", "c5d2460186f7233c927e7db2dcc703c0e500b653ca82273b7bfad8045d85a470"},
        {"abc", "4e03657aea45a94fc7d47ba826c8d667c0d1e6e33a64a036ec44f58fa12d6c45"},
        // One byte of the block left: the padding is the single byte 0x81.
        {std::string(135, 'a'), "34367dc248bbd832f4e3e69dfaac2f92638bd0bbd18f2912ba4ef454919cf446"},
        // A whole extra block of padding.
        {std::string(136, 'a'), "a6c4d403279fe3e0af03729caada8374b5ca54d8065329a3ebcaeb4b60aa386e"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.size());
        EXPECT_EQ(Hex::Encode(Keccak256::Of(c.input)), c.digest);
    }
}

// A selector is the first four bytes of the hash of the signature, so a changed parameter type in
// the ABI file changes it, and the contract would no longer recognise the call.
TEST(AbiFunction, SelectorsOfTheShippedAbiMatchTheContract) {
    const struct {
        const char* name;
        const char* signature;
        const char* selector;
    } cases[] = {
        {"getAddressAssociations", "getAddressAssociations(address)", "0d0fd208"},
        {"getAssociationCount", "getAssociationCount(address)", "d23ff963"},
        {"getAssociationByAddressIndex", "getAssociationByAddressIndex(address,uint256)", "5b452c96"},
        {"tokenURI", "tokenURI(uint256)", "c87b56dd"},
        {"ownerOf", "ownerOf(uint256)", "6352211e"},
        {"gameplayLock", "gameplayLock()", "f19f8d5a"},
        {"items", "items(uint256)", "bfb231d2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AbiFunction& function = ShippedAbi().Function(c.name);
        EXPECT_EQ(function.Signature(), c.signature);
        EXPECT_EQ(Hex::Encode(function.SelectorBytes()), c.selector);
    }
}

TEST(AbiFunction, RevertSelectorsAndTheUintAlias) {
    EXPECT_EQ(Hex::Encode(AbiFunction("Error", {{"", "string"}}, {}).SelectorBytes()), "08c379a0");
    // The alias uint has to be hashed as uint256; hashing Panic(uint) would give another selector.
    EXPECT_EQ(Hex::Encode(AbiFunction("Panic", {{"code", "uint"}}, {}).SelectorBytes()), "4e487b71");
    EXPECT_THROW(AbiFunction("f", {{"", "bytes4"}}, {}).Signature(), AbiError);
}

TEST(EthereumAddress, ChecksumOfTheLowerCaseFormGivesEip55) {
    // The last two addresses are edge cases: the letters of their checksummed forms are all upper
    // case and all lower case.
    for (const std::string expected :
         {"0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAed", "0xfB6916095ca1df60bB79Ce92cE3Ea74c37c5d359",
          "0xdbF03B407c01E7cD3CBea99509d93f8DDDC8C6FB", "0xD1220A0cf47c7B9Be7A2E6BA89F429762e7b9aDb",
          "0x52908400098527886E0F7030069857D2E4169EE7", "0xde709f2102306220921060314715629080e2fb77"}) {
        std::string lower = expected;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        const auto address = EthereumAddress::Parse(lower);
        EXPECT_EQ(EthereumAddress::Checksummed(address), expected);
        EXPECT_EQ(EthereumAddress::LowerCase(EthereumAddress::Parse(expected)), lower);
    }
}

TEST(EthereumAddress, RefusesAnythingButZeroXAndFortyHexDigits) {
    // The last text has the right length of 42 characters, but a leading space stands in for one
    // digit, so a length check alone would let it through.
    for (const char* text : {"", "0x", "5aaeb6053f3e94c9b9a09f33669435e7ef1beaed",
                             "0x5aaeb6053f3e94c9b9a09f33669435e7ef1beae", "0x5aaeb6053f3e94c9b9a09f33669435e7ef1beaed0",
                             "0x5aaeb6053f3e94c9b9a09f33669435e7ef1beaeg", " 0x5aaeb6053f3e94c9b9a09f33669435e7ef1beae"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(EthereumAddress::Parse(text), AbiError);
    }
    EXPECT_NO_THROW(EthereumAddress::Parse("0X5AAEB6053F3E94C9B9A09F33669435E7EF1BEAED"));
}

}  // namespace
}  // namespace services::test
