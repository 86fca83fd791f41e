#include "platform/shooter/SoldierAnimator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/World.h"
#include "platform/engine/render/RenderSystem.h"
#include "platform/shooter/Damageable.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/EnemyAttack.h"

namespace shooter {

namespace {

using engine::Quat;
using engine::Vec3;
using engine::math::Euler;
using engine::math::kPi;
using Piece = SoldierModel::Piece;

// The gun's pose against where its shots leave from: held low across the body, or aimed (the
// visible muzzle then on the shots' own).
const Vec3 kLowReadyAt{-0.06f, -0.16f, -0.1f};
const Vec3 kLowReadyTurn{28.0f, -30.0f, 0.0f};
// Where the hands hold the gun, in the gun's axes: the grip and the handguard.
const Vec3 kTriggerHand{0.0f, -0.05f, -0.075f};
const Vec3 kSupportHand{0.0f, -0.035f, 0.08f};
constexpr float kStrideLength = 1.5f;  // metres for a left and a right step
constexpr float kWalkSpeed = 1.6f;     // metres a second at a full stride

float Approach(float value, float target, float rate, float dt) {
    return engine::math::MoveTowards(value, target, rate * dt);
}

}  // namespace

void SoldierAnimator::SetPiece(Piece piece, engine::GameObject* go) {
    if (piece >= 0 && piece < SoldierModel::kPieces) pieces_[static_cast<size_t>(piece)] = go;
}

engine::GameObject* SoldierAnimator::piece(Piece piece) const {
    if (piece < 0 || piece >= SoldierModel::kPieces) return nullptr;
    return pieces_[static_cast<size_t>(piece)].Get();
}

void SoldierAnimator::Reach(const Vec3& shoulder, const Vec3& hand, const Vec3& elbowHint,
                            Quat* upper, Quat* lower) {
    const float a = SoldierModel::kUpperArm, b = SoldierModel::kForearm;
    Vec3 along = hand - shoulder;
    float d = glm::length(along);
    const Vec3 dir = d > 1e-4f ? along / d : engine::math::kDown;
    d = std::clamp(d, std::abs(a - b) + 0.02f, a + b - 1e-3f);
    const float cosA = std::clamp((a * a + d * d - b * b) / (2.0f * a * d), -1.0f, 1.0f);
    const float sinA = std::sqrt(std::max(0.0f, 1.0f - cosA * cosA));
    Vec3 bend = engine::math::NormalizedOrZero(elbowHint - dir * glm::dot(elbowHint, dir));
    if (glm::length(bend) < 0.5f)
        bend = engine::math::NormalizedOrZero(glm::cross(dir, engine::math::kRight));
    const Vec3 elbow = shoulder + dir * (a * cosA) + bend * (a * sinA);
    const Vec3 reached = shoulder + dir * d;
    *upper = engine::math::FromToRotation(engine::math::kDown,
                                          engine::math::NormalizedOrZero(elbow - shoulder));
    const Vec3 forearm = glm::inverse(*upper) * engine::math::NormalizedOrZero(reached - elbow);
    *lower = engine::math::FromToRotation(engine::math::kDown, forearm);
}

void SoldierAnimator::Start() {
    ai_ = GetComponent<EnemyAI>();
    if (EnemyAI* ai = ai_.Get()) attack_ = ai->attack.Get();
    if (const Damageable* body = FindDamageable(gameObject())) lastHitPoints_ = body->health();
    if (EnemyAttack* gun = attack_.Get()) lastShots_ = gun->shotsFired();
    lastPosition_ = transform().position();
    Pose(0.0f, FindDamageable(gameObject()));
}

void SoldierAnimator::Place(Piece piece, const Vec3& offset, const Quat& turn) {
    engine::GameObject* go = this->piece(piece);
    if (go == nullptr) return;
    const bool lower = piece == SoldierModel::ForearmL || piece == SoldierModel::ForearmR ||
                       piece == SoldierModel::ShinL || piece == SoldierModel::ShinR;
    Vec3 at;
    if (lower) {
        at = SoldierModel::Joint(piece) - SoldierModel::Joint(static_cast<Piece>(piece - 1));
    } else {
        const engine::Transform* look = go->transform().parent();
        const engine::Transform* part = look != nullptr ? look->parent() : nullptr;
        at = SoldierModel::Joint(piece) - (part ? part->localPosition() : Vec3{0.0f});
    }
    go->transform().SetLocalPositionAndRotation(at + offset, turn);
}

void SoldierAnimator::LateUpdate() {
    if (slack_) return;
    // Whichever damage a soldier takes through (the kit's own health, or a mission's, which
    // disables the kit's), the enabled one says whether he is hit or down.
    const Damageable* body = FindDamageable(gameObject());
    if (body != nullptr && body->fallen()) {
        GoSlack(body->dropsHeldGun());
        return;
    }
    const float dt = world().time().deltaTime();
    if (dt <= 0.0f) return;
    // A pose nobody sees is not worked out: a headless run (the bot, the tests of play) has no
    // viewer. The fight is the same either way, since no collider hangs on a piece.
    if (!engine::RenderSystem::Of(world()).viewed()) {
        unseen_ = true;
        return;
    }
    if (unseen_) {
        // What happened while nobody looked shows no kick or flinch, and no stride across the
        // ground covered meanwhile.
        unseen_ = false;
        lastPosition_ = transform().position();
        if (EnemyAttack* gun = attack_.Get()) lastShots_ = gun->shotsFired();
        if (body != nullptr) lastHitPoints_ = body->health();
    }
    Pose(dt, body);
}

void SoldierAnimator::Pose(float dt, const Damageable* body) {
    clock_ += dt;
    // What the behaviour is doing.
    const EnemyAI* ai = ai_.Get();
    const bool fighting = ai != nullptr && ai->isActiveAndEnabled() &&
                          (ai->state() == EnemyAI::State::Attack ||
                           (ai->state() == EnemyAI::State::TakeCover && ai->seesTarget())) &&
                          !ai->crouching();
    aim_ = Approach(aim_, fighting ? 1.0f : 0.0f, 3.5f, dt);
    if (EnemyAttack* gun = attack_.Get(); gun != nullptr && gun->shotsFired() != lastShots_) {
        lastShots_ = gun->shotsFired();
        kick_ = 1.0f;
    }
    if (body != nullptr) {
        if (body->health() < lastHitPoints_) flinch_ = 1.0f;
        lastHitPoints_ = body->health();
    }
    kick_ = Approach(kick_, 0.0f, 7.0f, dt);
    flinch_ = Approach(flinch_, 0.0f, 3.0f, dt);

    const Vec3 position = transform().position();
    Vec3 moved = position - lastPosition_;
    moved.y = 0.0f;
    lastPosition_ = position;
    const float covered = glm::length(moved);
    const float speed = dt > 0.0f ? covered / dt : 0.0f;
    stride_ = Approach(stride_, std::clamp(speed / kWalkSpeed, 0.0f, 1.0f), 4.0f, dt);
    phase_ = std::fmod(phase_ + covered * 2.0f * kPi / kStrideLength, 2.0f * kPi);

    const float breath = std::sin(clock_ * 1.7f);
    const float step = std::sin(phase_);
    const float kickEase = kick_ * kick_;
    const float flinchEase = std::sin(flinch_ * kPi * 0.5f);

    // Legs swing about the hips; a knee bends as its leg comes through.
    const float swing = 26.0f * stride_ * step;
    const float kneeL = 38.0f * stride_ * std::max(0.0f, std::sin(phase_ + 0.6f * kPi));
    const float kneeR = 38.0f * stride_ * std::max(0.0f, std::sin(phase_ + 1.6f * kPi));
    Place(SoldierModel::ThighL, Vec3{0.0f}, Euler(-swing, 0.0f, 0.0f));
    Place(SoldierModel::ThighR, Vec3{0.0f}, Euler(swing, 0.0f, 0.0f));
    Place(SoldierModel::ShinL, Vec3{0.0f}, Euler(kneeL, 0.0f, 0.0f));
    Place(SoldierModel::ShinR, Vec3{0.0f}, Euler(kneeR, 0.0f, 0.0f));
    const float bob = -0.02f * stride_ * std::abs(std::cos(phase_));
    Place(SoldierModel::Pelvis, Vec3{0.0f, bob, 0.0f}, Euler(0.0f, 6.0f * stride_ * step, 0.0f));

    // The body leans into the gun when aiming, rocks with breath and snaps back from a hit.
    const float lean = 3.0f + 4.0f * aim_ + 0.8f * breath - 16.0f * flinchEase;
    const Quat torso = Euler(lean, 8.0f * aim_ - 4.0f * stride_ * step, 0.0f);
    const Vec3 waist = SoldierModel::Joint(SoldierModel::Torso);
    Place(SoldierModel::Torso, Vec3{0.0f, bob, 0.0f}, torso);
    auto onTorso = [&](const Vec3& p) { return waist + torso * (p - waist) + Vec3{0, bob, 0}; };

    // A guard at rest looks about him; aiming he looks down the gun.
    const Vec3 neck = SoldierModel::Joint(SoldierModel::Head);
    const float lookAround = 20.0f * (1.0f - aim_) * std::sin(clock_ * 0.37f);
    const Quat head =
        torso * Euler(-lean * 0.7f + 6.0f * flinchEase, lookAround - 10.0f * aim_, 3.0f * aim_);
    Place(SoldierModel::Head, onTorso(neck) - neck, head);

    // The gun, against where its shots leave from.
    const Vec3 low = kLowReadyAt + Vec3{0.0f, 0.012f * stride_ * std::abs(step), 0.0f};
    Vec3 gunAt = glm::mix(low, Vec3{0.0f}, aim_) + Vec3{0.0f, 0.0f, -0.045f * kickEase};
    Quat gunTurn = engine::math::Slerp(Euler(kLowReadyTurn), engine::math::kIdentity, aim_);
    gunTurn = Euler(-7.0f * kickEase + 12.0f * flinchEase + 0.5f * breath, 0.0f, 0.0f) * gunTurn;
    if (engine::GameObject* gun = gunModel.Get())
        gun->transform().SetLocalPositionAndRotation(gunAt, gunTurn);

    // The hands stay on it.
    const engine::GameObject* holder = gunHolder.Get();
    const Vec3 holderAt = holder ? holder->transform().localPosition() : Vec3{0.18f, 1.3f, 0.35f};
    const Quat holderTurn = holder ? holder->transform().localRotation() : engine::math::kIdentity;
    const Vec3 gunOrigin = holderAt + holderTurn * gunAt;
    const Quat gunFrame = holderTurn * gunTurn;
    struct Arm {
        Piece upper, lower;
        Vec3 grip, elbowHint;
    };
    const Arm arms[] = {
        {SoldierModel::UpperArmR, SoldierModel::ForearmR, kTriggerHand, Vec3{1.0f, -1.0f, -0.4f}},
        {SoldierModel::UpperArmL, SoldierModel::ForearmL, kSupportHand, Vec3{-0.6f, -1.0f, 0.0f}}};
    for (const Arm& arm : arms) {
        const Vec3 rest = SoldierModel::Joint(arm.upper);
        const Vec3 shoulder = onTorso(rest);
        Quat upper, lower;
        Reach(shoulder, gunOrigin + gunFrame * arm.grip, arm.elbowHint, &upper, &lower);
        Place(arm.upper, shoulder - rest, upper);
        Place(arm.lower, Vec3{0.0f}, lower);
    }
}

void SoldierAnimator::GoSlack(bool gunDropped) {
    slack_ = true;
    // The gun goes down with the hand that held it, unless it leaves the hand with its holder
    // (a mission soldier's falls as a pickup): then it stays there and the hand is empty.
    if (engine::GameObject* gun = gunModel.Get(); gun != nullptr && !gunDropped)
        if (engine::GameObject* hand = piece(SoldierModel::ForearmR))
            gun->transform().SetParent(&hand->transform(), true);
    for (int i = 0; i < SoldierModel::kPieces; ++i)
        Place(static_cast<Piece>(i), Vec3{0.0f}, engine::math::kIdentity);
    // Arms hang a little out from the body, as the ragdoll's do.
    Place(SoldierModel::UpperArmR, Vec3{0.0f}, Euler(0.0f, 0.0f, 12.0f));
    Place(SoldierModel::UpperArmL, Vec3{0.0f}, Euler(0.0f, 0.0f, -12.0f));
}

}  // namespace shooter
