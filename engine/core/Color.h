/*
 * Holds a colour as four floats and converts it from bytes or hex text and back to bytes. Nearly
 * everything is constexpr, so colours can be compile-time constants. Channels are not clamped when
 * stored, only when converted to bytes.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// A colour with float channels in 0..1, shared by the scene, the user interface and the renderers.
struct Color {
    // The defaults give opaque black.
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha) {}

    static constexpr Color FromBytes(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                     std::uint8_t alpha = 255) {
        return {red / 255.0f, green / 255.0f, blue / 255.0f, alpha / 255.0f};
    }

    // Reads "#RRGGBB" or "#RRGGBBAA" (the '#' is optional); nothing for any other text.
    static constexpr std::optional<Color> FromHex(std::string_view text) {
        if (!text.empty() && text.front() == '#') {
            text.remove_prefix(1);
        }
        if (text.size() != 6 && text.size() != 8) {
            return std::nullopt;
        }
        // Alpha starts at 255, so six digits give an opaque colour.
        std::uint8_t bytes[4] = {0, 0, 0, 255};
        for (std::size_t i = 0; i < text.size(); i += 2) {
            const int high = HexDigit(text[i]);
            const int low = HexDigit(text[i + 1]);
            if (high < 0 || low < 0) {
                return std::nullopt;
            }
            // Two digits make one byte: "#FF8000" gives 255, 128, 0 and keeps alpha 255.
            bytes[i / 2] = static_cast<std::uint8_t>(high * 16 + low);
        }
        return FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    }

    // Each channel as a byte, rounded and clamped, for pixel formats.
    constexpr std::uint8_t RedByte() const { return ToByte(r); }
    constexpr std::uint8_t GreenByte() const { return ToByte(g); }
    constexpr std::uint8_t BlueByte() const { return ToByte(b); }
    constexpr std::uint8_t AlphaByte() const { return ToByte(a); }

    static constexpr Color Lerp(const Color& from, const Color& to, float t) {
        // Values of t outside 0..1 give an end colour instead of running past it.
        t = std::clamp(t, 0.0f, 1.0f);
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
    }

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    // Alpha is multiplied too, so tinting one half-transparent colour with another gives alpha
    // 0.25.
    constexpr Color operator*(const Color& other) const {
        return {r * other.r, g * other.g, b * other.b, a * other.a};
    }
    // Compares the floats exactly, without a tolerance.
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    // Transparent black, so Lerp from here to White passes through half-transparent grey.
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    // Not the same as "#FFFF00": its bytes come out as 255, 235, 4.
    static constexpr Color Yellow() { return {1.0f, 0.92f, 0.016f, 1.0f}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }

private:
    static constexpr int HexDigit(char c) {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        if (c >= 'A' && c <= 'F') {
            return c - 'A' + 10;
        }
        // Marks a character that is no hex digit; FromHex then returns nothing.
        return -1;
    }

    static constexpr std::uint8_t ToByte(float channel) {
        // Clamping comes first because converting an out-of-range float to a byte is undefined.
        // Adding 0.5 turns truncation into rounding: 0.5 becomes 127.5, then 128.
        return static_cast<std::uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
};

}  // namespace engine
