#pragma once

namespace engine {

// A rectangle of whole pixels, for clipping.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr bool operator==(const PixelRect&) const = default;
};

// A pixel coordinate limited to [low, high], safe for coordinates far outside any frame and
// for NaN (which gives low).
inline int ClampToPixel(float value, int low, int high) {
    if (!(value > static_cast<float>(low))) {
        return low;
    }
    if (value >= static_cast<float>(high)) {
        return high;
    }
    return static_cast<int>(value);
}

}  // namespace engine
