// Vectors, rotations, matrices, curves and easings.
#include <gtest/gtest.h>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Easing.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"

using namespace Engine;

namespace {

// Compares each component with an absolute tolerance, so callers that chain several rotations or
// use larger numbers pass a looser eps.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Measures the angle between the two rotations in degrees instead of comparing components. A NaN
// angle also fails, since no comparison with NaN is true.
void ExpectSameRotation(const Quaternion& a, const Quaternion& b, float degrees = 1e-2f) {
    EXPECT_LT(Quaternion::Angle(a, b), degrees);
}

TEST(Mathf, HelpersClampInterpolateAndCompare) {
    EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 0.5f), 3.0f);
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 1.5f), 4.0f);  // clamped
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 1.0f, 0.25f), 0.25f);
    EXPECT_EQ(Mathf::MoveTowards(0.9f, 1.0f, 0.25f), 1.0f);  // no overshoot
    // The step is a positive size and the target gives the direction, so moving down from 1 by 0.5
    // gives 0.5.
    EXPECT_EQ(Mathf::MoveTowards(1.0f, -1.0f, 0.5f), 0.5f);
    EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    // A purely relative tolerance shrinks to nothing at zero, so equal zeros are a case of their
    // own.
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
}

// The euler angles are in degrees: x is pitch, y is yaw and z is roll.
struct RotateCase {
    Vector3 euler;
    Vector3 input;
    Vector3 expected;
};

class EulerRotation : public ::testing::TestWithParam<RotateCase> {};

TEST_P(EulerRotation, TurnsVectorsLeftHandedZThenXThenY) {
    const auto& c = GetParam();
    ExpectNear(Quaternion::Euler(c.euler) * c.input, c.expected);
}

