/*
 * Pins down the edge behaviour of the colour, scalar, vector and matrix helpers: rejected text,
 * clamping, zero distances, empty ranges and a matrix without an inverse. The hex cases are
 * table-driven, with an empty optional as the expected result for text that must be refused. The
 * other tests call the helpers directly with values small enough to check by hand.
 */
#include "engine/core/Color.h"
#include "engine/core/Mathf.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string_view>

namespace engine {
namespace {

struct HexCase {
    std::string_view text;
    std::optional<Color> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of HexCase.
void PrintTo(const HexCase& hex, std::ostream* out) { *out << '"' << hex.text << '"'; }

class ColorHexTest : public ::testing::TestWithParam<HexCase> {};

TEST_P(ColorHexTest, ReadsHexText) {
    EXPECT_EQ(Color::FromHex(GetParam().text), GetParam().expected);
}

// Six digits work with or without the '#', and eight add alpha. Three or seven digits and non-hex
// letters give no colour.
INSTANTIATE_TEST_SUITE_P(
    Color, ColorHexTest,
    ::testing::Values(HexCase{"#FF8000", Color::FromBytes(255, 128, 0)}, HexCase{"ff8000", Color::FromBytes(255, 128, 0)},
                      HexCase{"#00000080", Color::FromBytes(0, 0, 0, 128)}, HexCase{"#FFF", std::nullopt},
                      HexCase{"#GG0000", std::nullopt}, HexCase{"", std::nullopt}, HexCase{"#FF80001", std::nullopt}));

TEST(Color, BytesRoundTripAndClamp) {
    const Color color = Color::FromBytes(12, 200, 255, 7);
    EXPECT_EQ(color.RedByte(), 12);
    EXPECT_EQ(color.GreenByte(), 200);
    EXPECT_EQ(color.BlueByte(), 255);
    EXPECT_EQ(color.AlphaByte(), 7);
    // The channels are out of range here, and the byte conversion limits them to 0 and 255 instead
    // of wrapping.
    EXPECT_EQ(Color(2.0f, -1.0f, 0.5f).RedByte(), 255);
    EXPECT_EQ(Color(2.0f, -1.0f, 0.5f).GreenByte(), 0);
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 2.0f), Color::White());
}

TEST(Math, MoveTowardsNeverOvershoots) {
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, 1.0f, 0.3f), 0.3f);
    // A full step would reach 1.2, so the result stops at the target.
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.9f, 1.0f, 0.3f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(1.0f, -1.0f, 0.5f), 0.5f);
    // The distance is 5, so a step of 2.5 goes exactly halfway.
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {3, 4, 0}, 2.5f), Vector3(1.5f, 2.0f, 0.0f));
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {3, 4, 0}, 10.0f), Vector3(3.0f, 4.0f, 0.0f));
    // Start and target coincide, so the direction has length zero and must not be divided by it.
    EXPECT_EQ(Vector2::MoveTowards({1, 1}, {1, 1}, 1.0f), Vector2(1.0f, 1.0f));
}

TEST(Math, LerpAndClampHelpers) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(0.5f, 1.5f, 0.25f), 0.75f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(0.5f, 1.5f, 2.0f), 1.5f);
    EXPECT_FLOAT_EQ(Mathf::Clamp01(-3.0f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::Clamp(0.7f, 0.2f, 0.5f), 0.5f);
    // An empty range has no position within it; the result is 0 rather than a division by zero.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 2.0f, 5.0f), 0.0f);
    EXPECT_NEAR(Mathf::Repeat(6.5f, 6.4f), 0.1f, 1e-6f);
    // Negative input wraps upwards into the range: -0.5 + 2 = 1.5.
    EXPECT_NEAR(Mathf::Repeat(-0.5f, 2.0f), 1.5f, 1e-6f);
    EXPECT_FLOAT_EQ(Vector3::Distance({1, 2, 3}, {4, 6, 3}), 5.0f);
}

TEST(Math, MatrixInverseUndoesAScaledRotatedTranslation) {
    const Matrix4 m = Matrix4::TRS({3, -2, 7}, Quaternion::Euler(20, 40, 60), {2, 0.5f, 3});
    const Vector3 point{1.5f, -4.0f, 2.0f};
    const Vector3 back = m.Inverse().MultiplyPoint(m.MultiplyPoint(point));
    EXPECT_NEAR(back.x, point.x, 1e-4f);
    EXPECT_NEAR(back.y, point.y, 1e-4f);
    EXPECT_NEAR(back.z, point.z, 1e-4f);
    // A scale of 0 on x flattens space and cannot be undone. The zero in the corner marks that
    // result, where the inverse of an ordinary TRS matrix has 1.
    EXPECT_EQ(Matrix4::TRS({0, 0, 0}, Quaternion::Identity(), {0, 1, 1}).Inverse().m[3][3], 0.0f);
}

}  // namespace
}  // namespace engine
