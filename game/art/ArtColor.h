#pragma once

#include "engine/core/Color.h"

#include <cstdint>

namespace game {

// Colours for art drawn by code: hex literals read like a palette, and the shades keep each
// picture to a few tones of one hue.
class ArtColor {
public:
    static constexpr engine::Color Rgb(std::uint32_t hex, float alpha = 1.0f) {
        return {static_cast<float>((hex >> 16) & 0xFFu) / 255.0f,
                static_cast<float>((hex >> 8) & 0xFFu) / 255.0f,
                static_cast<float>(hex & 0xFFu) / 255.0f, alpha};
    }

    // Towards black by amount (0..1), alpha kept.
    static constexpr engine::Color Darker(engine::Color color, float amount) {
        const float keep = 1.0f - amount;
        return {color.r * keep, color.g * keep, color.b * keep, color.a};
    }

    // Towards white by amount (0..1), alpha kept.
    static constexpr engine::Color Lighter(engine::Color color, float amount) {
        return {color.r + (1.0f - color.r) * amount, color.g + (1.0f - color.g) * amount,
                color.b + (1.0f - color.b) * amount, color.a};
    }
};

}  // namespace game
