// Enemies a player finds through the scope, as the renderer draws them: from the start of
// a mission, through the widest of the sniper rifles' zooms, the enemy at the farthest post
// shows at least 60 of the screen's 720 lines tall. What counts is what is seen of him:
// the lines between the highest and the lowest pixel that change when his figure is taken
// away, so a parapet or a tank's rim in front of his legs counts against him.

#include <algorithm>
#include <cstdio>
#include <string>

#include "MissionFrames.h"
#include "data/WeaponTable.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/EnemyRegistry.h"

namespace {

using desktop::Image;
using engine::Vec3;
using frames_test::MissionFrames;

constexpr int kLeastLines = 60;

// The rows between the highest and the lowest pixel that differ between two frames.
int RowsThatDiffer(const Image& a, const Image& b) {
    int top = -1, bottom = -1;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const std::uint8_t* p = a.At(x, y);
            const std::uint8_t* q = b.At(x, y);
            if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) < 6) continue;
            if (top < 0) top = y;
            bottom = y;
            break;
        }
    return top < 0 ? 0 : bottom - top + 1;
}

TEST(FindableFrames, TheFarthestEnemyOfEveryMissionShowsTallInTheScope) {
    // The widest zoom of the sniper rifles: the one that shows him smallest.
    float zoom = 0.0f;
    {
        const data::WeaponTable table =
            data::WeaponTable::Load(std::string(FS_DATA_DIR) + "/weapons.json");
        for (const data::WeaponSpec& gun : table.weapons())
            if (gun.kind == data::WeaponKind::Sniper) zoom = std::max(zoom, gun.tuning.zoomFOV);
    }
    ASSERT_GT(zoom, 0.0f);
    std::string table = "mission  enemy                              metres  lines\n";
    bool allTall = true;
    for (int n = 1; n <= 30; ++n) {
        MissionFrames w;
        w.StartMission(n);
        w.StepSeconds(1.0);  // at their posts, not yet alerted
        engine::GameObject* eye = w.FindWithTag("MainCamera");
        ASSERT_NE(eye, nullptr);
        auto* camera = eye->GetComponent<engine::Camera>();
        const Vec3 from = eye->transform().position();
        shooter::EnemyAI* farthest = nullptr;
        float distance = 0.0f;
        for (shooter::EnemyAI* enemy : shooter::EnemyRegistry::Of(w).Living()) {
            const float d = glm::length(enemy->transform().position() - from);
            if (d > distance) distance = d, farthest = enemy;
        }
        ASSERT_NE(farthest, nullptr) << "mission " << n;
        const Vec3 middle = farthest->transform().position() + Vec3{0.0f, 0.9f, 0.0f};
        eye->transform().SetRotation(engine::math::LookRotation(middle - from));
        camera->fieldOfView = zoom;
        // Without shadows, so that his shadow on the roof below him does not count as him.
        w.renderer().SetFeatures(desktop::RenderFeatures{.shadows = false});
        const std::string name = "findable-m" + std::to_string(n);
        const Image seen = w.Draw(name);
        // His figure and his gun; the unlit marks over him are no part of what is found.
        for (engine::MeshRenderer* r :
             farthest->gameObject().GetComponentsInChildren<engine::MeshRenderer>())
            if (r->sharedMaterial() && r->sharedMaterial()->shading() == engine::Shading::Lit)
                r->SetEnabled(false);
        const Image without = w.Draw(name + "-gone");
        const int lines = RowsThatDiffer(seen, without);
        char row[160];
        std::snprintf(row, sizeof row, "%7d  %-34s %6.1f  %5d%s\n", n,
                      farthest->gameObject().name().c_str(), glm::length(middle - from), lines,
                      lines < kLeastLines ? "  too small" : "");
        table += row;
        allTall = allTall && lines >= kLeastLines;
    }
    std::printf("%s", table.c_str());
    EXPECT_TRUE(allTall) << table;
}

}  // namespace
