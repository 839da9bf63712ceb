/*
 * Checks transform arithmetic with values that can be followed by hand: turning around a pivot,
 * converting between world and local space, reparenting, Euler angles, interpolation and anchored
 * rectangles. Results are compared within a tolerance, and rotations are compared so that a
 * quaternion and its negation count as equal. The rectangle test builds one canvas, panel and
 * button step by step, so each expected number depends on the settings made before it.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace engine {

// Must stand in engine itself, because argument-dependent lookup for Vector3 does not look into
// the unnamed namespace.
void PrintTo(const Vector3& v, std::ostream* out) { *out << '(' << v.x << ", " << v.y << ", " << v.z << ')'; }

namespace {

constexpr float Tolerance = 1e-4f;

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, Tolerance);
    EXPECT_NEAR(actual.y, expected.y, Tolerance);
    EXPECT_NEAR(actual.z, expected.z, Tolerance);
}

// The same rotation whichever of q and -q came out.
void ExpectSameRotation(const Quaternion& actual, const Quaternion& expected) {
    // The dot product is the cosine of half the angle between the rotations. A tolerance of 1e-4
    // therefore accepts a difference of up to about 1.6 degrees.
    EXPECT_NEAR(std::fabs(Quaternion::Dot(actual, expected)), 1.0f, Tolerance);
}

struct TurnCase {
    float startDegrees;
    float stepDegrees;
    int steps;
    // The expected sign of the rotation's z after the last step.
    bool zNegative;
};

void PrintTo(const TurnCase& turn, std::ostream* out) {
    *out << turn.startDegrees << " turned " << turn.steps << " times by " << turn.stepDegrees;
}

class RotateAroundTest : public ::testing::TestWithParam<TurnCase> {};

// A plane turning back towards level flight: its rotation's z changes sign once it passes level.
TEST_P(RotateAroundTest, SignOfZFollowsTheTurn) {
    const TurnCase& turn = GetParam();
    Transform* plane = GameObject::Create("Plane")->GetTransform();
    // Two units to the right of the pivot, which is angle 0 on a circle of radius 2. The expected
    // position therefore depends on the total turn and not on the starting tilt.
    plane->SetPosition({3.0f, 1.0f, 0.0f});
    plane->SetRotation(Quaternion::Euler(0.0f, 0.0f, turn.startDegrees));
    const Vector3 pivot{1.0f, 1.0f, 0.0f};
    for (int i = 0; i < turn.steps; ++i) {
        plane->RotateAround(pivot, Vector3::Forward(), turn.stepDegrees);
    }
    EXPECT_EQ(plane->Rotation().z < 0.0f, turn.zNegative);
    const float total = (turn.stepDegrees * static_cast<float>(turn.steps)) * Mathf::Deg2Rad;
    ExpectNear(plane->Position(), {1.0f + 2.0f * std::cos(total), 1.0f + 2.0f * std::sin(total), 0.0f});
    // Many small steps must not let the object drift off its circle.
    EXPECT_NEAR(Vector3::Distance(plane->Position(), pivot), 2.0f, Tolerance);
}

// Pairs on either side of level: 10 degrees minus two steps of 4 leaves 2, a third step gives -2.
// From 90 degrees, 89 steps leave 1 and 91 steps give -1.
INSTANTIATE_TEST_SUITE_P(Transform, RotateAroundTest,
                         ::testing::Values(TurnCase{10.0f, -4.0f, 2, false}, TurnCase{10.0f, -4.0f, 3, true},
                                           TurnCase{0.0f, 5.0f, 1, false}, TurnCase{0.0f, -5.0f, 1, true},
                                           TurnCase{90.0f, -1.0f, 89, false}, TurnCase{90.0f, -1.0f, 91, true}));

TEST(Transform, WorldAndLocalUnderARotatedScaledParent) {
    GameObject* parent = GameObject::Create("Content");
    parent->GetTransform()->SetPosition({10.0f, 0.0f, 0.0f});
    parent->GetTransform()->SetRotation(Quaternion::Euler(0.0f, 0.0f, 90.0f));
    parent->GetTransform()->SetLocalScale({2.0f, 3.0f, 1.0f});
    Transform* child = GameObject::Create("Plane", parent->GetTransform())->GetTransform();

    child->SetLocalPosition({1.0f, 1.0f, 0.0f});
    // Scale, then rotate, then move: (1, 1) becomes (2, 3), a quarter turn makes it (-3, 2), and
    // adding 10 to x gives (7, 2).
    ExpectNear(child->Position(), {7.0f, 2.0f, 0.0f});

    child->SetPosition({10.0f, 4.0f, 5.0f});
    // The same steps backwards: (0, 4) from the parent, turned back to (4, 0), divided by the
    // scale to (2, 0).
    ExpectNear(child->LocalPosition(), {2.0f, 0.0f, 5.0f});
    ExpectNear(parent->GetTransform()->InverseTransformPoint(child->Position()), child->LocalPosition());

    child->SetRotation(Quaternion::Identity());
    ExpectSameRotation(child->LocalRotation(), Quaternion::Euler(0.0f, 0.0f, -90.0f));
    // The scales multiply axis by axis, so the child's own quarter turn does not swap the 2 and
    // the 3.
    ExpectNear(child->LossyScale(), {2.0f, 3.0f, 1.0f});
}

TEST(Transform, SetParentKeepsWorldOrLocalValuesAsAsked) {
    GameObject* parent = GameObject::Create("Parent");
    parent->GetTransform()->SetPosition({5.0f, 5.0f, 0.0f});
    parent->GetTransform()->SetRotation(Quaternion::Euler(0.0f, 0.0f, 45.0f));
    parent->GetTransform()->SetLocalScale({2.0f, 2.0f, 2.0f});

    GameObject* kept = GameObject::Create("Kept");
    kept->GetTransform()->SetPosition({1.0f, 2.0f, 3.0f});
    kept->SetParent(parent->GetTransform(), true);
    ExpectNear(kept->GetTransform()->Position(), {1.0f, 2.0f, 3.0f});
    ExpectSameRotation(kept->GetTransform()->Rotation(), Quaternion::Identity());
    // To look unchanged under a parent scaled by 2, the child's local scale has to become one
    // half.
    ExpectNear(kept->GetTransform()->LossyScale(), Vector3::One());

    GameObject* local = GameObject::Create("Local");
    local->GetTransform()->SetPosition({1.0f, 0.0f, 0.0f});
    local->SetParent(parent->GetTransform(), false);
    ExpectNear(local->GetTransform()->LocalPosition(), {1.0f, 0.0f, 0.0f});
    // The local offset of 1 is doubled and turned by 45 degrees, which adds the square root of 2
    // to both x and y.
    ExpectNear(local->GetTransform()->Position(), {5.0f + std::sqrt(2.0f), 5.0f + std::sqrt(2.0f), 0.0f});

    kept->SetParent(nullptr, true);
    // Without a parent, local and world values are the same.
    ExpectNear(kept->GetTransform()->LocalPosition(), {1.0f, 2.0f, 3.0f});
    EXPECT_EQ(kept->Parent(), nullptr);
}

class EulerTest : public ::testing::TestWithParam<Vector3> {};

TEST_P(EulerTest, AnglesSurviveTheRoundTrip) {
    const Quaternion rotation = Quaternion::Euler(GetParam());
    // Compares rotations and not angles, since different angles can describe the same rotation.
    // With x at 90 or -90, y and z are not even unique.
    ExpectSameRotation(Quaternion::Euler(rotation.EulerAngles()), rotation);
}

INSTANTIATE_TEST_SUITE_P(Transform, EulerTest,
                         ::testing::Values(Vector3{0, 0, 0}, Vector3{0, 0, 30}, Vector3{10, 20, 30}, Vector3{-45, 170, 5},
                                           Vector3{90, 30, 0}, Vector3{-90, 0, 45}, Vector3{0, 359, 181}));

TEST(Transform, EulerFollowsZThenXThenY) {
    const Quaternion rotation = Quaternion::Euler(90.0f, 90.0f, 0.0f);
    // The x turn takes up to forward, then the y turn takes forward to right. In the opposite
    // order the result would be forward.
    ExpectNear(rotation * Vector3::Up(), {1.0f, 0.0f, 0.0f});
    ExpectNear(Quaternion::Euler(0.0f, 0.0f, 90.0f) * Vector3::Right(), Vector3::Up());
    ExpectNear(Quaternion::Euler(0.0f, 0.0f, 30.0f).EulerAngles(), {0.0f, 0.0f, 30.0f});
    // Angles are reported without a sign, so -30 comes back as 330.
    ExpectNear(Quaternion::Euler(0.0f, 0.0f, -30.0f).EulerAngles(), {0.0f, 0.0f, 330.0f});
}

TEST(Transform, SlerpTakesTheShortWayAtConstantSpeed) {
    const Quaternion from = Quaternion::Euler(0.0f, 0.0f, 10.0f);
    const Quaternion to = Quaternion::Euler(0.0f, 0.0f, 350.0f);
    // The short way from 10 to 350 degrees is 20 degrees through zero, so its middle is no
    // rotation at all; the long way would pass through 180.
    ExpectSameRotation(Quaternion::Slerp(from, to, 0.5f), Quaternion::Identity());
    ExpectSameRotation(Quaternion::Slerp(from, to, 0.25f), Quaternion::Euler(0.0f, 0.0f, 5.0f));
    // A fraction above 1 stops at the target.
    ExpectSameRotation(Quaternion::Slerp(from, to, 2.0f), to);
    EXPECT_NEAR(Quaternion::Angle(from, to), 20.0f, 1e-2f);
}

TEST(Transform, RectTransformPlacesItsRectangleByAnchorsAndPivot) {
    GameObject* canvas = GameObject::Create("Canvas");
    auto* canvasRect = canvas->AddComponent<RectTransform>();
    canvasRect->SetSizeDelta({200.0f, 100.0f});
    canvasRect->SetLocalPosition({50.0f, 20.0f, 0.0f});
    // The RectTransform takes the place of the object's plain transform, so both lookups return
    // it.
    EXPECT_EQ(canvas->GetTransform(), canvasRect);
    EXPECT_EQ(canvas->GetComponent<Transform>(), canvasRect);

    auto* panel = GameObject::Create("Panel", canvas->GetTransform())->AddComponent<RectTransform>();
    panel->SetAnchorMin({0.0f, 0.0f});
    panel->SetAnchorMax({1.0f, 1.0f});
    // With anchors at opposite corners, the size delta is added to the parent's size: 200 - 20 by
    // 100 - 20. Centred on (50, 20), the rectangle starts at (-40, -20).
    panel->SetSizeDelta({-20.0f, -20.0f});
    EXPECT_EQ(panel->Size(), Vector2(180.0f, 80.0f));
    EXPECT_EQ(panel->WorldRect(), Rect(-40.0f, -20.0f, 180.0f, 80.0f));

    auto* button = GameObject::Create("Button", panel->GetTransform())->AddComponent<RectTransform>();
    button->SetAnchorMin({1.0f, 0.0f});
    button->SetAnchorMax({1.0f, 0.0f});
    button->SetPivot({1.0f, 0.0f});
    button->SetAnchoredPosition({-10.0f, 5.0f});
    button->SetSizeDelta({40.0f, 20.0f});
    // The anchor is the panel's lower right corner, (90, -40) from its centre. Adding the anchored
    // offset (-10, 5) gives the pivot's place.
    EXPECT_EQ(button->LocalPosition(), Vector3(80.0f, -35.0f, 0.0f));
    // The pivot lies at (130, -15) in the world and is the button's lower right corner, so the
    // rectangle begins 40 further left.
    EXPECT_EQ(button->WorldRect(), Rect(90.0f, -15.0f, 40.0f, 20.0f));
    // This is exactly the upper right corner, which still counts as inside.
    EXPECT_TRUE(button->WorldRect().Contains({130.0f, 5.0f}));
    EXPECT_FALSE(button->WorldRect().Contains({131.0f, 5.0f}));

    canvas->GetTransform()->SetLocalScale({2.0f, 2.0f, 1.0f});
    // The canvas scale doubles offsets and sizes but not the canvas position: the pivot moves to
    // (50 + 160, 20 - 70) and the left edge lies 80 before it.
    EXPECT_EQ(button->WorldRect(), Rect(130.0f, -50.0f, 80.0f, 40.0f));

    button->SetPosition({0.0f, 0.0f, 0.0f});
    EXPECT_NEAR(button->Position().x, 0.0f, Tolerance);
    // Setting the world position recomputes the anchored one: (0 - 50) / 2 = -25 and (0 - 20) / 2
    // = -10 in the panel, less the anchor at (90, -40).
    EXPECT_NEAR(button->AnchoredPosition().x, -115.0f, Tolerance);
    EXPECT_NEAR(button->AnchoredPosition().y, 30.0f, Tolerance);
}

}  // namespace
}  // namespace engine
