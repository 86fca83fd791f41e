// The gun in hand as the weapon's own camera shows it. At the hip it sits to the lower right.
// Zoomed, a gun without a scope comes up to the eye: centred, the top of its sights just under
// the crosshair, and nothing of it cut open by the near plane on any screen from 4:3 to a
// phone's 19.5:9. A sniper rifle stays where it is under its scope. The way up and down is
// smooth at any frame rate and ends exactly on the pose.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "WeaponScene.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/shooter/WeaponAiming.h"

namespace {

using engine::Vec3;
using weapons_test::WeaponWorld;

// The widest screen the game is laid out for, and the tallest.
constexpr float kWidest = 2340.0f / 1080.0f;

// The drawn gun's model seen through the weapon camera, in the view's -1..1 units (y up).
struct Seen {
    float top = -std::numeric_limits<float>::infinity();  // its highest point in view
    float topX = 0.0f;  // across, the middle of what stands that high (a flat top's middle)
    float left = std::numeric_limits<float>::infinity();
    float right = -std::numeric_limits<float>::infinity();
    float centreX = 0.0f, centreY = 0.0f;  // the mean of its points in view
    int inView = 0;
    // Triangles that the near plane cuts where the screen shows the cut.
    int cutInView = 0;
    // Corners and middle of the near plane's window that lie inside a solid of the gun: the
    // screen would show the inside of that solid.
    int eyeInside = 0;
};

// Whether a point in the model's axes lies inside one of its solids (a tube or a rod taken as
// its block, which holds it).
bool InsideAPart(const data::WeaponSpec& spec, const Vec3& p) {
    for (const data::WeaponModelPart& part : spec.model) {
        const Vec3 local = glm::inverse(engine::math::Euler(part.rotation)) * (p - part.position);
        Vec3 half = part.size * 0.5f;
        if (part.shape == engine::PartShape::Tube) half.y = half.x;
        if (part.shape == engine::PartShape::Cylinder) half.z = half.x;
        if (std::abs(local.x) <= half.x && std::abs(local.y) <= half.y &&
            std::abs(local.z) <= half.z)
            return true;
    }
    return false;
}

Seen SeeGun(WeaponWorld& w, float aspect) {
    Seen s;
    const engine::Camera* camera = w.pc->weaponView.Get();
    weapons::WeaponBehavior* gun = w.Drawn();
    if (camera == nullptr || gun == nullptr || !gun->weaponMesh) return s;
    const float tanHalf = std::tan(camera->fieldOfView * 0.5f * engine::math::kDeg2Rad);
    const float nearPlane = camera->nearClipPlane;
    std::vector<engine::Vec2> shown;
    auto project = [&](const Vec3& v) {
        return engine::Vec2{v.x / (v.z * tanHalf * aspect), v.y / (v.z * tanHalf)};
    };
    auto onScreen = [](engine::Vec2 p) { return std::abs(p.x) <= 1.0f && std::abs(p.y) <= 1.0f; };
    for (engine::MeshRenderer* r :
         gun->weaponMesh->GetComponentsInChildren<engine::MeshRenderer>(false)) {
        if (!r->enabled() || r->mesh() == nullptr) continue;  // the flash is out between shots
        const engine::Mesh& mesh = *r->mesh();
        std::vector<Vec3> inEye;
        for (const Vec3& p : mesh.positions)
            inEye.push_back(
                camera->transform().InverseTransformPoint(r->transform().TransformPoint(p)));
        for (const Vec3& v : inEye) {
            if (v.z <= nearPlane) continue;
            const engine::Vec2 p = project(v);
            if (!onScreen(p)) continue;
            ++s.inView;
            s.centreX += p.x;
            s.centreY += p.y;
            s.left = std::min(s.left, p.x);
            s.right = std::max(s.right, p.x);
            s.top = std::max(s.top, p.y);
            shown.push_back(p);
        }
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            const Vec3 corner[3] = {inEye[mesh.indices[i]], inEye[mesh.indices[i + 1]],
                                    inEye[mesh.indices[i + 2]]};
            for (int e = 0; e < 3; ++e) {
                const Vec3 a = corner[e], b = corner[(e + 1) % 3];
                if ((a.z - nearPlane) * (b.z - nearPlane) >= 0.0f) continue;
                const Vec3 at = a + (b - a) * ((nearPlane - a.z) / (b.z - a.z));
                if (onScreen(project(at))) {
                    ++s.cutInView;
                    break;
                }
            }
        }
    }
    if (const data::WeaponSpec* spec =
            weapons_test::ShippedWeapons().Find(gun->gameObject().name()))
        if (engine::GameObject* model =
                gun->weaponMesh->transform().Find("Model")
                    ? &gun->weaponMesh->transform().Find("Model")->gameObject()
                    : nullptr)
            for (const engine::Vec2 corner :
                 {engine::Vec2{0.0f}, engine::Vec2{-1.0f, -1.0f}, engine::Vec2{1.0f, -1.0f},
                  engine::Vec2{-1.0f, 1.0f}, engine::Vec2{1.0f, 1.0f}}) {
                const Vec3 onNear{corner.x * nearPlane * tanHalf * aspect,
                                  corner.y * nearPlane * tanHalf, nearPlane};
                const Vec3 world = camera->transform().TransformPoint(onNear);
                if (InsideAPart(*spec, model->transform().InverseTransformPoint(world)))
                    ++s.eyeInside;
            }
    if (s.inView > 0) {
        s.centreX /= static_cast<float>(s.inView);
        s.centreY /= static_cast<float>(s.inView);
    }
    float topLeft = std::numeric_limits<float>::infinity(), topRight = -topLeft;
    for (const engine::Vec2& p : shown)
        if (p.y >= s.top - 0.005f) {
            topLeft = std::min(topLeft, p.x);
            topRight = std::max(topRight, p.x);
        }
    if (!shown.empty()) s.topX = (topLeft + topRight) * 0.5f;
    return s;
}

