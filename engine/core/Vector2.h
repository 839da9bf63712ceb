/*
 * Float arithmetic on two-component values, marked constexpr except where a square root is taken.
 * The operators build new values and the compound forms assign those results back. Length,
 * distance, normalising and stepping all come down to SqrMagnitude, and both interpolations share
 * LerpUnclamped.
 */
#pragma once

#include "engine/core/Mathf.h"

#include <cmath>

namespace engine {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float xValue, float yValue) : x(xValue), y(yValue) {}

    static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 One() { return {1.0f, 1.0f}; }
    static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 Right() { return {1.0f, 0.0f}; }

    constexpr Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(const Vector2& o) { return *this = *this + o; }
    constexpr Vector2& operator-=(const Vector2& o) { return *this = *this - o; }
    constexpr Vector2& operator*=(float s) { return *this = *this * s; }
    // Compares components exactly, with no tolerance, so results reached through different
    // rounding can be unequal.
    constexpr bool operator==(const Vector2&) const = default;
    friend constexpr Vector2 operator*(float s, const Vector2& v) { return v * s; }

    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    Vector2 Normalized() const {
        const float length = Magnitude();
        // Very short vectors give zero instead of being divided by almost nothing; (3, 4) has
        // length 5 and gives (0.6, 0.8).
        return length > 1e-5f ? *this / length : Zero();
    }

    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    static float Distance(const Vector2& a, const Vector2& b) { return (a - b).Magnitude(); }
    static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // A t outside 0 to 1 runs past the ends: from (0, 0) to (10, 0), 1.5 gives (15, 0).
    static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        return a + (b - a) * t;
    }
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDelta) {
        const Vector2 delta = target - current;
        const float distance = delta.Magnitude();
        // The zero test matters when maxDelta is negative: equal points would otherwise divide
        // zero by zero below.
        if (distance <= maxDelta || distance == 0.0f) {
            return target;
        }
        return current + delta / distance * maxDelta;
    }
};

}  // namespace engine
