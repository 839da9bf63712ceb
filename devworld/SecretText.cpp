/*
 * Creates random secrets, compares them, hashes them and shortens them for display. Hex turns both
 * random bytes and digests into text, and Digest serves the comparison as well as the printed
 * hash. No state is kept between calls.
 */
#include "devworld/SecretText.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <array>
#include <stdexcept>
#include <vector>

namespace devworld {
namespace {

constexpr std::size_t kShownCharacters = 4;

std::string Hex(const unsigned char* bytes, std::size_t count) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        // The high four bits come first, so byte 0xAF becomes "af" and the text is twice as long
        // as the input.
        text.push_back(kDigits[bytes[i] >> 4]);
        text.push_back(kDigits[bytes[i] & 0x0f]);
    }
    return text;
}

std::array<unsigned char, SHA256_DIGEST_LENGTH> Digest(std::string_view text) {
    std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest.data());
    return digest;
}

}  // namespace

std::string SecretText::RandomHex(std::size_t byteCount) {
    std::vector<unsigned char> bytes(byteCount);
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        throw std::runtime_error("The random generator failed");
    }
    std::string text = Hex(bytes.data(), bytes.size());
    // Wipes the raw bytes before their memory is released; the returned hex text is the caller's
    // to protect.
    OPENSSL_cleanse(bytes.data(), bytes.size());
    return text;
}

bool SecretText::Equal(std::string_view a, std::string_view b) {
    // Comparing digests keeps the time independent of where, and whether, the lengths differ.
    const auto digestA = Digest(a);
    const auto digestB = Digest(b);
    // CRYPTO_memcmp looks at all bytes, whereas an ordinary comparison may stop at the first
    // difference.
    return CRYPTO_memcmp(digestA.data(), digestB.data(), digestA.size()) == 0;
}

std::string SecretText::Sha256Hex(std::string_view text) {
    const auto digest = Digest(text);
    return Hex(digest.data(), digest.size());
}

std::string SecretText::Masked(std::string_view secret) {
    // A secret of 8 characters or fewer shows nothing but the ellipsis, since four characters
    // would be half of it or more. One of 9 characters shows its first 4.
    if (secret.size() <= kShownCharacters * 2) {
        return "…";
    }
    return std::string(secret.substr(0, kShownCharacters)) + "…";
}

}  // namespace devworld
