/*
 * Draws bytes from OpenSSL's generator and shapes them into UUIDs and message ids, both built on
 * Bytes and its failure check.
 */
#include "services/walletconnect/SecureRandom.h"

#include "services/evm/Hex.h"

#include <openssl/rand.h>

#include <chrono>
#include <stdexcept>

namespace services {

std::vector<std::uint8_t> SecureRandom::Bytes(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    if (count > 0 && RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) {
        throw std::runtime_error("The random generator could not supply bytes.");
    }
    return bytes;
}

std::string SecureRandom::Uuid() {
    auto bytes = Bytes(16);
    // The top four bits become version 4 and, in byte 8, the top two become binary 10: 0xAB turns
    // into 0x4B here, 0xFF into 0xBF there.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);
    const std::string hex = Hex::Encode(bytes);
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
           hex.substr(20);
}

std::int64_t SecureRandom::RpcId() {
    const auto bytes = Bytes(2);
    const int extra = (bytes[0] << 8 | bytes[1]) % 1000;
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    // At 1700000000000 ms with 42 extra, the id is 1700000000000042, which is below 2^53 and so
    // exact in a JavaScript number.
    return static_cast<std::int64_t>(now.count()) * 1000 + extra;
}

}  // namespace services
