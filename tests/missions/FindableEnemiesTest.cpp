// Enemies a player can find: through a sniper rifle's scope the enemy farthest from the start
// of every mission stands tall enough on a 720-line screen to be seen and aimed at without
// the markers.

#include <cmath>
#include <cstdio>
#include <string>

#include "MissionWorld.h"
#include "data/WeaponTable.h"
#include "platform/engine/render/Camera.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/EnemyRegistry.h"

namespace missions_test {
namespace {

constexpr float kScreenLines = 720.0f;
constexpr float kLeastPixels = 60.0f;

struct Farthest {
    float distance = 0.0f;
    float feet = 0.0f, head = 0.0f;  // heights of the soles and the top of the head
    engine::Vec3 at{0.0f};           // the enemy's middle
    std::string name;
};

// The enemy farthest from the eye, as the mission placed him.
Farthest FarthestEnemy(MissionWorld& w, const engine::Vec3& eye) {
    Farthest far;
    for (shooter::EnemyAI* enemy : shooter::EnemyRegistry::Of(w).Living()) {
        const engine::Transform& body = enemy->transform();
        const engine::Transform* head = body.Find("NeckHead");
        if (head == nullptr) continue;
        const float top = head->position().y + head->lossyScale().y * 0.5f;
        const engine::Vec3 middle{body.position().x, (body.position().y + top) * 0.5f,
                                  body.position().z};
        const float d = glm::length(middle - eye);
        if (d > far.distance) far = {d, body.position().y, top, middle, enemy->gameObject().name()};
    }
    return far;
}

// Lines on the screen between the soles and the top of the head, looking at his middle
// through a view fieldOfView degrees high.
float PixelsTall(const engine::Vec3& eye, const Farthest& far, float fieldOfView) {
    const engine::Vec3 forward = glm::normalize(far.at - eye);
    const engine::Vec3 right = glm::normalize(glm::cross(engine::Vec3{0.0f, 1.0f, 0.0f}, forward));
    const engine::Vec3 up = glm::cross(forward, right);
    const float tanHalf = std::tan(fieldOfView * 0.5f * engine::math::kDeg2Rad);
    auto screenY = [&](float height) {
        const engine::Vec3 p = engine::Vec3{far.at.x, height, far.at.z} - eye;
        return glm::dot(p, up) / glm::dot(p, forward) / tanHalf;
    };
    return (screenY(far.head) - screenY(far.feet)) * 0.5f * kScreenLines;
}

TEST(FindableEnemies, TheFarthestEnemyOfEveryMissionStandsTallInEverySniperScope) {
    const data::WeaponTable& weapons = ShippedContent().weapons();
    std::string table =
        "mission  enemy                               metres  weapon      fov    px\n";
    bool allTall = true;
    int snipers = 0;
    for (int n = 1; n <= 30; ++n) {
        MissionWorld w;
        w.StartMission(n);
        w.StepFrames(2);
        const engine::Vec3 eye = engine::Camera::main(w)->transform().position();
        const Farthest far = FarthestEnemy(w, eye);
        ASSERT_GT(far.distance, 0.0f) << "mission " << n << " has no enemy to find";
        snipers = 0;
        for (const data::WeaponSpec& gun : weapons.weapons()) {
            if (gun.kind != data::WeaponKind::Sniper) continue;
            ++snipers;
            const float px = PixelsTall(eye, far, gun.tuning.zoomFOV);
            char line[160];
            std::snprintf(line, sizeof line, "%7d  %-34s %7.1f  %-10s %5.1f %5.1f%s\n", n,
                          far.name.c_str(), far.distance, gun.name.c_str(), gun.tuning.zoomFOV, px,
                          px < kLeastPixels ? "  too small" : "");
            table += line;
            allTall = allTall && px >= kLeastPixels;
        }
    }
    EXPECT_EQ(snipers, 5);
    EXPECT_TRUE(allTall) << table;
}

// The measure itself: a 1.8 m man 100 m away through a 10-degree view is 1.8 / (2 * 100 *
// tan 5 degrees) of the screen's height.
TEST(FindableEnemies, TheMeasureIsTheScreensShareOfTheView) {
    Farthest far;
    far.feet = 0.0f;
    far.head = 1.8f;
    far.at = engine::Vec3{0.0f, 0.9f, 100.0f};
    const float expected =
        1.8f / (2.0f * 100.0f * std::tan(5.0f * engine::math::kDeg2Rad)) * 720.0f;
    EXPECT_NEAR(PixelsTall(engine::Vec3{0.0f, 0.9f, 0.0f}, far, 10.0f), expected, 0.5f);
    // Seen from high above, he is foreshortened: fewer lines, never more.
    EXPECT_LT(PixelsTall(engine::Vec3{0.0f, 60.9f, 20.0f}, far, 10.0f), expected);
}

}  // namespace
}  // namespace missions_test
