#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/shooter/EnemyType.h"

namespace engine {
class Animation;
class Animator;
class AudioSource;
class Collider;
class GameObject;
}  // namespace engine

namespace shooter {

class EnemyAttack;
class EnemySpawner;
class NavAgent;
class PlayerController;
struct DamageInfo;

// An enemy soldier's behaviour. At his post he stands or walks his patrol; he sees the player
// when the player's eyes are within his sight range and field of view and nothing solid lies
// between their eyes. Seeing the player he turns to him and, after his reaction time, shoots
// him at the type's fire interval (EnemyAttack rolls each shot against the type's accuracy).
// Hurt or shot at, he is alerted: he sees all round, and with cover points nearby he runs to
// the one the player cannot see and fights from it, ducking between shots. Having lost sight
// of the player for a while, he goes back to his post.
class EnemyAI : public engine::Component {
public:
    enum class State { Idle, Patrol, Attack, TakeCover, Search };

    EnemyType type;
    engine::Vec3 post{0.0f};
    float postYaw = 0.0f;
    std::vector<engine::Vec3> patrolPoints;
    float patrolWait = 2.0f;  // seconds at each patrol point
    std::vector<engine::Vec3> coverPoints;
    float coverSearchRadius = 15.0f;
    float loseInterestTime = 8.0f;  // seconds without sight before going back to the post

    // --- flags and references other components use ---
    bool damaged = false;     // hurt: alerted and fighting back
    bool huntPlayer = false;  // hunting the player (he has seen him)
    bool ignoreFriendlyFire = false;
    engine::Ref<engine::GameObject> target;  // whom he fights; the player unless told otherwise
    float targetEyeHeight = 1.6f;
    bool playerAttacked = false;       // the player has hurt him
    engine::Ref<EnemyAI> targetEnemy;  // an enemy of another faction he fights
    int factionNum = 1;
    float eyeHeight = 1.6f;
    bool playerIsBehind = false;  // the player stands behind him, within a blow's reach
    double attackedTime = -1.0;   // game time of the last hit taken
    engine::Ref<engine::AudioSource> vocalFx;
    bool useAnimator = false;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Animation> animationComponent;
    engine::Ref<EnemyAttack> attack;
    engine::Ref<NavAgent> agent;
    std::vector<engine::Ref<engine::Collider>> AIcolliders;  // his body parts
    engine::Ref<EnemySpawner> spawner;
    bool spawned = false;
    engine::Ref<engine::GameObject> headShotMarker;
    engine::Ref<engine::GameObject> indicationArrow;

    State state() const { return state_; }
    bool seesTarget() const { return seesTarget_; }
    bool crouching() const { return crouching_; }
    // Alerts him to a hit (called by EnemyHealth).
    void OnDamaged(const DamageInfo& info);
    // Whether he could see a point from his eyes now (range, field of view and walls).
    bool CanSee(const engine::Vec3& point, bool allRound) const;
    engine::Vec3 EyePosition() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void FindPlayer();
    engine::Vec3 TargetEyes() const;
    void TurnTowards(const engine::Vec3& point, float dt);
    bool Facing(const engine::Vec3& point, float degrees) const;
    void UpdateSight();
    void PickCover();
    void Patrol(float dt);

    engine::Ref<PlayerController> player_;
    State state_ = State::Idle;
    engine::Vec3 lastKnown_{0.0f};
    double lastSeen_ = -1e9;
    double firstSeen_ = -1.0;
    double nextShot_ = 0.0;
    float waitLeft_ = 0.0f;
    float duckLeft_ = 0.0f;
    int patrolIndex_ = 0;
    bool seesTarget_ = false;
    bool crouching_ = false;
    bool hasCover_ = false;
    engine::Vec3 cover_{0.0f};
};

}  // namespace shooter
