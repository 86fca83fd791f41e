#pragma once

#include <array>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/shooter/SoldierModel.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace shooter {

class EnemyAI;
class Damageable;
class EnemyAttack;

// Poses a soldier's visible pieces from what his behaviour is doing: standing he breathes and
// holds his gun low, walking he swings his legs in step with the ground he covers, fighting he
// brings the gun up to his shoulder, each shot kicks it back, a hit makes him flinch, and when
// he dies the pieces go slack and his gun falls with his arm while the ragdoll drops him. His
// hands stay on the gun through a two-joint reach of each arm. It only reads the behaviour,
// the gun and the health, after they have run (LateUpdate), and only moves pieces that carry
// no collider: the fight is the same with or without it, and while nothing draws the world
// (a headless run) it poses nothing.
class SoldierAnimator : public engine::Component {
public:
    engine::Ref<engine::GameObject> gunModel;   // the visible gun, under gunHolder
    engine::Ref<engine::GameObject> gunHolder;  // the gun the shots leave from ("Gun")

    void SetPiece(SoldierModel::Piece piece, engine::GameObject* go);
    engine::GameObject* piece(SoldierModel::Piece piece) const;

    // How far the gun is up at the shoulder, 0 (held low) to 1 (aimed).
    float aim() const { return aim_; }
    float flinch() const { return flinch_; }
    float kick() const { return kick_; }
    float stride() const { return stride_; }  // 0 standing .. 1 walking
    bool slack() const { return slack_; }

    // Where a hand should be for the arm to reach, and where the elbow goes: the upper arm's
    // and the forearm's turns from hanging straight down, in the soldier's axes.
    static void Reach(const engine::Vec3& shoulder, const engine::Vec3& hand,
                      const engine::Vec3& elbowHint, engine::Quat* upper, engine::Quat* lower);

    void Start() override;
    void LateUpdate() override;

private:
    void Pose(float dt, const Damageable* body);
    void GoSlack(bool gunDropped);
    void Place(SoldierModel::Piece piece, const engine::Vec3& offset, const engine::Quat& turn);

    std::array<engine::Ref<engine::GameObject>, SoldierModel::kPieces> pieces_;
    engine::Ref<EnemyAI> ai_;
    engine::Ref<EnemyAttack> attack_;
    engine::Vec3 lastPosition_{0.0f};
    float phase_ = 0.0f;
    float clock_ = 0.0f;
    float aim_ = 0.0f;
    float flinch_ = 0.0f;
    float kick_ = 0.0f;
    float stride_ = 0.0f;
    float lastHitPoints_ = 0.0f;
    int lastShots_ = 0;
    bool slack_ = false;
    bool unseen_ = false;  // frames went by with nothing drawing the world
};

}  // namespace shooter
