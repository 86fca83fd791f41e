// Where each mission starts: looking out over its map, and not where the mission before it
// started.

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "MissionWorld.h"
#include "data/MissionScene.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/render/Camera.h"
#include "platform/shooter/Layers.h"

namespace missions_test {
namespace {

struct Start {
    engine::Vec3 eye{0.0f};
    float yaw = 0.0f;
    float open = 0.0f;  // metres to the nearest solid thing across the middle of the view
};

Start Look(int mission) {
    MissionWorld w;
    w.StartMission(mission);
    w.StepFrames(2);
    const engine::Camera* camera = engine::Camera::main(w);
    Start start;
    start.eye = camera->transform().position();
    const engine::Vec3 ahead = camera->transform().forward();
    start.yaw = std::atan2(ahead.x, ahead.z) * engine::math::kRad2Deg;
    // Rays across the middle third of the picture: a wall there fills the screen.
    std::vector<float> distances;
    for (float turn : {-12.0f, -6.0f, 0.0f, 6.0f, 12.0f})
        for (float pitch : {-4.0f, 0.0f, 4.0f}) {
            const engine::Quat q = engine::math::Euler(-pitch, start.yaw + turn, 0.0f);
            const engine::RaycastHit hit = engine::PhysicsWorld::Of(w).Raycast(
                start.eye, q * engine::math::kForward, 60.0f, shooter::layers::kSightBlockers);
            distances.push_back(hit ? hit.distance : 60.0f);
        }
    std::sort(distances.begin(), distances.end());
    start.open = distances[distances.size() / 2];
    return start;
}

TEST(MissionStart, EveryMissionStartsLookingOutAndNotWhereTheOneBeforeStarted) {
    std::array<Start, 30> starts;
    for (int n = 1; n <= 30; ++n) {
        starts[n - 1] = Look(n);
        EXPECT_GT(starts[n - 1].open, 18.0f) << "mission " << n << " starts facing a wall";
    }
    for (int n = 2; n <= 30; ++n) {
        // The three map areas share their coordinates; only a start in the same one repeats.
        const data::MissionSet& missions = ShippedContent().missions();
        if (missions.Find(n - 1)->scene.area != missions.Find(n)->scene.area) continue;
        const Start& a = starts[n - 2];
        const Start& b = starts[n - 1];
        const float apart = glm::length(a.eye - b.eye);
        const float turned = std::abs(engine::math::DeltaAngle(a.yaw, b.yaw));
        EXPECT_TRUE(apart > 10.0f || turned > 30.0f)
            << "missions " << n - 1 << " and " << n << " start " << apart << " m and " << turned
            << " degrees apart";
    }
}

}  // namespace
}  // namespace missions_test