// The gun's aim pivot under its own object.
Vec3 PivotAt(WeaponWorld& w) {
    weapons::WeaponBehavior* gun = w.Drawn();
    return gun != nullptr && gun->aimPivot ? gun->aimPivot->transform().localPosition() : Vec3{0};
}

TEST(WeaponPose, ZoomedARifleBringsItsSightsUnderTheCrosshairAndAtTheHipItSitsLowRight) {
    for (int number = 1; number <= 5; ++number) {
        WeaponWorld w(number, 6);
        SCOPED_TRACE(w.Drawn()->gameObject().name());
        for (float aspect : {4.0f / 3.0f, 16.0f / 9.0f, kWidest}) {
            SCOPED_TRACE("aspect " + std::to_string(aspect));
            w.pc->zoomed = false;
            w.StepSeconds(0.5);
            const Seen hip = SeeGun(w, aspect);
            ASSERT_GT(hip.inView, 100);
            EXPECT_GT(hip.centreX, 0.15f) << "at the hip the gun is to the right";
            EXPECT_LT(hip.centreY, -0.2f) << "and low";
            EXPECT_LT(hip.top, -0.08f) << "its sights well under the crosshair";
            EXPECT_EQ(hip.cutInView, 0);
            EXPECT_EQ(hip.eyeInside, 0);

            w.pc->zoomed = true;
            w.StepSeconds(0.5);
            const Seen aimed = SeeGun(w, aspect);
            ASSERT_GT(aimed.inView, 100);
            // Just under the crosshair: a few pixels at 720 lines, never over it.
            EXPECT_LT(aimed.top, -0.01f) << "the sights cover the crosshair";
            EXPECT_GT(aimed.top, -0.1f) << "the sights are not up to the eye";
            EXPECT_NEAR(aimed.topX, 0.0f, 0.02f) << "the sights are not on the middle column";
            EXPECT_NEAR((aimed.left + aimed.right) * 0.5f, 0.0f, 0.12f) << "the gun is off centre";
            EXPECT_LT(aimed.centreY, 0.0f) << "the gun is below the line of sight";
            EXPECT_EQ(aimed.cutInView, 0) << "the near plane cuts the gun open";
            EXPECT_EQ(aimed.eyeInside, 0) << "the eye is inside the gun";
        }
    }
}

TEST(WeaponPose, UnderAScopeTheSniperRifleStaysWhereItIs) {
    for (int number = 6; number <= 10; ++number) {
        WeaponWorld w(1, number);
        weapons::WeaponBehavior* rifle = w.Draw(w.arsenal.secondaryIndex);
        ASSERT_NE(rifle, nullptr);
        SCOPED_TRACE(rifle->gameObject().name());
        w.StepSeconds(1.0);
        const Vec3 hip = PivotAt(w);
        w.pc->zoomed = true;
        w.StepSeconds(0.5);
        EXPECT_TRUE(w.pc->scopeShown());
        EXPECT_LT(glm::length(PivotAt(w) - hip), 1e-5f);
        w.pc->zoomed = false;
        w.StepSeconds(0.5);
        const Seen lowered = SeeGun(w, kWidest);
        EXPECT_GT(lowered.centreX, 0.15f);
        EXPECT_EQ(lowered.cutInView, 0);
    }
}

// Up and down again at 60, 10 and 3 frames a second: every frame a step towards the pose,
// never past it, the pose itself reached within the pose time and a frame, and the hip again
// exactly after the zoom ends.
TEST(WeaponPose, TheGunEasesUpAndDownAtAnyFrameRateAndEndsOnThePose) {
    for (float frame : {1.0f / 60.0f, 0.1f, 1.0f / 3.0f}) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        WeaponWorld w(2, 6, true, frame);
        weapons::WeaponBehavior* gun = w.Drawn();
        ASSERT_NE(gun, nullptr);
        shooter::WeaponAiming* aiming = w.pc->aiming.Get();
        ASSERT_NE(aiming, nullptr);
        const Vec3 hip = PivotAt(w);
        const Vec3 zoomed{gun->tuning.weaponZoomXPosition, gun->tuning.weaponZoomYPosition,
                          gun->tuning.weaponZoomZPosition};
        ASSERT_GT(glm::length(zoomed - hip), 0.05f);
        const int framesToPose = static_cast<int>(std::ceil(aiming->poseTime / frame)) + 1;
        for (bool up : {true, false}) {
            SCOPED_TRACE(up ? "up" : "down");
            const Vec3 from = up ? hip : zoomed, to = up ? zoomed : hip;
            w.pc->zoomed = up;
            float left = glm::length(to - from);
            for (int f = 0; f < framesToPose; ++f) {
                w.StepFrames(1);
                const Vec3 at = PivotAt(w);
                // On the straight way between the poses, a little nearer each frame.
                const float along = glm::dot(at - from, to - from) / glm::dot(to - from, to - from);
                EXPECT_LT(glm::length(at - (from + (to - from) * along)), 1e-5f);
                EXPECT_GE(along, -1e-5f);
                EXPECT_LE(along, 1.0f + 1e-5f);
                const float now = glm::length(to - at);
                EXPECT_LE(now, left + 1e-6f);
                left = now;
            }
            EXPECT_LT(glm::length(PivotAt(w) - to), 1e-5f) << "the pose is not reached";
        }
    }
}

}  // namespace
