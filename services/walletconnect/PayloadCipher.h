#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace services {

// The outcome of opening an envelope: the plaintext, or why the message is dropped. The reason
// never quotes the message.
struct OpenedPayload {
    std::optional<std::string> plaintext;
    std::string failure;
};

// The encryption envelope of every bridge payload: AES-256-CBC with PKCS#7 padding under the
// session key, authenticated by HMAC-SHA256 with the same key over ciphertext || iv. The
// envelope is the JSON text {"data": hex, "hmac": hex, "iv": hex}.
class PayloadCipher {
public:
    static constexpr std::size_t KeySize = 32;
    static constexpr std::size_t IvSize = 16;

    // Throws std::invalid_argument unless the key has KeySize bytes.
    explicit PayloadCipher(std::span<const std::uint8_t> key);
    ~PayloadCipher();
    PayloadCipher(const PayloadCipher&) = delete;
    PayloadCipher& operator=(const PayloadCipher&) = delete;

    // Seals under a fresh random IV.
    std::string Seal(std::string_view plaintext) const;
    // Seals under the given IV; only for reproducing known envelopes.
    std::string SealWithIv(std::string_view plaintext, std::span<const std::uint8_t> iv) const;
    // Checks the HMAC (in constant time) before decrypting, then the padding.
    OpenedPayload Open(std::string_view envelope) const;

private:
    std::vector<std::uint8_t> _key;
};

}  // namespace services
