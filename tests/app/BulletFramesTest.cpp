// The final shot's cinematic as the player sees it, frame by frame: the flight behind the
// bullet, the strike framed from the side with the body falling into view, the head-shot
// callout in view, and nothing of the mission screen over it until the view comes back.

#include <string>

#include "MissionFrames.h"
#include "enemies/Bullet.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/render/Camera.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/EnemyRegistry.h"
#include "platform/shooter/Layers.h"
#include "platform/shooter/MouseLook.h"
#include "platform/shooter/WeaponManager.h"
#include "weapons/WeaponBehavior.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using frames_test::MissionFrames;
namespace key = progress::key;

// The camera that draws the world now: the follow camera while the bullet flies.
engine::Camera* Viewing(MissionFrames& w) {
    engine::Camera* best = nullptr;
    for (engine::Camera* c : w.FindObjectsOfType<engine::Camera>())
        if (c->enabled() && c->drawsObjects() &&
            (c->cullingMask & engine::LayerBit(shooter::layers::kWorld)) != 0 &&
            (best == nullptr || c->depth >= best->depth))
            best = c;
    return best;
}

// A point is in frame when it is in front of the camera, inside the picture with a margin,
// and nothing solid stands between.
bool InFrame(MissionFrames& w, const engine::Camera& camera, const Vec3& point) {
    const Vec2 screen{float(MissionFrames::kWidth), float(MissionFrames::kHeight)};
    const Vec3 p = camera.WorldToScreenPoint(point, screen);
    if (p.z <= camera.nearClipPlane) return false;
    if (p.x < screen.x * 0.05f || p.x > screen.x * 0.95f || p.y < screen.y * 0.05f ||
        p.y > screen.y * 0.95f)
        return false;
    const Vec3 eye = camera.transform().position();
    const Vec3 to = point - eye;
    const float d = glm::length(to);
    return !engine::PhysicsWorld::Of(w).Raycast(eye, to / d, d - 0.3f,
                                                shooter::layers::kSightBlockers);
}

struct Cinematic {
    int frames = 0;
    int flatFrames = 0;
    int markersShown = 0;  // frames with a marker or banner of the mission screen over it
    int struckFrames = 0;
    int enemyInFrame = 0;
    int calloutFrames = 0;
    int calloutInFrame = 0;
    bool viewBack = false;
};

// Plays mission 1 (one sentry, so the first hit is the final shot) to the final shot at the
// named part and watches the cinematic to the end.
Cinematic PlayFinalShot(MissionFrames& w, const char* part, const std::string& name) {
    Cinematic seen;
    w.Store().SetInt(key::kPrimaryWeapon, 1);
    w.Store().SetInt(key::kSecondaryWeapon, 6);
    w.StartMission(1);
    w.StepSeconds(2.5);
    const std::vector<shooter::EnemyAI*> living = shooter::EnemyRegistry::Of(w).Living();
    EXPECT_EQ(living.size(), 1u);
    if (living.empty()) return seen;
    shooter::EnemyAI* enemy = living.front();
    engine::GameObject* target = &enemy->transform().Find(part)->gameObject();
    auto* gun =
        w.Player().weaponManager->CurrentWeaponObject()->GetComponent<weapons::WeaponBehavior>();
    gun->tuning.shotSpread = 0.0f;  // the aim, not the spray, is under test
    auto* look = w.Player().mouseLook.Get();
    const Vec3 eye = engine::Camera::main(w)->transform().position();
    const Vec3 d = target->transform().position() - eye;
    look->SetView(std::atan2(d.x, d.z) * engine::math::kRad2Deg,
                  std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * engine::math::kRad2Deg);
    w.StepFrames(2);
    w.Draw(name + "-00-aim");
    touch::Controls::Of(w)->SetButtonHeld(touch::control::kFire, 7, true);
    w.StepFrames(1);
    touch::Controls::Of(w)->SetButtonHeld(touch::control::kFire, 7, false);
    auto* bullet = w.FindObjectOfType<enemies::Bullet>();
    EXPECT_NE(bullet, nullptr) << "the shot launched no bullet";
    if (bullet == nullptr) return seen;
    // Kept as references: the callout and the body may be gone before the cinematic ends.
    engine::Ref<engine::GameObject> callout = enemy->headShotMarker;
    engine::Ref<shooter::EnemyAI> struck = enemy;
    for (int frame = 0; frame < 60 * 12 && w.Find("Bullet") != nullptr; ++frame) {
        w.StepFrames(1);
        if (frame % 6 != 0) continue;
        const desktop::Image image = w.Draw(name + "-" + std::to_string(100 + frame));
        ++seen.frames;
        if (MissionFrames::Spread(image) < 0.08f) ++seen.flatFrames;
        for (const char* marker : {"FinalSniper1", "FinalShotMarker1", "InGameUI"})
            if (w.Shown(marker)) ++seen.markersShown;
        if (!struck) break;
        if (struck->indicationArrow && struck->indicationArrow->activeInHierarchy())
            ++seen.markersShown;
        engine::Camera* camera = Viewing(w);
        if (w.FindObjectOfType<enemies::Bullet>() == nullptr || camera == nullptr) continue;
        if (w.FindObjectOfType<enemies::Bullet>()->once) continue;
        ++seen.struckFrames;
        const Vec3 body = struck->transform().Find("Chest")->position();
        if (InFrame(w, *camera, body)) ++seen.enemyInFrame;
        if (callout && callout->activeInHierarchy()) {
            ++seen.calloutFrames;
            if (InFrame(w, *camera, callout->transform().position())) ++seen.calloutInFrame;
        }
    }
    w.StepFrames(1);
    seen.viewBack = w.Find("Bullet") == nullptr && engine::Camera::main(w) != nullptr &&
                    engine::Camera::main(w)->drawsObjects();
    w.Draw(name + "-99-back");
    return seen;
}

TEST(BulletFrames, TheCinematicShowsTheFlightAndThenTheBodyFallingWithItsCallout) {
    for (const char* part : {"NeckHead", "Chest"}) {
        SCOPED_TRACE(part);
        MissionFrames w;
        const Cinematic seen = PlayFinalShot(w, part, part);
        ASSERT_GT(seen.frames, 10);
        EXPECT_EQ(seen.flatFrames, 0) << "frames of one flat colour";
        EXPECT_EQ(seen.markersShown, 0) << "the mission screen's markers over the cinematic";
        ASSERT_GT(seen.struckFrames, 5);
        EXPECT_EQ(seen.enemyInFrame, seen.struckFrames) << "the struck enemy out of frame";
        if (std::string(part) == "NeckHead") {
            ASSERT_GT(seen.calloutFrames, 0);
            EXPECT_EQ(seen.calloutInFrame, seen.calloutFrames) << "the HEADSHOT callout unseen";
        }
        EXPECT_TRUE(seen.viewBack);
    }
}

}  // namespace
