/*
 * Decides each frame what an enemy looks at, where he walks and when he fires. Update refreshes
 * sight first, lets the result move the state and then acts on that state, so a shot rests on
 * sight taken in the same frame. OnDamaged comes in from outside and can send him to cover, a
 * state he leaves only by losing interest. lastKnown_ ties the parts together: sight and hits
 * write it, while aiming and the cover search read it. Walking is left to NavAgent and shooting to
 * EnemyAttack.
 */
#include "platform/shooter/EnemyAI.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/World.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/shooter/DamageInfo.h"
#include "platform/shooter/EnemyAttack.h"
#include "platform/shooter/EnemyRegistry.h"
#include "platform/shooter/FPSMovement.h"
#include "platform/shooter/Layers.h"
#include "platform/shooter/NavAgent.h"
#include "platform/shooter/PlayerController.h"

namespace shooter {

namespace {
constexpr float kAimDegrees = 12.0f;    // shoots once turned this close to the target
constexpr float kBackstabReach = 1.6f;  // metres behind him that count as "behind"
constexpr float kCrouchedEyes = 0.9f;
constexpr float kDuckMin = 1.2f, kDuckMax = 2.4f;  // seconds ducked in cover between bursts
constexpr float kPeekShots = 2.0f;                 // fire intervals spent up before ducking
constexpr float kProneEyes = 0.35f;
constexpr float kCrouchEyes = 1.0f;
}  // namespace

void EnemyAI::Awake() {
    // References that are already set are kept; the lookup fills in the empty ones.
    if (!agent) agent = GetComponent<NavAgent>();
    if (!attack) attack = gameObject().GetComponentInChildren<EnemyAttack>(true);
    if (attack) {
        // Copied once, so a later change to type does not reach the gun from here.
        attack->damage = type.damagePerShot;
        attack->accuracy = type.accuracy;
    }
    // The place he wakes at becomes his post, replacing whatever post and postYaw held before.
    post = transform().position();
    postYaw = engine::math::EulerAngles(transform().rotation()).y;
    state_ = patrolPoints.empty() ? State::Idle : State::Patrol;
}

void EnemyAI::OnEnable() {
    EnemyRegistry::Of(world()).Register(*this);
}

void EnemyAI::OnDisable() {
    EnemyRegistry::Of(world()).Unregister(*this);
    if (agent) agent->Stop();
}

void EnemyAI::OnDestroy() {
    EnemyRegistry::Of(world()).Unregister(*this);
}

engine::Vec3 EnemyAI::EyePosition() const {
    return transform().position() +
           engine::Vec3{0.0f, crouching_ ? kCrouchedEyes : eyeHeight, 0.0f};
}

void EnemyAI::FindPlayer() {
    if (player_) return;
    for (engine::GameObject* go : world().FindGameObjectsWithTag("Player"))
        if (auto* p = go->GetComponent<PlayerController>()) {
            player_ = p;
            break;
        }
}

engine::Vec3 EnemyAI::TargetEyes() const {
    const engine::GameObject* t = target.Get();
    if (t == nullptr) return lastKnown_;
    float eyes = targetEyeHeight;
    if (player_ && &player_->gameObject() == t)
        if (const FPSMovement* m = player_->movement.Get())
            eyes = m->prone ? kProneEyes : m->crouched ? kCrouchEyes : eyes;
    return t->transform().position() + engine::Vec3{0.0f, eyes, 0.0f};
}

// Goes from cheap to costly: range, then angle, then the line cast. The angle is taken on the
// ground plane, so a height difference does not count against the field of view, and half of it
// lies to each side: 120 degrees would allow 60 left and 60 right.
bool EnemyAI::CanSee(const engine::Vec3& point, bool allRound) const {
    engine::Vec3 eyes = EyePosition();
    engine::Vec3 to = point - eyes;
    float dist = glm::length(to);
    if (dist > type.sightRange) return false;
    if (!allRound && dist > 0.01f) {
        engine::Vec3 flat = engine::math::ProjectOnPlane(to, engine::math::kUp);
        if (engine::math::Angle(transform().forward(), flat) > type.fieldOfView * 0.5f)
            return false;
    }
    return !engine::PhysicsWorld::Of(const_cast<engine::World&>(world()))
                .Linecast(eyes, point, layers::kSightBlockers)
                .hit;
}

bool EnemyAI::Facing(const engine::Vec3& point, float degrees) const {
    engine::Vec3 flat =
        engine::math::ProjectOnPlane(point - transform().position(), engine::math::kUp);
    return engine::math::Angle(transform().forward(), flat) <= degrees;
}

void EnemyAI::TurnTowards(const engine::Vec3& point, float dt) {
    engine::Vec3 flat =
        engine::math::ProjectOnPlane(point - transform().position(), engine::math::kUp);
    // A point straight above, below or on him gives no direction to turn to.
    if (glm::length(flat) < 0.01f) return;
    engine::Quat want = engine::math::LookRotation(flat);
    transform().SetRotation(
        engine::math::RotateTowards(transform().rotation(), want, type.turnSpeed * dt));
}

void EnemyAI::OnDamaged(const DamageInfo& info) {
    attackedTime = world().time().time();
    if (info.fromPlayer && !ignoreFriendlyFire) {
        FindPlayer();
        if (player_) target = &player_->gameObject();
        playerAttacked = true;
        targetEnemy = nullptr;
    }
    damaged = true;
    lastKnown_ = info.attackerPosition;
    // Restarts the lose-interest clock. Without this, a hit long after the last sighting would
    // send him to cover and the next Update would call it off at once.
    lastSeen_ = std::max(lastSeen_, world().time().time());
    // A hit while already in cover does not make him choose again. If no cover fits, his state
    // stays as it was.
    if (state_ != State::TakeCover) PickCover();
}

void EnemyAI::PickCover() {
    // The nearest cover point within reach from which the attacker's last place is hidden.
    hasCover_ = false;
    // Serves as both the reach and the nearest distance so far: with a radius of 15, hidden points
    // at 10 and then 6 metres narrow it to 10 and 6, and a later one at 12 is skipped.
    float best = coverSearchRadius;
    auto& physics = engine::PhysicsWorld::Of(world());
    for (const engine::Vec3& c : coverPoints) {
        float d = glm::distance(c, transform().position());
        if (d > best) continue;
        engine::Vec3 eyes = c + engine::Vec3{0.0f, kCrouchedEyes, 0.0f};
        // Tested from crouched eye height because that is how he hides there; standing up may
        // still give him a view to shoot from.
        if (!physics.Linecast(eyes, lastKnown_ + engine::Vec3{0, 1.0f, 0}, layers::kSightBlockers)
                 .hit)
            continue;
        best = d;
        cover_ = c;
        hasCover_ = true;
    }
    if (hasCover_) {
        state_ = State::TakeCover;
        if (agent) {
            agent->speed = type.runSpeed;
            agent->SetDestination(cover_);
        }
        // He runs upright, and with no duck time left he starts by shooting when he arrives.
        crouching_ = false;
        duckLeft_ = 0.0f;
    }
}

void EnemyAI::UpdateSight() {
    FindPlayer();
    if (!target && player_) target = &player_->gameObject();
    // Once the enemy he was set against is out of action, he turns back to the player.
    if (targetEnemy && !targetEnemy->isActiveAndEnabled()) {
        targetEnemy = nullptr;
        if (player_) target = &player_->gameObject();
    }
    seesTarget_ = false;
    const engine::GameObject* t = target.Get();
    if (t == nullptr || !t->activeInHierarchy()) return;
    if (player_ && t == &player_->gameObject() && player_->dead()) return;
    engine::Vec3 eyes = TargetEyes();
    // Being hurt or having seen his target lets him see all round, until losing interest clears
    // both flags.
    bool alerted = damaged || huntPlayer;
    // Ducked in cover he cannot see; he comes up to look.
    if (!crouching_ && CanSee(eyes, alerted)) {
        seesTarget_ = true;
        lastKnown_ = eyes;
        lastSeen_ = world().time().time();
        // A negative value means not yet seen in this fight. Brief losses of sight keep the first
        // time, so the reaction delay is not served again each time the target reappears.
        if (firstSeen_ < 0.0) firstSeen_ = lastSeen_;
        huntPlayer = true;
    }
    if (player_ && t == &player_->gameObject()) {
        engine::Vec3 back = t->transform().position() - transform().position();
        back.y = 0.0f;
        // A negative dot product puts the player in the half plane behind him; height is left out
        // of both tests.
        playerIsBehind =
            glm::length(back) < kBackstabReach && glm::dot(transform().forward(), back) < 0.0f;
    }
}

void EnemyAI::Patrol(float dt) {
    if (patrolPoints.empty()) {
        state_ = State::Idle;
        return;
    }
    if (waitLeft_ > 0.0f) {
        waitLeft_ -= dt;
        return;
    }
    const engine::Vec3& point = patrolPoints[patrolIndex_ % patrolPoints.size()];
    if (agent) {
        agent->speed = type.walkSpeed;
        // No destination means either that he has arrived or that he has not set out, so the
        // distance decides between moving on to the next point and walking to this one.
        if (!agent->hasDestination()) {
            engine::Vec3 d = point - transform().position();
            if (std::hypot(d.x, d.z) <= agent->stoppingDistance + 0.05f) {
                // Wraps round: with three points, index 2 is followed by 0.
                patrolIndex_ = (patrolIndex_ + 1) % static_cast<int>(patrolPoints.size());
                waitLeft_ = patrolWait;
            } else {
                agent->SetDestination(point);
            }
        }
    }
    TurnTowards(point, dt);
}

void EnemyAI::Update() {
    float dt = world().time().deltaTime();
    if (dt <= 0.0f) return;
    UpdateSight();
    double now = world().time().time();

    if (seesTarget_ && state_ != State::TakeCover) state_ = State::Attack;
    // While ducked he is blind by choice, so giving up waits until he is up again. Sight is
    // refreshed before this test, which gives him one look first.
    if (!seesTarget_ && (state_ == State::Attack || state_ == State::TakeCover) &&
        now - lastSeen_ > loseInterestTime && !crouching_) {
        state_ = State::Search;
        damaged = false;
        huntPlayer = false;
        firstSeen_ = -1.0;
    }

    switch (state_) {
        case State::Idle:
            // Aims at a point one step ahead along postYaw, which turns him back to the way he
            // faced at his post.
            TurnTowards(transform().position() +
                            engine::math::Euler(0, postYaw, 0) * engine::math::kForward,
                        dt);
            break;
        case State::Patrol:
            Patrol(dt);
            break;
        case State::Search:
            if (agent) {
                agent->speed = type.walkSpeed;
                if (!agent->hasDestination()) agent->SetDestination(post);
                if (agent->remainingDistance() <= agent->stoppingDistance + 0.05f) {
                    agent->Stop();
                    state_ = patrolPoints.empty() ? State::Idle : State::Patrol;
                }
                TurnTowards(post, dt);
            } else {
                state_ = State::Idle;
            }
            break;
        case State::TakeCover:
            // No shots are fired on the run. A stuck agent counts as arrived, and he fights from
            // where he stopped.
            if (agent && agent->hasDestination() && !agent->stuck()) {
                TurnTowards(cover_, dt);
                break;
            }
            if (agent) agent->Stop();
            // In cover: duck for a while, come up to shoot a couple of times, duck again.
            if (duckLeft_ > 0.0f) {
                duckLeft_ -= dt;
                crouching_ = duckLeft_ > 0.0f;
                // Coming up costs him a fresh reaction time before the next shot, unless nextShot_
                // is already later.
                if (!crouching_) nextShot_ = std::max(nextShot_, now + type.reactionTime);
                break;
            }
            TurnTowards(lastKnown_, dt);
            if (seesTarget_ && now >= nextShot_ && Facing(lastKnown_, kAimDegrees) && attack) {
                attack->Fire(*target, lastKnown_);
                nextShot_ = now + type.fireInterval;
                // Here waitLeft_ counts shots, not seconds: from 0 the first shot makes it 1, the
                // second 2, which reaches kPeekShots and sends him down.
                waitLeft_ += 1.0f;
                if (waitLeft_ >= kPeekShots) {
                    waitLeft_ = 0.0f;
                    duckLeft_ = world().random().Range(kDuckMin, kDuckMax);
                    crouching_ = true;
                }
            }
            break;
        case State::Attack:
            if (agent) agent->Stop();
            TurnTowards(lastKnown_, dt);
            // Two clocks must both have run out. With a reaction time of 0.5 and an interval of
            // 0.3, a target first seen at 10.0 is shot at from 10.5 and again from 10.8.
            // seesTarget_ also means target was not null this frame, which *target relies on.
            if (seesTarget_ && attack && firstSeen_ >= 0.0 &&
                now - firstSeen_ >= type.reactionTime && now >= nextShot_ &&
                Facing(lastKnown_, kAimDegrees)) {
                attack->Fire(*target, lastKnown_);
                nextShot_ = now + type.fireInterval;
            }
            break;
    }
}

}  // namespace shooter
