/*
 * Checks how connection URIs are written, read back, refused and stripped of their key. The form
 * is a scheme, a topic, a version after the at sign, and a query with the bridge's address and the
 * key. Parse gives an empty result for text it refuses, so the tests check the result before
 * reading its fields.
 */
#include "services/walletconnect/ConnectionUri.h"

#include <gtest/gtest.h>

namespace services {
namespace {

constexpr const char* kTopic = "6c1e2f3a-9b8d-4c7e-a5f4-0d1e2c3b4a59";
// 64 hex digits, that is 32 bytes. The refusal cases cut it or replace it to break just this part.
constexpr const char* kKey = "8f2c1a9e4b7d3f6051e2a4c8b9d07e6f3a5c1b2d4e6f708192a3b4c5d6e7f809";

TEST(ConnectionUri, WritesTheFormWalletsRead) {
    const ConnectionUri remote{kTopic, "1", "https://bridge.example.org", kKey};
    EXPECT_EQ(remote.ToString(), std::string("wc:") + kTopic + "@1?bridge=https%3A%2F%2Fbridge.example.org&key=" + kKey);
    const ConnectionUri local{kTopic, "1", "http://127.0.0.1:5001", kKey};
    EXPECT_EQ(local.ToString(), std::string("wc:") + kTopic + "@1?bridge=http%3A%2F%2F127.0.0.1%3A5001&key=" + kKey);
}

TEST(ConnectionUri, ReadsBackWhatItWrites) {
    // The bridge address has a query of its own and a space. Were it not escaped, its "&y=a b"
    // would be read as a separate parameter of the outer URI.
    const ConnectionUri written{kTopic, "1", "https://bridge.example.org/path?x=1&y=a b", kKey};
    const auto read = ConnectionUri::Parse(written.ToString());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->handshakeTopic, kTopic);
    EXPECT_EQ(read->version, "1");
    EXPECT_EQ(read->bridgeUrl, written.bridgeUrl);
    EXPECT_EQ(read->keyHex, kKey);
}

TEST(ConnectionUri, ReadsParametersInAnyOrderAmongOthers) {
    // The scheme is accepted in capitals, and a parameter that is not known is passed over.
    const auto read = ConnectionUri::Parse(std::string("WC:") + kTopic + "@1?key=" + kKey + "&extra=1&bridge=https%3A%2F%2Fb.example");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->bridgeUrl, "https://b.example");
    EXPECT_EQ(read->keyHex, kKey);
}

TEST(ConnectionUri, RefusesWhatIsNoConnectionUri) {
    const std::string topic = kTopic;
    const std::string key = kKey;
    // Each text is a good URI with one thing wrong. The short key has 62 digits, the next one has
    // the right length but the letter g, and the broken escape ends after "%2".
    const std::pair<const char*, std::string> cases[] = {
        {"another scheme", "wx:" + topic + "@1?bridge=https%3A%2F%2Fb&key=" + key},
        {"no version", "wc:" + topic + "?bridge=https%3A%2F%2Fb&key=" + key},
        {"no topic", "wc:@1?bridge=https%3A%2F%2Fb&key=" + key},
        {"no query", "wc:" + topic + "@1"},
        {"no bridge", "wc:" + topic + "@1?key=" + key},
        {"no key", "wc:" + topic + "@1?bridge=https%3A%2F%2Fb"},
        {"short key", "wc:" + topic + "@1?bridge=https%3A%2F%2Fb&key=" + key.substr(2)},
        {"key not hex", "wc:" + topic + "@1?bridge=https%3A%2F%2Fb&key=" + std::string(64, 'g')},
        {"broken escape", "wc:" + topic + "@1?bridge=https%3A%2&key=" + key},
    };
    for (const auto& [name, text] : cases) {
        // The name goes into the message, so that a failure tells which case was accepted without
        // printing the key.
        EXPECT_FALSE(ConnectionUri::Parse(text)) << name;
    }
}

TEST(ConnectionUri, RedactionRemovesTheKeyParameterAndKeepsTheRest) {
    const std::string key = kKey;
    // The separator must go along with the key: a leading key leaves the question mark to the next
    // parameter, and a key that stood alone takes the question mark with it. Capitals and repeated
    // keys are removed too, but "monkey" stays, since the whole name has to match.
    const std::pair<std::string, std::string> cases[] = {
        {"wc:t@1?bridge=http%3A%2F%2Fb&key=" + key, "wc:t@1?bridge=http%3A%2F%2Fb"},
        {"wc:t@1?key=" + key + "&bridge=x", "wc:t@1?bridge=x"},
        {"wc:t@1?key=" + key, "wc:t@1"},
        {"wc:t@1?bridge=x&KEY=" + key + "&flag#frag", "wc:t@1?bridge=x&flag#frag"},
        {"wc:t@1?bridge=x&key=" + key + "&key=" + key, "wc:t@1?bridge=x"},
        {"wc:t@1?bridge=x&monkey=1", "wc:t@1?bridge=x&monkey=1"},
        {"wc:t@1", "wc:t@1"},
    };
    for (const auto& [uri, expected] : cases) {
        EXPECT_EQ(ConnectionUri::Redacted(uri), expected) << uri;
    }
}

TEST(ConnectionUri, EncodesComponentsAsEncodeUriComponent) {
    // Letters, digits and -_.!~*'() stay as they are. A space becomes %20, not a plus sign.
    EXPECT_EQ(ConnectionUri::EncodeComponent("Az09-_.!~*'() :/?#&=+%@"), "Az09-_.!~*'()%20%3A%2F%3F%23%26%3D%2B%25%40");
    // Lower-case escapes are accepted, and a plus sign stays a plus sign, unlike in form encoding.
    EXPECT_EQ(ConnectionUri::DecodeComponent("%3a%2F+x"), ":/+x");
}

}  // namespace
}  // namespace services
