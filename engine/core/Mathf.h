#pragma once

#include <cmath>

namespace engine {

// Scalar helpers with the clamping rules game code expects (Lerp clamps t, MoveTowards never
// overshoots).
class Mathf {
public:
    static constexpr float Pi = 3.14159265358979323846f;
    static constexpr float Deg2Rad = Pi / 180.0f;
    static constexpr float Rad2Deg = 180.0f / Pi;

    static constexpr float Clamp(float value, float min, float max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr int Clamp(int value, int min, int max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    static constexpr float Lerp(float from, float to, float t) { return from + (to - from) * Clamp01(t); }
    static constexpr float LerpUnclamped(float from, float to, float t) { return from + (to - from) * t; }

    // Where value lies between from and to, as 0..1; 0 when the range is empty.
    static constexpr float InverseLerp(float from, float to, float value) {
        return from == to ? 0.0f : Clamp01((value - from) / (to - from));
    }

    static float MoveTowards(float current, float target, float maxDelta) {
        if (std::fabs(target - current) <= maxDelta) {
            return target;
        }
        return current + (target > current ? maxDelta : -maxDelta);
    }

    // Wraps value into 0..length (length > 0).
    static float Repeat(float value, float length) {
        return Clamp(value - std::floor(value / length) * length, 0.0f, length);
    }

    static constexpr float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

    static bool Approximately(float a, float b) {
        const float scale = std::fmax(std::fabs(a), std::fabs(b));
        return std::fabs(b - a) < std::fmax(1e-6f * scale, 1e-6f);
    }
};

}  // namespace engine
