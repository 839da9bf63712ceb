/*
 * Builds, combines and inverts the matrices that carry points and directions between one space and
 * another. TRS makes a matrix from a position, rotation and scale, the product chains such
 * matrices, and MultiplyPoint, MultiplyVector or Inverse uses the result. The bottom row is taken
 * to be 0, 0, 0, 1 when a matrix is applied or inverted, so the type serves affine transforms and
 * not perspective projection.
 */
#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

#include <array>
#include <cmath>

namespace engine {

// A 4x4 matrix, m[row][column], acting on column vectors (world = parent * local).
struct Matrix4 {
    // Starts as all zeros, so a default matrix is the zero matrix and not the identity.
    std::array<std::array<float, 4>, 4> m{};

    static constexpr Matrix4 Identity() {
        Matrix4 result;
        for (int i = 0; i < 4; ++i) {
            result.m[i][i] = 1.0f;
        }
        return result;
    }

    // Scale, then rotate, then translate.
    static Matrix4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
        // These products give a pure rotation only for a unit quaternion. For 90 degrees about z,
        // z and w are 0.7071, so zz and wz are 0.5 and the first column becomes (0, 1, 0): the x
        // axis turns onto y.
        const float xx = rotation.x * rotation.x;
        const float yy = rotation.y * rotation.y;
        const float zz = rotation.z * rotation.z;
        const float xy = rotation.x * rotation.y;
        const float xz = rotation.x * rotation.z;
        const float yz = rotation.y * rotation.z;
        const float wx = rotation.w * rotation.x;
        const float wy = rotation.w * rotation.y;
        const float wz = rotation.w * rotation.z;
        Matrix4 result;
        // Each of the first three columns is a rotated axis times that axis's own scale, which is
        // what puts scaling before rotation. The position stands apart in the last column and is
        // not scaled.
        result.m[0] = {(1.0f - 2.0f * (yy + zz)) * scale.x, 2.0f * (xy - wz) * scale.y, 2.0f * (xz + wy) * scale.z, position.x};
        result.m[1] = {2.0f * (xy + wz) * scale.x, (1.0f - 2.0f * (xx + zz)) * scale.y, 2.0f * (yz - wx) * scale.z, position.y};
        result.m[2] = {2.0f * (xz - wy) * scale.x, 2.0f * (yz + wx) * scale.y, (1.0f - 2.0f * (xx + yy)) * scale.z, position.z};
        result.m[3] = {0.0f, 0.0f, 0.0f, 1.0f};
        return result;
    }

    // The right operand acts first: (a * b) applied to a point equals a applied to the result of
    // b.
    constexpr Matrix4 operator*(const Matrix4& o) const {
        Matrix4 result;
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) {
                float sum = 0.0f;
                for (int k = 0; k < 4; ++k) {
                    sum += m[row][k] * o.m[k][column];
                }
                result.m[row][column] = sum;
            }
        }
        return result;
    }

    // Treats the fourth coordinate as 1, so the translation is added.
    constexpr Vector3 MultiplyPoint(const Vector3& p) const {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
                m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
                m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
    }

    // Treats the fourth coordinate as 0, so directions and offsets turn and scale but do not move.
    constexpr Vector3 MultiplyVector(const Vector3& v) const {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }

    constexpr Vector3 Translation() const { return {m[0][3], m[1][3], m[2][3]}; }

    // The inverse of an affine matrix; the zero matrix when it has none (a zero scale).
    Matrix4 Inverse() const {
        const float a = m[0][0], b = m[0][1], c = m[0][2];
        const float d = m[1][0], e = m[1][1], f = m[1][2];
        const float g = m[2][0], h = m[2][1], i = m[2][2];
        const float cofactor00 = e * i - f * h;
        const float cofactor01 = f * g - d * i;
        const float cofactor02 = d * h - e * g;
        const float determinant = a * cofactor00 + b * cofactor01 + c * cofactor02;
        Matrix4 result;
        // For a TRS matrix the determinant is the product of the three scales, so a uniform scale
        // of 0.00005 gives 1.25e-13 and counts as having no inverse.
        if (std::fabs(determinant) < 1e-12f) {
            return result;
        }
        const float inv = 1.0f / determinant;
        result.m[0] = {cofactor00 * inv, (c * h - b * i) * inv, (b * f - c * e) * inv, 0.0f};
        result.m[1] = {cofactor01 * inv, (a * i - c * g) * inv, (c * d - a * f) * inv, 0.0f};
        result.m[2] = {cofactor02 * inv, (b * g - a * h) * inv, (a * e - b * d) * inv, 0.0f};
        result.m[3] = {0.0f, 0.0f, 0.0f, 1.0f};
        // Undoing p * A + t needs the offset taken back through the inverted 3x3 part. With scale
        // 2 and translation 6, the inverse has scale 0.5 and translation -3.
        const Vector3 translation = result.MultiplyVector(Translation());
        result.m[0][3] = -translation.x;
        result.m[1][3] = -translation.y;
        result.m[2][3] = -translation.z;
        return result;
    }
};

}  // namespace engine
