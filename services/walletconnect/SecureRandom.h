#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace services {

// Keys, IVs, topics and message ids from OpenSSL's generator. Each throws std::runtime_error when
// the generator has no entropy, so nothing ever goes out with a predictable value.
class SecureRandom {
public:
    static std::vector<std::uint8_t> Bytes(std::size_t count);
    // A random UUID (version 4) in lower-case 8-4-4-4-12 form.
    static std::string Uuid();
    // A JSON-RPC id as WalletConnect clients make them: milliseconds since the epoch times 1000
    // plus a random 0..999.
    static std::int64_t RpcId();
};

}  // namespace services
