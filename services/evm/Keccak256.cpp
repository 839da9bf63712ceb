/*
 * Hashes a byte string in one Crypto++ call and returns the 32-byte digest by value.
 */
#include "services/evm/Keccak256.h"

#include <cryptopp/keccak.h>

namespace services {

Keccak256::Digest Keccak256::Of(std::string_view bytes) {
    Digest digest{};
    CryptoPP::Keccak_256 hash;
    hash.CalculateDigest(digest.data(), reinterpret_cast<const CryptoPP::byte*>(bytes.data()), bytes.size());
    return digest;
}

}  // namespace services
