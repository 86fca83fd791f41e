#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace engine {
class AudioClip;
class GameObject;
class MeshRenderer;
}  // namespace engine

namespace shooter {

// An enemy's gun: one shot at a target's eyes, hit or miss by the accuracy given, with the
// muzzle flash, the shot sound and a tracer. A hit hurts the target through its damage entry
// (the player controller for the player). A miss flies past the target and strikes whatever
// lies beyond, leaving an impact there.
class EnemyAttack : public engine::Component {
public:
    float damage = 8.0f;
    float accuracy = 0.35f;
    float range = 200.0f;
    engine::Ref<engine::MeshRenderer> muzzleFlash;
    engine::Ref<engine::GameObject> muzzle;  // where shots leave the barrel
    std::shared_ptr<const engine::AudioClip> fireSound;
    float flashTime = 0.06f;

    int shotsFired() const { return shotsFired_; }
    int hits() const { return hits_; }
    // Fires one shot at a point on a target object; true when it hit.
    bool Fire(engine::GameObject& targetObject, const engine::Vec3& aimPoint);

    void Update() override;
    void OnDisable() override;

private:
    float flashLeft_ = 0.0f;
    int shotsFired_ = 0;
    int hits_ = 0;
};

}  // namespace shooter
