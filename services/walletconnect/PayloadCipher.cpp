/*
 * Seals and opens the encrypted JSON envelopes that carry bridge payloads. Sealing encrypts first
 * and then authenticates the ciphertext and IV; opening goes the other way, checking shape, sizes
 * and HMAC before it decrypts. Bad incoming data comes back as an OpenedPayload with a reason,
 * while a failure of OpenSSL itself while encrypting or computing the HMAC throws. The key is
 * fixed at construction and wiped at destruction.
 */
#include "services/walletconnect/PayloadCipher.h"

#include "services/evm/Hex.h"
#include "services/walletconnect/SecureRandom.h"

#include <nlohmann/json.hpp>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <memory>
#include <stdexcept>

namespace services {
namespace {

using Json = nlohmann::json;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kBlockSize = 16;
constexpr std::size_t kHmacSize = 32;

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

// The order is part of the format: ciphertext first, then IV. Both sides must join them alike, or
// every HMAC comparison fails.
Bytes Authenticate(const Bytes& key, std::span<const std::uint8_t> ciphertext, std::span<const std::uint8_t> iv) {
    Bytes signed_(ciphertext.begin(), ciphertext.end());
    signed_.insert(signed_.end(), iv.begin(), iv.end());
    Bytes mac(kHmacSize);
    unsigned int length = 0;
    if (HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), signed_.data(), signed_.size(), mac.data(),
             &length) == nullptr ||
        length != kHmacSize) {
        throw std::runtime_error("HMAC-SHA256 failed.");
    }
    return mac;
}

// Runs AES-256-CBC in either direction with OpenSSL's PKCS#7 padding; none when the padding of a
// decrypted message is wrong.
std::optional<Bytes> RunCipher(const Bytes& key, std::span<const std::uint8_t> iv, std::span<const std::uint8_t> input,
                               bool encrypt) {
    // OpenSSL reads 32 key bytes and 16 IV bytes from the bare pointers without knowing their
    // lengths. The constructor, SealWithIv and Open check those sizes beforehand.
    CipherContext context(EVP_CIPHER_CTX_new());
    if (!context ||
        EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1) {
        throw std::runtime_error("AES-256-CBC could not be set up.");
    }
    // PKCS#7 adds 1 to 16 bytes when encrypting, so 16 bytes of input become 32. One spare block
    // covers that.
    Bytes output(input.size() + kBlockSize);
    int written = 0;
    if (EVP_CipherUpdate(context.get(), output.data(), &written, input.data(), static_cast<int>(input.size())) != 1) {
        throw std::runtime_error("AES-256-CBC failed.");
    }
    int last = 0;
    // The final call writes the last block behind what the update wrote. When decrypting, this is
    // where wrong padding shows, so it is reported as none instead of thrown.
    if (EVP_CipherFinal_ex(context.get(), output.data() + written, &last) != 1) {
        if (encrypt) throw std::runtime_error("AES-256-CBC failed.");
        return std::nullopt;
    }
    output.resize(static_cast<std::size_t>(written + last));
    return output;
}

// None when the member is missing, is not a string or does not decode as hex.
std::optional<Bytes> HexMember(const Json& envelope, const char* name) {
    const auto found = envelope.find(name);
    if (found == envelope.end() || !found->is_string()) return std::nullopt;
    std::string_view digits = found->get_ref<const std::string&>();
    // Some peers write a 0x prefix; the digits may be of either case.
    if (digits.starts_with("0x") || digits.starts_with("0X")) digits.remove_prefix(2);
    return Hex::Decode(digits);
}

OpenedPayload Dropped(std::string reason) { return OpenedPayload{std::nullopt, std::move(reason)}; }

}  // namespace

PayloadCipher::PayloadCipher(std::span<const std::uint8_t> key) : _key(key.begin(), key.end()) {
    if (_key.size() != KeySize) throw std::invalid_argument("A WalletConnect key has 32 bytes.");
}

// A plain memset before the buffer is freed could be optimized away; OPENSSL_cleanse is not.
PayloadCipher::~PayloadCipher() { OPENSSL_cleanse(_key.data(), _key.size()); }

std::string PayloadCipher::Seal(std::string_view plaintext) const {
    return SealWithIv(plaintext, SecureRandom::Bytes(IvSize));
}

std::string PayloadCipher::SealWithIv(std::string_view plaintext, std::span<const std::uint8_t> iv) const {
    if (iv.size() != IvSize) throw std::invalid_argument("A WalletConnect IV has 16 bytes.");
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(plaintext.data());
    // Dereferencing is sound because RunCipher returns none only when decrypting; a failed
    // encryption throws.
    const Bytes ciphertext = *RunCipher(_key, iv, {bytes, plaintext.size()}, true);
    const Json envelope = {{"data", Hex::Encode(ciphertext)},
                           {"hmac", Hex::Encode(Authenticate(_key, ciphertext, iv))},
                           {"iv", Hex::Encode(iv)}};
    return envelope.dump();
}

OpenedPayload PayloadCipher::Open(std::string_view envelopeText) const {
    const Json envelope = Json::parse(envelopeText, nullptr, false);
    // With exceptions turned off, a parse error yields a discarded value, which is not an object
    // either, so this covers malformed JSON as well.
    if (!envelope.is_object()) return Dropped("the payload is not a JSON object");
    const auto data = HexMember(envelope, "data");
    const auto mac = HexMember(envelope, "hmac");
    const auto iv = HexMember(envelope, "iv");
    if (!data || !mac || !iv) return Dropped("the payload lacks hex data, hmac or iv");
    // Even an empty plaintext is padded to one full block, so valid data is a non-empty multiple
    // of 16 bytes. The HMAC's size must be settled here because the comparison below reads 32
    // bytes from both buffers.
    if (iv->size() != IvSize || mac->size() != kHmacSize || data->empty() || data->size() % kBlockSize != 0) {
        return Dropped("the payload's data, hmac or iv has the wrong size");
    }
    const Bytes expected = Authenticate(_key, *data, *iv);
    // This must stay ahead of decryption: padding is then judged only for messages made with the
    // key, and its outcome tells other senders nothing about a plaintext.
    if (CRYPTO_memcmp(expected.data(), mac->data(), kHmacSize) != 0) return Dropped("the HMAC does not match");
    const auto plaintext = RunCipher(_key, *iv, *data, false);
    if (!plaintext) return Dropped("the padding is invalid");
    return OpenedPayload{std::string(plaintext->begin(), plaintext->end()), {}};
}

}  // namespace services
