/*
 * Checks the cipher that seals a message into a JSON envelope of data, hmac and iv, and opens it
 * again. Fixed vectors pin the exact output in both directions; the other tests spoil one part of
 * a good envelope at a time and expect Open to return a failure text and no plaintext. Only a key
 * of the wrong length makes the class throw. The small helpers build envelopes and alter hex
 * digits, so that each case differs from a valid one in a single respect.
 */
#include "services/walletconnect/PayloadCipher.h"

#include "services/evm/Hex.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cctype>

namespace services {
namespace {

using Json = nlohmann::json;

// Dereferences the decoded result unchecked, so it may be given only valid hex.
std::vector<std::uint8_t> Bytes(std::string_view hex) { return *Hex::Decode(hex); }

// One known message; all the fields are hex except the name and the plaintext.
struct Vector {
    const char* name;
    const char* key;
    const char* iv;
    const char* plaintext;
    const char* data;
    const char* hmac;
};

// The second text fills its last block exactly. Padding adds at least one byte, so a whole further
// block of 16 is appended there.
const Vector kVectors[] = {
    {"session request", "8f2c1a9e4b7d3f6051e2a4c8b9d07e6f3a5c1b2d4e6f708192a3b4c5d6e7f809", "1c2b3a495867f6e5d4c3b2a190817263",
     R"({"id":1700000000000123,"jsonrpc":"2.0","method":"wc_sessionRequest","params":[{"peerId":"3f1a6c2e-8b4d-4f7a-9e21-5c6d7e8f9a0b","peerMeta":{"description":"Example dApp","url":"https://example.com","icons":["https://example.com/icon.png"],"name":"Example"},"chainId":137}]})",
     "78bc0dcfc60e53fa38feb113f1ffa08325a863cd6eec5282a9bf10831368f3f95d0332816ec2daa8aac80f8fbdc7c24198d3ab18eddcb11d8eb3a23968008630b7d09885e08f8724324bd79be5d8255e1b4205fdbed39b55ca45a63ad05d1f9c130d0909d3be3cc960e36f886d6e8df8b5eb6dd9979bee7ab17778ee5d837b77f081a29eba6a126f2d804cbac5a0a700158ad3d901cb9ccc64efe2bef062217ae13dd2961c424f9a209c0df379085c66eb62d2d15ba43c55ccb39852d549a9f878bcb20ec5e68b16a996529aee851077c487a0bc4651f237d4fea5668d8ce768ca01a882eaaf439e6782b0e605381e052961c4ca3c5cdc0d6bf4a99e904bd97d6b6163b670b4b2b4da4306e077d27c3c",
     "0bbb2d1daa1d27ea15312c71d2a330b8c67ad7fb33edd1495574be8341328e97"},
    {"approval (whole padding block)", "8f2c1a9e4b7d3f6051e2a4c8b9d07e6f3a5c1b2d4e6f708192a3b4c5d6e7f809", "a0b1c2d3e4f5061728394a5b6c7d8e9f",
     R"({"id":1700000000000123,"jsonrpc":"2.0","result":{"approved":true,"chainId":137,"networkId":0,"accounts":["0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAed"],"rpcUrl":"","peerId":"0d9b5f4e-7c3a-4b21-8e6f-a1b2c3d4e5f6","peerMeta":{"description":"Example test wallet","url":"https://wallet.example.com","icons":["https://wallet.example.com/icon.png"],"name":"Example Wallet"}}})",
     "88a825662b0459e18423b8fc5284d9cf7d137215e63160045b3777548bc9cf3134a062894475b6e5a3b692a37cb7b750b395860c13202af543ef8ae0be9517c5bc29fa99fa972ff67c807c10702b04c4f5930d047cf45e0d0fe281b8365fdfdbe019fbe810b152e36223b559aebbe5f1b982000d62f205d5c4888a5c4500c5d343cbcf341d477da15c6ee146ec02851400ec3d92ec98d1ae0aaef7f2a8d0aa4ab7f3e284b0e91eed47046853389852a9471b2f09c595cb0ce7ddcd54e3fa7d2101187945ee78d697b54e1f729d5960c9bd6b91b20234583d4fe77f5b0821fce9160789e9b2e07b72da4af7e0ab31a84573ec4c22c65459e8501470b74181f91d1fb8b2fd4567eba36138ae2b17efc8c8aa50a6e3ac32388957f98d045efe0f9f51b73f90d205f043eeae2be37813f95f5424d026af433b86f240c28c3135e7dfd87e545e2ce8c11192dcb2a930b2083deea772a99a8dc6d4a78c9560aae88c69625cbd53cff0a94098b85bef778198c36bfb0c02422509565d147d895a86b519",
     "e55bd2ec19fb89122ef8a78358497139ab50a413e9f98d666ce2ba5bc70dc5b5"},
    {"end of session from another implementation", "5caa3a74154cee16bd1b570a1330be46e086474ac2f4720530662ef1a469662c",
     "89ef1d6728bac2f1dcde2ef9330d2bb8",
     R"({"id":1554098597199736,"jsonrpc":"2.0","method":"wc_sessionUpdate","params":[{"approved":false,"chainId":null,"accounts":null}]})",
     "1b3db3674de082d65455eba0ae61cfe7e681c8ef1132e60c8dbd8e52daf18f4fea42cc76366c83351dab6dca52682ff81f828753f89a21e1cc46587ca51ccd353914ffdd3b0394acfee392be6c22b3db9237d3f717a3777e3577dd70408c089a4c9c85130a68c43b0a8aadb00f1b8a8558798104e67aa4ff027b35d4b989e7fd3988d5dcdd563105767670be735b21c4",
     "a33f868e793ca4fcca964bcb64430f65e2f1ca7a779febeaf94c5373d6df48b3"},
};

// The texts are put in as given, without checking, which lets the tests build malformed envelopes
// as well.
std::string Envelope(std::string_view data, std::string_view hmac, std::string_view iv) {
    return Json{{"data", data}, {"hmac", hmac}, {"iv", iv}}.dump();
}

// Always yields another valid digit: 0 becomes 1 and anything else becomes 0. The result fails by
// its content and not by its format. The position must lie within the text.
std::string FlipDigit(std::string hex, std::size_t at) {
    hex[at] = hex[at] == '0' ? '1' : '0';
    return hex;
}

std::string Upper(std::string text) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char may have.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

TEST(PayloadCipher, ReproducesTheReferenceVectorsBothWays) {
    for (const Vector& vector : kVectors) {
        SCOPED_TRACE(vector.name);
        const PayloadCipher cipher(Bytes(vector.key));
        // Both sides are parsed before comparing, so the order of the fields and the spacing do
        // not matter.
        EXPECT_EQ(Json::parse(cipher.SealWithIv(vector.plaintext, Bytes(vector.iv))),
                  Json::parse(Envelope(vector.data, vector.hmac, vector.iv)));
        const auto opened = cipher.Open(Envelope(vector.data, vector.hmac, vector.iv));
        ASSERT_TRUE(opened.plaintext) << opened.failure;
        EXPECT_EQ(*opened.plaintext, vector.plaintext);
    }
}

TEST(PayloadCipher, SealsEveryMessageUnderAFreshIv) {
    const PayloadCipher cipher(Bytes(kVectors[0].key));
    const auto first = Json::parse(cipher.Seal("{}"));
    const auto second = Json::parse(cipher.Seal("{}"));
    // The same text under the same key must not give the same envelope, since a repeated iv would
    // show that two messages begin alike.
    EXPECT_NE(first["iv"], second["iv"]);
    // An iv of 16 bytes makes 32 hex digits.
    EXPECT_EQ(first["iv"].get<std::string>().size(), 32u);
    EXPECT_EQ(cipher.Open(second.dump()).plaintext, "{}");
}

TEST(PayloadCipher, DropsWhatFailsTheChecksWithoutQuotingIt) {
    const Vector& a = kVectors[0];
    // Replaces the first byte, 8f, with 00. The key keeps its 32 bytes, so the constructor accepts
    // it and the failure comes from Open.
    const std::string otherKey = "00" + std::string(a.key).substr(2);
    struct Case {
        const char* name;
        std::string key;
        std::string envelope;
    };
    // The first four are well formed and fail because the HMAC does not match; a changed iv counts
    // there too, as the HMAC covers it. The others are malformed: 30 hex digits of data, for
    // example, are 15 bytes, one short of a block, and the shortened iv is 15 bytes as well.
    const Case cases[] = {
        {"hmac digit changed", a.key, Envelope(a.data, FlipDigit(a.hmac, 10), a.iv)},
        {"iv digit changed", a.key, Envelope(a.data, a.hmac, FlipDigit(a.iv, 0))},
        {"data digit changed", a.key, Envelope(FlipDigit(a.data, 100), a.hmac, a.iv)},
        {"another key", otherKey, Envelope(a.data, a.hmac, a.iv)},
        {"not JSON", a.key, "{\"data\": \"78bc"},
        {"JSON but not an object", a.key, "[1,2]"},
        {"hmac missing", a.key, Json{{"data", a.data}, {"iv", a.iv}}.dump()},
        {"iv not hex", a.key, Envelope(a.data, a.hmac, "zz2b3a495867f6e5d4c3b2a190817263")},
        {"iv too short", a.key, Envelope(a.data, a.hmac, std::string(a.iv).substr(2))},
        {"data not whole blocks", a.key, Envelope(std::string(a.data).substr(0, 30), a.hmac, a.iv)},
        {"data empty", a.key, Envelope("", a.hmac, a.iv)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Open reports bad input in its result and does not throw, even when the envelope is not
        // JSON.
        const auto opened = PayloadCipher(Bytes(test.key)).Open(test.envelope);
        EXPECT_FALSE(opened.plaintext);
        EXPECT_FALSE(opened.failure.empty());
        // The sealed text contains "wc_sessionRequest", so finding this piece in the failure would
        // mean that message content had leaked into it.
        EXPECT_EQ(opened.failure.find("wc_session"), std::string::npos);
    }
}

TEST(PayloadCipher, AcceptsUpperCaseAndPrefixedHex) {
    const Vector& b = kVectors[1];
    const PayloadCipher cipher(Bytes(b.key));
    // The HMAC has to be compared as bytes: as texts, the capitals would not match.
    EXPECT_EQ(cipher.Open(Envelope(Upper(b.data), Upper(b.hmac), Upper(b.iv))).plaintext, b.plaintext);
    // A 0x prefix is dropped in decoding and so does not count towards the data or its HMAC.
    EXPECT_EQ(cipher.Open(Envelope(std::string("0x") + b.data, b.hmac, b.iv)).plaintext, b.plaintext);
}

TEST(PayloadCipher, DropsABadPaddingEvenUnderAValidHmac) {
    // The last block of vector A cut off leaves ciphertext whose padding cannot be right; the
    // HMAC over it is made anew, as only a holder of the key could.
    const Vector& a = kVectors[0];
    const auto key = Bytes(a.key);
    const auto iv = Bytes(a.iv);
    // 32 hex digits are one block of 16 bytes. What is left decrypts as before but ends in
    // ordinary JSON text, whose last character is above 16 and so cannot be a padding length.
    auto data = Bytes(std::string(a.data).substr(0, std::string(a.data).size() - 32));
    // The HMAC is taken over the data followed by the iv. In the other order it would not match,
    // and Open would stop before it reached the padding.
    std::vector<std::uint8_t> signed_(data);
    signed_.insert(signed_.end(), iv.begin(), iv.end());
    std::uint8_t mac[32];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), signed_.data(), signed_.size(), mac, &length);

    // The span takes the length that HMAC reported, 32 bytes for SHA-256.
    const auto opened = PayloadCipher(key).Open(Envelope(Hex::Encode(data), Hex::Encode({mac, length}), a.iv));
    EXPECT_FALSE(opened.plaintext);
    // The exact text matters here: it shows that the envelope passed the HMAC check and was
    // refused for its padding.
    EXPECT_EQ(opened.failure, "the padding is invalid");
}

TEST(PayloadCipher, RefusesAKeyThatIsNot32Bytes) {
    // 16 bytes would be a valid key length for AES itself, yet the constructor takes only 32.
    EXPECT_THROW(PayloadCipher(std::vector<std::uint8_t>(16)), std::invalid_argument);
}

}  // namespace
}  // namespace services
