#pragma once

#include <cstdint>

namespace engine {

// One pixel as stored in a Texture or a software frame: 8-bit red, green, blue and straight
// (not premultiplied) alpha, in that byte order.
struct Rgba8 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    friend bool operator==(const Rgba8&, const Rgba8&) = default;
};

}  // namespace engine
