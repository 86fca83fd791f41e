#pragma once

#include <cmath>
#include <string>

#include "TestWorld.h"
#include "data/WeaponTable.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/shooter/Breakable.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/EnemyBuilder.h"
#include "platform/shooter/EnemyHealth.h"
#include "platform/shooter/FPSMovement.h"
#include "platform/shooter/Layers.h"
#include "platform/shooter/MouseLook.h"
#include "platform/shooter/PlayerBuilder.h"
#include "platform/shooter/PlayerController.h"
#include "platform/shooter/WeaponManager.h"
#include "platform/touch/Controls.h"
#include "progress/Keys.h"
#include "progress/ProgressStore.h"
#include "weapons/WeaponBehavior.h"
#include "weapons/WeaponBuilder.h"

namespace weapons_test {

inline const data::WeaponTable& ShippedWeapons() {
    static const data::WeaponTable table =
        data::WeaponTable::Load(std::string(FS_DATA_DIR) + "/weapons.json");
    return table;
}

// A flat ground, the controls and a player armed with the shipped weapons, looking along +Z.
// The two-second start-up guard against reloads and ready motions is stepped past. Frames
// last frameTime seconds (a slow device's frames are long).
class WeaponWorld : public testing_support::TestWorld {
public:
    explicit WeaponWorld(int primary = 1, int secondary = 6, bool settle = true,
                         float frameTime = 1.0f / 60.0f)
        : testing_support::TestWorld(Frames(frameTime)) {
        controls = &AddSystem<touch::Controls>(*this);
        Box(engine::Vec3{0.0f, -0.5f, 0.0f}, engine::Vec3{200.0f, 1.0f, 200.0f}, "Ground");
        // The audio clock is the mixer's from the first frame, as in the game.
        engine::AudioSystem::Of(*this);
        {
            engine::World::BuildScope scope(*this);
            player = shooter::BuildPlayer(*this, shooter::PlayerSpec{});
            arsenal = weapons::ArmPlayer(*this, *player, ShippedWeapons(), primary, secondary);
        }
        pc = player->GetComponent<shooter::PlayerController>();
        if (settle) Settle();
    }

    static testing_support::TestWorldOptions Frames(float frameTime) {
        testing_support::TestWorldOptions options;
        options.frameTime = frameTime;
        return options;
    }

    void Settle() {
        pc->maximumHitPoints = pc->hitPoints = 1.0e6f;  // enemies in view may shoot back
        StepSeconds(2.2);
    }

    // An enemy standing ahead of the player, facing him, with plenty of hit points.
    shooter::EnemyHealth* Enemy(float z, float hitPoints = 1.0e5f) {
        shooter::EnemySpec spec;
        spec.position = engine::Vec3{0.0f, 0.0f, z};
        spec.yaw = 180.0f;
        spec.hitPoints = hitPoints;
        engine::GameObject* go = shooter::BuildEnemy(*this, spec);
        return go->GetComponent<shooter::EnemyHealth>();
    }
    // Turns the view to look at a point.
    void LookAt(const engine::Vec3& target) {
        engine::Vec3 eye = pc->mouseLook->transform().position();
        engine::Vec3 d = target - eye;
        float pitch = engine::math::kRad2Deg * std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z));
        float yaw = engine::math::kRad2Deg * std::atan2(d.x, d.z);
        pc->mouseLook->SetView(yaw, pitch);
    }

    engine::GameObject* Box(const engine::Vec3& center, const engine::Vec3& size,
                            const char* name = "Wall", int layer = shooter::layers::kWorld) {
        engine::GameObject* go = CreateObject(name);
        go->SetLayer(layer);
        go->transform().SetPosition(center);
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
        return go;
    }

    // A breakable crate that takes many hits, on the breakable layer.
    shooter::Breakable* Crate(const engine::Vec3& center, const engine::Vec3& size) {
        auto* crate = Box(center, size, "Crate", shooter::layers::kBreakable)
                          ->AddComponent<shooter::Breakable>();
        crate->hitPoints = 1000.0f;
        return crate;
    }

    weapons::WeaponBehavior* Drawn() const {
        engine::GameObject* go = pc->weaponManager->CurrentWeaponObject();
        return go != nullptr ? go->GetComponent<weapons::WeaponBehavior>() : nullptr;
    }
    // Draws the weapon at a manager index through the selection sequence and waits it out.
    weapons::WeaponBehavior* Draw(int index) {
        pc->weaponManager->SelectWeapon(index);
        StepSeconds(1.5);
        return Drawn();
    }

    void Hold(const char* button, bool held) { controls->SetButtonHeld(button, 1, held); }
    void Tap(const char* button) {
        Hold(button, true);
        StepFrames(1);
        Hold(button, false);
        StepFrames(1);
    }

    progress::ProgressStore store() { return progress::ProgressStore(*this); }

    touch::Controls* controls = nullptr;
    engine::GameObject* player = nullptr;
    shooter::PlayerController* pc = nullptr;
    weapons::Arsenal arsenal;
};

}  // namespace weapons_test
