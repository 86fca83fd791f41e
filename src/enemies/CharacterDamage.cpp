/*
 * Keeps an enemy's health and carries him from living to dead. Damage arrives through ApplyDamage,
 * which may turn his AI on the attacker, lowers hitPoints and, at zero, chooses a death by the
 * number of rigidbodies found in OnEnable: with two or more he falls as a ragdoll, otherwise Die
 * puts a replacement corpse in his place. RagDollDie can also be called directly, as the final
 * shot's bullet does. It shuts down the AI and raises ragdollActive; the next Update sees that
 * flag and lets RagdollSwitch free the body parts and drop the gun. The facts of the last hit are
 * kept in members, since the pushes on the body are worked out after the hit itself.
 */
#include "enemies/CharacterDamage.h"

#include "enemies/EnemySounds.h"
#include "platform/engine/World.h"
#include "platform/engine/animation/Animation.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/physics/CharacterController.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/shooter/BodyRemover.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/EnemyAttack.h"
#include "platform/shooter/EnemyRegistry.h"
#include "platform/shooter/EnemySpawner.h"
#include "platform/shooter/NavAgent.h"
#include "platform/shooter/PlayerController.h"
#include "platform/shooter/WeaponManager.h"
#include "platform/shooter/WeaponPickup.h"
#include "play/MissionEvents.h"
#include "progress/Keys.h"
#include "progress/ProgressStore.h"
#include "weapons/WeaponBehavior.h"