// The two mixed cases fix the order. For {90, 90, 0}, pitch takes forward to (0, -1, 0) and yaw
// leaves that alone; yaw first would end at (1, 0, 0). For {0, 90, 90}, roll takes up to (-1, 0,
// 0) and yaw takes that to (0, 0, 1); yaw first would end at (-1, 0, 0).
INSTANTIATE_TEST_SUITE_P(
    Cases, EulerRotation,
    ::testing::Values(RotateCase{{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},    // yaw right
                      RotateCase{{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},   // pitch down
                      RotateCase{{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},    // roll
                      RotateCase{{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},  // x then y
                      RotateCase{{0, 90, 90}, {0, 1, 0}, {0, 0, 1}},   // z first
                      RotateCase{{0, 0, 0}, {3, 4, 5}, {3, 4, 5}}));

TEST(Quaternion, EulerAnglesRoundTrip) {
    // Rotations are compared, not angles, because several angle triples can describe one rotation.
    // The last entry has a pitch of 90 degrees, where yaw and roll turn about the same axis and
    // cannot be told apart.
    for (Vector3 e : {Vector3{10, 20, 30}, Vector3{-45, 170, 5}, Vector3{80, -90, -60},
                      Vector3{0, 359, 0}, Vector3{90, 30, 0}}) {
        Quaternion q = Quaternion::Euler(e);
        ExpectSameRotation(Quaternion::Euler(q.EulerAngles()), q, 0.05f);
    }
    Vector3 e = Quaternion::Euler(10, -20, 30).EulerAngles();
    // The angle given as -20 is read back as 340, so code that compares angles must allow for the
    // wrap.
    ExpectNear(e, {10, 340, 30}, 1e-3f);
}

TEST(Quaternion, InverseAndCompositionOrder) {
    Quaternion a = Quaternion::Euler(10, 50, -20);
    Quaternion b = Quaternion::Euler(-30, 5, 70);
    ExpectSameRotation(a * Quaternion::Inverse(a), Quaternion::Identity());
    Vector3 v{1, 2, 3};
    ExpectNear((a * b) * v, a * (b * v), 1e-4f);  // b first, then a
}

TEST(Quaternion, SlerpFollowsTheShorterArcAndClamps) {
    Quaternion from = Quaternion::Identity();
    Quaternion to = Quaternion::Euler(0, 90, 0);
    ExpectSameRotation(Quaternion::Slerp(from, to, 0.5f), Quaternion::Euler(0, 45, 0));
    ExpectSameRotation(Quaternion::Slerp(from, to, 0.0f), from);
    ExpectSameRotation(Quaternion::Slerp(from, to, 1.0f), to);
    ExpectSameRotation(Quaternion::Slerp(from, to, 2.0f), to);  // clamped
    // The same rotation written with the opposite sign: still the short way round.
    Quaternion negated{-to.x, -to.y, -to.z, -to.w};
    // Without flipping the sign of one end, the blend would take the long arc and its halfway
    // point would be a yaw of -135 degrees instead of 45.
    ExpectSameRotation(Quaternion::Slerp(from, negated, 0.5f), Quaternion::Euler(0, 45, 0));
    // Constant angular speed: a quarter of the way is a quarter of the angle.
    Quaternion big = Quaternion::Euler(0, 160, 0);
    // A quarter of 160 degrees is 40. A normalized linear blend would reach only about 34.5
    // degrees here, so it cannot replace the spherical one.
    EXPECT_NEAR(Quaternion::Angle(from, Quaternion::Slerp(from, big, 0.25f)), 40.0f, 1e-2f);
}

TEST(Quaternion, LookRotationPointsForwardWithUpKept) {
    // Two of these directions are special: {1, 1, 1} is not of unit length, hence the comparison
    // with the normalized vector, and {0, 1, 0} is parallel to up, where a cross product of the
    // two is zero and gives no right axis.
    for (Vector3 f : {Vector3{1, 0, 0}, Vector3{0, 0, -1}, Vector3{1, 1, 1}, Vector3{0, 1, 0}}) {
        Quaternion q = Quaternion::LookRotation(f);
        ExpectNear(q * Vector3::Forward(), f.Normalized(), 1e-4f);
    }
    Quaternion q = Quaternion::LookRotation({1, 0, 0});
    ExpectNear(q * Vector3::Up(), {0, 1, 0}, 1e-4f);
    ExpectNear(Quaternion::FromToRotation({1, 0, 0}, {0, 1, 0}) * Vector3{1, 0, 0}, {0, 1, 0});
}

TEST(Matrix4x4, TrsMatchesQuaternionMathAndInverts) {
    Quaternion r = Quaternion::Euler(30, -40, 10);
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, r, {2, 3, 4});
    Vector3 p{0.5f, -1, 2};
    // Scale applies first, then rotation, then translation: p becomes (1, -3, 8) before it is
    // turned and moved.
    ExpectNear(m.MultiplyPoint3x4(p), Vector3{1, 2, 3} + r * Vector3::Scale({2, 3, 4}, p), 1e-4f);
    ExpectNear(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, 1e-4f);
    Matrix4x4 singular = Matrix4x4::Scale({0, 1, 1});
    // A zero x scale loses the x coordinate, so no inverse exists; the identity fallback returns p
    // unchanged.
    ExpectNear(singular.Inverse().MultiplyPoint3x4(p), p);  // identity for a singular matrix
}

TEST(AnimationCurve, EaseInOutIsFlatAtBothEndsAndSymmetric) {
    AnimationCurve c = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(c.Evaluate(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(c.Evaluate(1.0f), 1.0f);
    // At t = 0.25 this is 0.1875 - 0.03125 = 0.15625.
    EXPECT_NEAR(c.Evaluate(0.25f), 0.15625f, 1e-6f);  // 3t^2 - 2t^3
    EXPECT_NEAR(c.Evaluate(0.25f) + c.Evaluate(0.75f), 1.0f, 1e-6f);
    // The curve gives about 0.0003 here, where a straight line would give 0.01.
    EXPECT_LT(c.Evaluate(0.01f), 0.001f);      // slow start
    EXPECT_GT(c.Evaluate(0.99f), 0.999f);      // slow end
    EXPECT_FLOAT_EQ(c.Evaluate(-1.0f), 0.0f);  // held outside the keys
    EXPECT_FLOAT_EQ(c.Evaluate(3.0f), 1.0f);

    AnimationCurve scaled = AnimationCurve::EaseInOut(2, 10, 6, 30);
    // Time 4 is halfway between the keys at 2 and 6, so the value is halfway between 10 and 30.
    EXPECT_FLOAT_EQ(scaled.Evaluate(4.0f), 20.0f);
    // A curve without keys evaluates to zero.
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
    EXPECT_FLOAT_EQ(AnimationCurve::Linear(0, 0, 2, 1).Evaluate(0.5f), 0.25f);
}

struct EaseCase {
    Ease ease;
    float atHalf;
};

class EasingTable : public ::testing::TestWithParam<EaseCase> {};

// The ends are compared exactly, so an animation starts and finishes on its precise values; only
// the midpoint gets a tolerance. The exponential curves need care here, as 2^(10(t - 1)) is about
// 0.001 at t = 0, not zero.
TEST_P(EasingTable, StartsAtZeroEndsAtOneAndHasItsMidpoint) {
    const auto& c = GetParam();
    EXPECT_EQ(Easing::Evaluate(c.ease, 0.0f), 0.0f) << Easing::Name(c.ease);
    EXPECT_EQ(Easing::Evaluate(c.ease, 1.0f), 1.0f) << Easing::Name(c.ease);
    EXPECT_NEAR(Easing::Evaluate(c.ease, 0.5f), c.atHalf, 1e-5f) << Easing::Name(c.ease);
    EXPECT_EQ(Easing::Evaluate(c.ease, 1.5f), 1.0f);  // clamped input
    EXPECT_EQ(Easing::Evaluate(c.ease, -0.5f), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    All, EasingTable,
    ::testing::Values(EaseCase{Ease::Linear, 0.5f}, EaseCase{Ease::InQuad, 0.25f},
                      EaseCase{Ease::OutQuad, 0.75f}, EaseCase{Ease::InOutQuad, 0.5f},
                      EaseCase{Ease::InCubic, 0.125f}, EaseCase{Ease::OutCubic, 0.875f},
                      EaseCase{Ease::InOutCubic, 0.5f}, EaseCase{Ease::InSine, 0.29289322f},
                      EaseCase{Ease::OutSine, 0.70710677f}, EaseCase{Ease::InOutSine, 0.5f},
                      EaseCase{Ease::InExpo, 0.03125f}, EaseCase{Ease::OutExpo, 0.96875f},
                      EaseCase{Ease::InOutExpo, 0.5f}));

TEST(Rect, ContainsIncludesTheMinimumEdgeOnly) {
    // Spans x from 10 to 110 and y from 20 to 70.
    Rect r(10, 20, 100, 50);
    EXPECT_TRUE(r.Contains({10, 20}));
    EXPECT_FALSE(r.Contains({110, 20}));
    EXPECT_TRUE(r.ContainsInclusive({110, 70}));
    EXPECT_EQ(r.Center(), Vector2(60, 45));
    Rect negative(10, 10, -5, -5);  // sizes may be negative; min and max still work
    // The negative width runs from 10 back to 5, so the minimum is the far corner, not the given
    // position.
    EXPECT_EQ(negative.XMin(), 5.0f);
    EXPECT_TRUE(negative.Contains({7, 7}));
    EXPECT_TRUE(r.Overlaps(Rect(100, 60, 20, 20)));
    // The two rectangles share only the edge at x = 110, and touching does not count as overlap.
    EXPECT_FALSE(r.Overlaps(Rect(110, 20, 5, 5)));
}

TEST(Ray, PlaneRaycastHitsInFrontOnly) {
    // The plane passes through z = 5 with its normal facing the origin, where the rays start.
    Plane p({0, 0, -1}, {0, 0, 5});
    Ray forward({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(p.Raycast(forward).has_value());
    EXPECT_NEAR(*p.Raycast(forward), 5.0f, 1e-6f);
    // Here the plane lies behind the ray, at a distance of -5; the ray below runs parallel to the
    // plane and never meets it. Both give an empty result, not a distance.
    EXPECT_FALSE(p.Raycast(Ray({0, 0, 0}, {0, 0, -1})).has_value());
    EXPECT_FALSE(p.Raycast(Ray({0, 0, 0}, {1, 0, 0})).has_value());
}

TEST(Color, BytesLerpAndTint) {
    Color c = Color::FromBytes(255, 0, 128, 255);
    // Byte 128 is stored as about 0.502 and must convert back to the same byte.
    EXPECT_EQ(Color::ToByte(c.b), 128);
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    // Tinting multiplies alpha too: 0.5 * 1 = 0.5.
    EXPECT_EQ((Color::White().WithAlpha(0.5f) * Color::Red()).a, 0.5f);
}

}  // namespace
