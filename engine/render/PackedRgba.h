#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace engine::packed {

// An Rgba8 pixel read as one 32-bit word: red in the low byte, alpha in the high byte. The
// arithmetic below works on two channels at once, red and blue in the low lanes of
// 0x00FF00FF, green and alpha in the high lanes, each lane wide enough for a product of two
// bytes.
static_assert(std::endian::native == std::endian::little, "packed pixels assume little endian");

using Pixel = std::uint32_t;

constexpr Pixel kLanes = 0x00FF00FF;
constexpr Pixel kOpaque = 0xFF000000;

inline Pixel Load(const std::uint8_t* bytes) {
    Pixel pixel;
    std::memcpy(&pixel, bytes, sizeof pixel);
    return pixel;
}

inline void Store(std::uint8_t* bytes, Pixel pixel) { std::memcpy(bytes, &pixel, sizeof pixel); }

constexpr std::uint32_t Alpha(Pixel pixel) { return pixel >> 24; }

constexpr Pixel FromBytes(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    return r | g << 8 | b << 16 | a << 24;
}

// value * factor / 255 rounded to the nearest byte, exact for two bytes.
constexpr std::uint32_t MultiplyBytes(std::uint32_t value, std::uint32_t factor) {
    const std::uint32_t product = value * factor + 128;
    return (product + (product >> 8)) >> 8;
}

// MultiplyBytes on both lanes of a word holding two products of bytes.
constexpr Pixel DivideLanesBy255(Pixel lanes) {
    lanes += 0x00800080;
    return ((lanes + ((lanes >> 8) & kLanes)) >> 8) & kLanes;
}

// a * (256 - weight) + b * weight over 256, rounded, for a weight of 0..256.
constexpr Pixel Mix(Pixel a, Pixel b, std::uint32_t weight) {
    const std::uint32_t keep = 256 - weight;
    const Pixel low = (a & kLanes) * keep + (b & kLanes) * weight + 0x00800080;
    const Pixel high = ((a >> 8) & kLanes) * keep + ((b >> 8) & kLanes) * weight + 0x00800080;
    return ((low >> 8) & kLanes) | (high & ~kLanes);
}

// Every channel multiplied by the matching channel of the tint.
constexpr Pixel Modulate(Pixel pixel, Pixel tint) {
    return FromBytes(MultiplyBytes(pixel & 0xFF, tint & 0xFF),
                     MultiplyBytes((pixel >> 8) & 0xFF, (tint >> 8) & 0xFF),
                     MultiplyBytes((pixel >> 16) & 0xFF, (tint >> 16) & 0xFF),
                     MultiplyBytes(pixel >> 24, tint >> 24));
}

// Straight-alpha source-over of one colour onto any number of pixels: colour = source * alpha +
// destination * (1 - alpha), and alpha = alpha + destination alpha * (1 - alpha).
class Overlay {
public:
    explicit constexpr Overlay(Pixel source)
        : _keep(255 - Alpha(source)),
          _low(((source | kOpaque) & kLanes) * Alpha(source)),
          _high((((source | kOpaque) >> 8) & kLanes) * Alpha(source)) {}

    constexpr Pixel Onto(Pixel destination) const {
        return DivideLanesBy255(_low + (destination & kLanes) * _keep) |
               DivideLanesBy255(_high + ((destination >> 8) & kLanes) * _keep) << 8;
    }

private:
    std::uint32_t _keep;
    Pixel _low;
    Pixel _high;
};

// The source laid over the destination, skipping the arithmetic where it changes nothing or
// covers all.
inline void BlendInto(std::uint8_t* destination, Pixel source) {
    const std::uint32_t alpha = Alpha(source);
    if (alpha == 255) {
        Store(destination, source);
    } else if (alpha != 0) {
        Store(destination, Overlay(source).Onto(Load(destination)));
    }
}

}  // namespace engine::packed
