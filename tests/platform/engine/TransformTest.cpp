/*
 * Checks the transform maths: rotation order, parenting, turning and the mapping between local and
 * world space. A child's world pose follows from its local pose and its parent, so the tests set
 * one side and read the other. Many expected values are quarter turns that can be worked out by
 * hand, and they are compared within a tolerance because they pass through floating-point
 * rotations.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"

using engine::GameObject;
using engine::Quat;
using engine::Space;
using engine::Vec3;
namespace math = engine::math;
using testing_support::TestWorld;

namespace {
void ExpectNear(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
}  // namespace

TEST(Transform, EulerAnglesApplyZThenXThenY) {
    // Left-handed, Y up, +Z forward: yaw 90 turns forward to +X, pitch 90 looks down.
    struct Case {
        Vec3 euler;
        Vec3 forward;
        Vec3 up;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},
        {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}},
        {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},
        // Roll first, then pitch, then yaw: pitch 90 then yaw 90 looks down with up along +X.
        {{90, 90, 0}, {0, -1, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        Quat q = math::Euler(c.euler);
        ExpectNear(q * math::kForward, c.forward);
        ExpectNear(q * math::kUp, c.up);
        // And back: Euler angles of the rotation rebuild the same rotation.
        Quat again = math::Euler(math::EulerAngles(q));
        // Compared as rotations, not as angle triples: at pitch 90, yaw and roll turn about the
        // same axis, so different triples can stand for one rotation.
        EXPECT_LT(math::Angle(q, again), 1e-2f);
    }
    // Angles come back wrapped: -10 reads as 350 and 370 as 10.
    ExpectNear(math::EulerAngles(math::Euler(-10, 370, 20)), {350, 10, 20}, 1e-3f);
}

TEST(Transform, ParentingKeepsTheWorldPoseOrTheLocalOne) {
    TestWorld world;
    GameObject* parent = world.CreateObject("parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetEulerAngles({0, 90, 0});
    parent->transform().SetLocalScale({2, 2, 2});

    GameObject* kept = world.CreateObject("kept");
    kept->transform().SetPosition({10, 0, 5});
    kept->transform().SetParent(&parent->transform(), true);
    ExpectNear(kept->transform().position(), {10, 0, 5});
    // After its yaw the parent's right axis points along -Z, so the world offset (0, 0, 5) is -5
    // along that axis, halved by the scale of 2.
    ExpectNear(kept->transform().localPosition(), {-2.5f, 0, 0});
    // The world size is kept too, which takes a local scale of 0.5 under a parent scaled by 2.
    ExpectNear(kept->transform().lossyScale(), {1, 1, 1});

    GameObject* local = world.CreateObject("local");
    local->transform().SetLocalPosition({0, 0, 1});
    local->transform().SetParent(&parent->transform(), false);
    // The local offset of 1 along Z is doubled by the scale and turned onto +X, giving 10 + 2 =
    // 12.
    ExpectNear(local->transform().position(), {12, 0, 0});
    ExpectNear(local->transform().forward(), {1, 0, 0});

    // A parent that moves carries its children.
    parent->transform().Translate({0, 3, 0}, Space::World);
    ExpectNear(local->transform().position(), {12, 3, 0});
    EXPECT_GT(local->transform().version(), 0u);

    // A cycle is refused.
    parent->transform().SetParent(&local->transform());
    EXPECT_EQ(parent->transform().parent(), nullptr);
    EXPECT_TRUE(world.Logged("descendant"));
}

TEST(Transform, RotateLookAtAndRotateAround) {
    TestWorld world;
    auto& t = world.CreateObject("t")->transform();
    t.SetEulerAngles({0, 90, 0});
    t.Rotate({-90, 0, 0}, Space::Self);  // pitch up about its own right axis (+Z now)
    ExpectNear(t.forward(), {0, 1, 0});
    t.SetRotation(math::kIdentity);
    t.Rotate({0, 0, 1}, 90, Space::World);
    ExpectNear(t.right(), {0, 1, 0});

    t.SetRotation(math::kIdentity);
    t.SetPosition({1, 2, 3});
    t.LookAt(Vec3{1, 2, 13});
    ExpectNear(t.forward(), {0, 0, 1});
    // The target minus the position is (10, 0, 0), so forward becomes +X.
    t.LookAt(Vec3{11, 2, 3});
    ExpectNear(t.forward(), {1, 0, 0});

    t.SetRotation(math::kIdentity);
    t.SetPosition({1, 0, 0});
    // Both position and rotation turn: the point (1, 0, 0) goes to (0, 0, -1), and the object,
    // which faced +Z, faces +X.
    t.RotateAround({0, 0, 0}, {0, 1, 0}, 90);
    ExpectNear(t.position(), {0, 0, -1});
    ExpectNear(t.forward(), {1, 0, 0});
}

TEST(Transform, PointsAndDirectionsRoundTripThroughLocalSpace) {
    TestWorld world;
    auto& parent = world.CreateObject("p")->transform();
    auto& t = world.CreateObject("t", &parent)->transform();
    parent.SetPositionAndRotation({5, -1, 2}, math::Euler(10, 20, 30));
    parent.SetLocalScale({1, 2, 3});
    t.SetLocalPosition({1, 1, 1});
    t.SetLocalEulerAngles({0, 45, 0});
    const Vec3 p{3, 4, 5};
    ExpectNear(t.InverseTransformPoint(t.TransformPoint(p)), p, 1e-3f);
    ExpectNear(t.InverseTransformDirection(t.TransformDirection(p)), p, 1e-3f);
    ExpectNear(t.InverseTransformVector(t.TransformVector(p)), p, 1e-3f);
    // Directions ignore scale, so a unit direction keeps its length under a parent scaled by (1,
    // 2, 3).
    EXPECT_NEAR(glm::length(t.TransformDirection({0, 0, 1})), 1.0f, 1e-5f);
    ExpectNear(t.TransformPoint({0, 0, 0}), t.position());
}