namespace enemies {

namespace {

namespace key = progress::key;
using engine::Vec3;

constexpr float kBackstabFactor = 32.0f;
constexpr float kBlastBelow = 2.5f;  // blasts push from below the attacker's point, lifting

engine::CharacterController* PlayerCapsule(shooter::PlayerController* player) {
    return player ? player->GetComponent<engine::CharacterController>() : nullptr;
}

// The dropped gun is the one the soldier held: the pickup keeps its slim box collider and its
// body, and draws his gun's mesh in place of the plain box, so the rifle a player watched him
// carry does not fall as a black plank. The pickup turns the gun over as it drops (`flip`);
// the drawn gun undoes that and the pickup's slim scale.
void DressDroppedGun(engine::World& world, const engine::GameObject& held,
                     engine::GameObject& dropped, const engine::Quat& flip) {
    // With no "GunModel" child, no mesh on it or no renderer on the pickup, the function returns
    // before changing anything and the pickup keeps its plain box.
    const engine::Transform* model = held.transform().Find("GunModel");
    const auto* look = model ? model->gameObject().GetComponent<engine::MeshRenderer>() : nullptr;
    auto* box = dropped.GetComponent<engine::MeshRenderer>();
    if (look == nullptr || look->mesh() == nullptr || box == nullptr) return;
    const Vec3 slim = dropped.transform().localScale();
    // The scale below is divided by this one, so a zero on an axis must stop here.
    if (slim.x <= 0.0f || slim.y <= 0.0f || slim.z <= 0.0f) return;
    engine::GameObject* shown = world.CreateObject("Model", &dropped.transform());
    shown->SetLayer(dropped.layer());
    // The pickup's rotation is the held gun's times `flip`, so the inverse here leaves the drawn
    // gun turned just as `held` was.
    shown->transform().SetLocalPositionAndRotation(Vec3{0.0f}, glm::inverse(flip));
    // Dividing by the pickup's scale cancels it: a model of scale 1 under a pickup 0.1 wide gets a
    // local 10, and 10 x 0.1 draws it at 1 again.
    shown->transform().SetLocalScale(model->lossyScale() / slim);
    auto* renderer = shown->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(look->mesh());
    for (const engine::MeshRenderer::FarMesh& far : look->farMeshes())
        renderer->AddFarMesh(far.mesh, far.belowPixelsPerMetre);
    renderer->SetSharedMaterial(look->sharedMaterial());
    // Hidden last, once the gun's mesh is in place to be drawn instead.
    box->SetEnabled(false);
}

}  // namespace

// Gathers what the later methods rely on and sets the health for the level. The remover is
// switched off here so that a living enemy is not cleared away; SetRemover switches it on at
// death. The body list is rebuilt from empty, so enabling him a second time does not list a part
// twice, which matters because its size decides the kind of death.
void CharacterDamage::OnEnable() {
    myTransform = &transform();
    BodyRemoverComponent = GetComponent<shooter::BodyRemover>();
    if (removeBody && BodyRemoverComponent) BodyRemoverComponent->SetEnabled(false);
    if (!BehaviourComponent) BehaviourComponent = GetComponent<shooter::EnemyAI>();
    initialHitPoints = hitPoints;
    bodies.clear();
    for (engine::Rigidbody* body : gameObject().GetComponentsInChildren<engine::Rigidbody>(true))
        bodies.emplace_back(body);
    // The mission's controller has started before the spawner lets any enemy in, so its
    // number (the test switch's or the stored one) is the one played.
    const int played = play::MissionEvents::Of(world()).mission();
    // Mission 0 stands for no mission, and the stored level is used then. The number indexes the
    // health table directly: a table of five serves levels 0 to 4, while level 5 logs an error and
    // keeps the health already set. An empty table keeps it without a message.
    levelNumber = played != 0 ? played : progress::ProgressStore(world()).GetInt(key::kLevelCount);
    if (levelNumber >= 0 && levelNumber < static_cast<int>(level_hitPoints.size()))
        hitPoints = level_hitPoints[levelNumber];
    else if (!level_hitPoints.empty())
        world().log().Error(DebugName() + ": no health for level " + std::to_string(levelNumber) +
                            "; keeping " + std::to_string(hitPoints));
}

void CharacterDamage::ApplyDamage(const shooter::DamageInfo& info) {
    if (info.explosion) {
        // A blast reaches every body part it overlaps; it hurts the soldier once.
        const std::int64_t frame = world().time().frameCount();
        // The frame and the centre together identify a blast, so two blasts from different points
        // in one frame both hurt him. Just the latest blast is remembered.
        if (frame == blastFrame_ && info.attackerPosition == blastCenter_) return;
        blastFrame_ = frame;
        blastCenter_ = info.attackerPosition;
    }
    ApplyDamage(info.amount, info.direction, info.attackerPosition, info.attacker, info.fromPlayer,
                info.explosion, info.hitBody, info.bodyForce);
}

void CharacterDamage::ApplyDamage(float damage, const Vec3& attackDir, const Vec3& attackerPos,
                                  engine::Transform* attacker, bool isPlayer, bool isExplosion,
                                  engine::Rigidbody* hitBody, float bodyForce) {
    // Hits after death end here, so the stored facts of the killing hit stay as they are for the
    // delayed push.
    if (hitPoints <= 0.0f) return;
    shooter::EnemyAI* ai = BehaviourComponent.Get();
    shooter::PlayerController* player = Player();

    // Alert, judged on the health before this hit.
    if (ai != nullptr && !ai->damaged && !ai->huntPlayer && initialHitPoints > 0.0f &&
        hitPoints / initialHitPoints < 0.65f && attacker != nullptr && !isExplosion) {
        // With a starting health of 100 and hits of 40, the first hit is judged at 100 and changes
        // nothing; the second is judged at 60, below 65, and turns him on the attacker. Once
        // `damaged` is set, later hits leave his target alone.
        if (isPlayer) {
            if (!ai->ignoreFriendlyFire && player != nullptr) {
                ai->target = &player->gameObject();
                engine::CharacterController* capsule = PlayerCapsule(player);
                // A quarter of the capsule's height, or 0.45 from the assumed 1.8 when the player
                // has no capsule.
                ai->targetEyeHeight = 0.25f * (capsule ? capsule->height() : 1.8f);
                ai->playerAttacked = true;
                ai->targetEnemy = nullptr;
                ai->damaged = true;
            }
        } else if (auto* other = attacker->gameObject().GetComponentInParent<shooter::EnemyAI>();
                   other != nullptr && other->factionNum != ai->factionNum) {
            // A soldier of his own faction does not become a target, whatever the damage.
            ai->target = &other->gameObject();
            ai->targetEnemy = other;
            ai->targetEyeHeight = other->eyeHeight;
            ai->damaged = true;
        }
    }

    // The plain damage is tried first: a hit that would kill by itself sets the health to exactly
    // zero and skips the backstab and its slow motion.
    if (hitPoints - damage > 0.0f) {
        weapons::WeaponBehavior* weapon = nullptr;
        if (player != nullptr && player->weaponManager)
            if (engine::GameObject* w = player->weaponManager->CurrentWeaponObject())
                weapon = w->GetComponent<weapons::WeaponBehavior>();
        // A weapon with a swing delay in its tuning counts as swinging at any moment; another
        // counts while its meleeActive is set.
        bool swinging =
            weapon != nullptr && (weapon->tuning.meleeSwingDelay > 0.0f || weapon->meleeActive);
        if (ai != nullptr && ai->playerIsBehind && swinging) {
            // At 100 health a backstab of 10 takes 320 and leaves -220, so death has to be tested
            // as zero or less, not as equal to zero.
            hitPoints -= kBackstabFactor * damage;
            if (sloMoBackstab && player != nullptr)
                player->StartSlowMotion(sloMoBackstabTime, kSlowMotionScale);
        } else {
            hitPoints -= damage;
        }
    } else {
        hitPoints = 0.0f;
    }

    // Stored before either death starts: Die reads these members directly, and ApplyForce reads
    // them 0.02 s later.
    explosionCheck = isExplosion;
    attackerPos2 = attackerPos;
    attackDir2 = attackDir;
    if (ai != nullptr) ai->attackedTime = world().time().time();

    if (hitPoints > 0.0f) return;
    if (ai != nullptr)
        if (engine::AudioSource* voice = ai->vocalFx.Get()) voice->Stop();
    // The random number is drawn before the other tests, so a death by another soldier uses one up
    // too. A chance of 0.3 passes on a draw of 0.3 or less.
    if (sloMoDeathChance >= world().random().Value() && isPlayer && player != nullptr)
        player->StartSlowMotion(sloMoDeathTime, kSlowMotionScale);
    // A single body has no parts to fall. The ragdollActive test is needed because a direct call
    // to RagDollDie leaves hitPoints above zero, so a ragdoll can still be hit and brought to zero
    // here.
    if (bodies.size() <= 1)
        Die();
    else if (!ragdollActive)
        RagDollDie(hitBody, bodyForce);
}

void CharacterDamage::PlayDieSound() {
    if (dieSound) PlaySoundAt(world(), dieSound, transform().position(), 1.0f, 1.0f);
}

// Both deaths call this while the AI and its spawner link can still be reached, so that neither
// the registry nor the spawner goes on holding a dead enemy.
void CharacterDamage::LeaveRegistry() {
    shooter::EnemyAI* ai = BehaviourComponent.Get();
    if (ai == nullptr) return;
    shooter::EnemyRegistry::Of(world()).Unregister(*ai);
    if (ai->spawned)
        if (shooter::EnemySpawner* spawner = ai->spawner.Get()) spawner->Remove(*ai);
}

// Acts on whichever remover BodyRemoverComponent points to: this object's own after RagDollDie,
// the corpse's after Die has redirected it.
void CharacterDamage::SetRemover() {
    shooter::BodyRemover* remover = BodyRemoverComponent.Get();
    if (remover == nullptr) return;
    if (removeBody) {
        remover->SetEnabled(true);
        remover->bodyStayTime = bodyStayTime;
    } else {
        remover->SetEnabled(false);
    }
}

// Does the whole shutdown itself and does not look at hitPoints, because it can be entered without
// ApplyDamage. The body parts are still kinematic when it returns; Update frees them through
// RagdollSwitch.
void CharacterDamage::RagDollDie(engine::Rigidbody* hitBody, float bodyForce) {
    PlayDieSound();
    LeaveRegistry();
    shooter::EnemyAI* ai = BehaviourComponent.Get();
    if (ai != nullptr) {
        if (ai->useAnimator) {
            if (engine::Animator* a = ai->animator.Get()) a->SetEnabled(false);
        } else if (engine::Animation* a = ai->animationComponent.Get()) {
            a->SetEnabled(false);
        }
    }
    ragdollActive = true;
    if (ai != nullptr) {
        if (shooter::EnemyAttack* gun = ai->attack.Get()) {
            if (engine::MeshRenderer* flash = gun->muzzleFlash.Get()) flash->SetEnabled(false);
            gun->SetEnabled(false);
        }
        // The AI's tasks and component stop, but this component has to stay enabled: its Update
        // makes the ragdoll switch, and its own tasks push the body and report the kill.
        ai->StopAllTasks();
        if (shooter::NavAgent* agent = ai->agent.Get()) agent->SetEnabled(false);
        ai->SetEnabled(false);
        if (engine::GameObject* arrow = ai->indicationArrow.Get()) arrow->SetActive(false);
    }
    // The walking capsule would hold the falling parts up and stop shots meant for them.
    if (auto* capsule = GetComponent<engine::CharacterController>()) capsule->SetEnabled(false);
    // Held as a Ref because the push comes after a wait, when the body may be gone. A null body
    // simply gets no push from a shot.
    engine::Ref<engine::Rigidbody> body(hitBody);
    StartTask(ApplyForce(body, bodyForce));
    StartTask(ApplyForce(body, bodyForce));
    SetRemover();
    StartTask(waitDie());
}

// Counts one kill per enemy, with `once` true until it is counted. Several of these tasks may be
// waiting together, so the flag is tested before and after the delay, and the first to finish
// clears it.
engine::Task CharacterDamage::waitDie() {
    if (!once) {
        co_await engine::WaitNextFrame{};
        co_return;
    }
    co_await engine::WaitSeconds(kKillReportDelay);
    if (!once) co_return;  // an earlier report of this death has counted it meanwhile
    progress::ProgressStore store(world());
    // The stored total goes up before the report, so anything reading it from then on finds this
    // kill included.
    store.SetInt(key::kEnemyKilled, store.GetInt(key::kEnemyKilled) + 1);
    play::MissionEvents::Of(world()).ReportKill();
    once = false;
}

// The direction runs from a point 2.5 below the blast to the soldier's root. For a blast at the
// origin and a soldier at (3, 0, 0) that is (3, 2.5, 0), or about (0.77, 0.64, 0) normalized: away
// and upwards.
Vec3 CharacterDamage::ExplosionAway() const {
    return engine::math::NormalizedOrZero(transform().position() -
                                          (attackerPos2 + engine::math::kUp * -kBlastBelow));
}

engine::Task CharacterDamage::ApplyForce(engine::Ref<engine::Rigidbody> body, float /*force*/) {
    // Gives Update time to reach RagdollSwitch first, since an impulse does not move a body that
    // is still kinematic.
    co_await engine::WaitSeconds(0.02);
    if (explosionCheck) {
        // A blast throws all the parts in one direction, each with its own random strength; a shot
        // pushes just the part it hit.
        for (const engine::Ref<engine::Rigidbody>& part : bodies)
            if (engine::Rigidbody* b = part.Get())
                b->AddForce(ExplosionAway() * world().random().Range(2.5f, 4.5f),
                            engine::ForceMode::Impulse);
    } else if (engine::Rigidbody* b = body.Get()) {
        b->AddForce(attackDir2 * attackForce, engine::ForceMode::Impulse);
    }
}

void CharacterDamage::Die() {
    PlayDieSound();
    LeaveRegistry();
    shooter::EnemyAI* ai = BehaviourComponent.Get();
    if (ai != nullptr) {
        if (shooter::NavAgent* agent = ai->agent.Get()) agent->Stop();
        ai->StopAllTasks();
    }
    // With no replacement set, the object stays where it fell, with its agent and AI tasks
    // stopped.
    if (!deadReplacement) return;
    engine::GameObject* corpse =
        world().Instantiate(deadReplacement, transform().position(), transform().rotation());
    if (corpse == nullptr) return;
    dead = corpse;
    BodyRemoverComponent = corpse->GetComponent<shooter::BodyRemover>();
    // The corpse takes the dying pose before the cast below, which looks for the part of it that
    // the shot would have struck.
    CopyTransformsRecurse(transform(), corpse->transform());
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(world());
    shooter::PlayerController* player = Player();
    // Keeps the corpse from blocking the player or pushing him about.
    if (engine::CharacterController* capsule = PlayerCapsule(player))
        for (engine::Collider* c : corpse->GetComponentsInChildren<engine::Collider>(true))
            physics.IgnoreCollision(*c, *capsule);

    engine::RaycastHit hit = physics.SphereCast(
        attackerPos2, 0.2f, engine::math::NormalizedOrZero(attackDir2), 750.0f, raymask);
    if (hit && hit.rigidbody != nullptr && attackDir2.x != 0.0f) {
        hit.rigidbody->AddForce(attackDir2 * 10.0f, engine::ForceMode::Impulse);
    } else {
        // The cast gave no body to push. A blast then throws all the parts, while a shot pushes
        // the one named "Chest" along the line from the attacker.
        for (engine::Rigidbody* b : corpse->GetComponentsInChildren<engine::Rigidbody>(true)) {
            if (explosionCheck)
                b->AddForce(ExplosionAway() * world().random().Range(4.5f, 7.5f),
                            engine::ForceMode::Impulse);
            else if (b->gameObject().name() == "Chest")
                b->AddForce(
                    engine::math::NormalizedOrZero(transform().position() - attackerPos2) * 10.0f,
                    engine::ForceMode::Impulse);
        }
    }
    SetRemover();
    engine::Transform* parent = transform().parent();
    // Comes last, since the position and parent are read from this object up to here. With
    // notParent set, the holder above goes too and takes this object with it.
    world().Destroy(notParent && parent != nullptr ? &parent->gameObject() : &gameObject());
}

// Poses are set in world space, so a parent must be placed before its children or moving it would
// shift them again. Children are matched by name and the first match is taken; a part with no
// namesake keeps its local pose. Scale is not copied.
void CharacterDamage::CopyTransformsRecurse(engine::Transform& src, engine::Transform& dst) {
    dst.SetPositionAndRotation(src.position(), src.rotation());
    for (engine::Transform* child : dst.children())
        for (engine::Transform* source : src.children())
            if (source->gameObject().name() == child->gameObject().name()) {
                CopyTransformsRecurse(*source, *child);
                break;
            }
}

// ragdollActive is the state asked for, and ragdollState is true while the living set-up is in
// force. Each method changes ragdollState at its end, so it runs once per change and not in every
// frame.
void CharacterDamage::Update() {
    if (bodies.size() < 2) return;
    if (!ragdollActive && !ragdollState)
        LivingSetUp();
    else if (ragdollActive && ragdollState)
        RagdollSwitch();
}

void CharacterDamage::LivingSetUp() {
    // Kinematic parts follow the animation instead of falling under physics.
    for (const engine::Ref<engine::Rigidbody>& body : bodies)
        if (engine::Rigidbody* b = body.Get()) b->SetIsKinematic(true);
    if (shooter::EnemyAI* ai = BehaviourComponent.Get()) {
        if (ai->useAnimator) {
            if (engine::Animator* a = ai->animator.Get()) a->SetEnabled(true);
        } else if (engine::Animation* a = ai->animationComponent.Get()) {
            a->SetEnabled(true);
            a->Play("idle");
        }
    }
    if (engine::GameObject* gun = gunObj.Get()) {
        gun->SetActive(true);
        // Undoes an earlier drop, so that the gun is not both in his hands and on the ground.
        if (engine::GameObject* dropped = gunInst.Get()) world().Destroy(dropped);
    }
    ragdollState = true;
}

void CharacterDamage::RagdollSwitch() {
    shooter::EnemyAI* ai = BehaviourComponent.Get();
    if (ai != nullptr) {
        if (ai->useAnimator) {
            if (engine::Animator* a = ai->animator.Get()) a->SetEnabled(false);
        } else if (engine::Animation* a = ai->animationComponent.Get()) {
            a->Stop();
            a->SetEnabled(false);
        }
        engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(world());
        shooter::PlayerController* player = Player();
        engine::CharacterController* capsule = PlayerCapsule(player);
        bool playerActive = capsule != nullptr && capsule->gameObject().activeInHierarchy();
        for (size_t i = 0; i < ai->AIcolliders.size(); ++i) {
            engine::Collider* a = ai->AIcolliders[i].Get();
            if (a == nullptr) continue;
            // Starting at i + 1 visits each pair once: four colliders make six pairs. Collisions
            // between the parts are turned back on so that the limbs do not sink into each other,
            // while the player's capsule is set to pass through them.
            for (size_t j = i + 1; j < ai->AIcolliders.size(); ++j)
                if (engine::Collider* b = ai->AIcolliders[j].Get())
                    physics.IgnoreCollision(*a, *b, false);
            if (playerActive) physics.IgnoreCollision(*a, *capsule);
        }
    }
    for (const engine::Ref<engine::Rigidbody>& body : bodies)
        if (engine::Rigidbody* b = body.Get()) b->SetIsKinematic(false);
    if (engine::GameObject* gun = gunObj.Get()) {
        gun->SetActive(false);
        if (gunItem) {
            const engine::Transform& held = gun->transform();
            const engine::Quat flip = engine::math::Euler(0.0f, 180.0f, 180.0f);
            engine::Quat turn = held.rotation() * flip;
            // A little ahead of the held position, to start the pickup clear of the falling body.
            Vec3 at = held.position() + transform().forward() * 0.35f;
            gunInst = world().Instantiate(gunItem, at, turn);
            if (engine::GameObject* dropped = gunInst.Get()) {
                DressDroppedGun(world(), *gun, *dropped, flip);
                // Zero or less leaves the pickup's own stay time in force.
                if (gunStayTime > 0.0f)
                    if (auto* pickup = dropped->GetComponent<shooter::WeaponPickup>())
                        pickup->stayTime = gunStayTime;
            }
        }
    }
    ragdollState = false;
}

shooter::PlayerController* CharacterDamage::Player() {
    // Looks the player up again whenever the kept reference is empty. The result can still be
    // null, so callers must test it.
    if (!player_) player_ = world().FindObjectOfType<shooter::PlayerController>();
    return player_.Get();
}

}  // namespace enemies
