#pragma once

#include "engine/core/Mathf.h"
#include "engine/core/Vector3.h"

#include <cmath>

namespace engine {

// A rotation as a unit quaternion. The components are plain fields because game code reads them
// (a plane checks the sign of z to tell which way it is turning), so nothing here flips the sign
// of a quaternion behind the caller's back.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float xValue, float yValue, float zValue, float wValue)
        : x(xValue), y(yValue), z(zValue), w(wValue) {}

    static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    static Quaternion AngleAxis(float degrees, const Vector3& axis) {
        const Vector3 unit = axis.Normalized();
        const float half = degrees * Mathf::Deg2Rad * 0.5f;
        const float s = std::sin(half);
        return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
    }

    // Rotation by z degrees about the z axis, then x about x, then y about y.
    static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees) {
        return AngleAxis(yDegrees, Vector3::Up()) * AngleAxis(xDegrees, Vector3::Right()) *
               AngleAxis(zDegrees, Vector3::Forward());
    }
    static Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

    // The angles Euler() takes, each in 0..360.
    Vector3 EulerAngles() const {
        const float m12 = 2.0f * (y * z - w * x);
        const float sinX = Mathf::Clamp(-m12, -1.0f, 1.0f);
        float ex = std::asin(sinX);
        float ey = 0.0f;
        float ez = 0.0f;
        if (std::fabs(sinX) < 0.9999f) {
            ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
            ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
        } else {
            // Looking straight up or down: z and y turn about the same axis, so z takes none of it.
            ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
        }
        return {WrapDegrees(ex * Mathf::Rad2Deg), WrapDegrees(ey * Mathf::Rad2Deg), WrapDegrees(ez * Mathf::Rad2Deg)};
    }

    constexpr Quaternion operator*(const Quaternion& o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }

    constexpr Vector3 operator*(const Vector3& v) const {
        const Vector3 u{x, y, z};
        const Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }

    constexpr bool operator==(const Quaternion&) const = default;

    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static constexpr Quaternion Inverse(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }

    Quaternion Normalized() const {
        const float length = std::sqrt(Dot(*this, *this));
        if (length < 1e-6f) {
            return Identity();
        }
        return {x / length, y / length, z / length, w / length};
    }

    // The angle in degrees between two rotations.
    static float Angle(const Quaternion& a, const Quaternion& b) {
        const float dot = std::fmin(std::fabs(Dot(a, b)), 1.0f);
        return dot > 0.999999f ? 0.0f : 2.0f * std::acos(dot) * Mathf::Rad2Deg;
    }

    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
        return SlerpUnclamped(a, b, Mathf::Clamp01(t));
    }

    // Takes the short way round; falls back to a normalised lerp when the two are nearly equal.
    static Quaternion SlerpUnclamped(const Quaternion& a, Quaternion b, float t) {
        float cosine = Dot(a, b);
        if (cosine < 0.0f) {
            b = {-b.x, -b.y, -b.z, -b.w};
            cosine = -cosine;
        }
        float fromWeight = 1.0f - t;
        float toWeight = t;
        if (cosine < 0.9995f) {
            const float angle = std::acos(cosine);
            const float sine = std::sin(angle);
            fromWeight = std::sin((1.0f - t) * angle) / sine;
            toWeight = std::sin(t * angle) / sine;
        }
        return Quaternion{a.x * fromWeight + b.x * toWeight, a.y * fromWeight + b.y * toWeight,
                          a.z * fromWeight + b.z * toWeight, a.w * fromWeight + b.w * toWeight}
            .Normalized();
    }

private:
    static float WrapDegrees(float degrees) {
        const float wrapped = std::fmod(degrees, 360.0f);
        return wrapped < 0.0f ? wrapped + 360.0f : wrapped;
    }
};

}  // namespace engine
