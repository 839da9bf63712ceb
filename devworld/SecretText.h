#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace devworld {

// Making, comparing and showing the secrets the devworld servers hand out.
class SecretText {
public:
    // `byteCount` bytes from OpenSSL's generator as lower-case hex; throws when it has no entropy.
    static std::string RandomHex(std::size_t byteCount);
    // Compares in time that depends on neither text's content or length.
    static bool Equal(std::string_view a, std::string_view b);
    static std::string Sha256Hex(std::string_view text);
    // The first few characters followed by an ellipsis: enough to tell secrets apart, never the secret.
    static std::string Masked(std::string_view secret);
};

}  // namespace devworld
