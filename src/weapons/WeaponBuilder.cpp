/*
 * Turns weapon data into object trees and puts the finished set in a player's hands. ArmPlayer
 * registers the grenade and shell pool entries first, because BuildWeapon writes their indices
 * into each weapon's tuning; it then builds the guns in number order and the grenade last, adding
 * each to the weapon manager and noting the results in the returned Arsenal. Within a weapon,
 * motions are split over nested pivots, so that aiming, sprinting and the model's own clips add up
 * through the parent chain. The weapon clips take their lengths from the tuning, with lower limits
 * that keep their key times rising.
 */
#include "weapons/WeaponBuilder.h"

#include <memory>

#include "platform/engine/World.h"
#include "platform/engine/animation/Animation.h"
#include "platform/engine/animation/AnimationClip.h"
#include "platform/engine/audio/GeneratedSounds.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/PartModel.h"
#include "platform/shooter/CameraControl.h"
#include "platform/shooter/Effects.h"
#include "platform/shooter/Grenade.h"
#include "platform/shooter/Layers.h"
#include "platform/shooter/MuzzleFlash.h"
#include "platform/shooter/ObjectPool.h"
#include "platform/shooter/PlayerController.h"
#include "platform/shooter/WeaponManager.h"
#include "weapons/WeaponBehavior.h"

namespace weapons {

namespace {

using engine::TransformKey;
using engine::Vec3;

std::shared_ptr<const engine::AnimationClip> MakeClip(const char* name, engine::WrapMode wrap,
                                                      std::vector<TransformKey> keys) {
    engine::AnimationClipDef def;
    def.name = name;
    def.wrapMode = wrap;
    def.keys = std::move(keys);
    return engine::AnimationClip::Create(std::move(def));
}

// The scale is fixed at 1, so clips built from these keys move and turn the model but never resize
// it. Leaving out euler gives a key without rotation.
TransformKey Key(float t, Vec3 position, Vec3 euler = Vec3{0.0f}) {
    return TransformKey{t, position, euler, Vec3{1.0f}};
}

// An empty name means the weapon has no such sound and yields a null clip, so the sound fields set
// from here may be null.
std::shared_ptr<const engine::AudioClip> Sound(const std::string& name) {
    return name.empty() ? nullptr : engine::GeneratedSounds::Create(name);
}

// The model's own motions, shaped by the weapon's timing so that a slow reload looks slow.
void AddModelClips(engine::Animation& anim, const data::WeaponSpec& spec) {
    const data::WeaponTuning& t = spec.tuning;
    using engine::WrapMode;
    const Vec3 rest{0.0f};
    // The first clip is the default one: drawing plays it when the model plays automatically.
    anim.AddClip(MakeClip("Ready", WrapMode::ClampForever,
                          {Key(0.0f, Vec3{0.0f, -0.18f, -0.05f}, Vec3{35.0f, 0.0f, 0.0f}),
                           Key(std::max(t.readyTime, 0.1f), rest)}));
    // The gun jumps back along its z axis by kickBack within 0.03 s and then eases home over one
    // and a half shot intervals. A fireRate of 0.1 ends the clip at 0.15 s; 0.05 would give 0.075
    // s and is raised to 0.12 s, which keeps the last key after the kick.
    float back = spec.kickBack;
    anim.AddClip(
        MakeClip("Fire", WrapMode::ClampForever,
                 {Key(0.0f, rest), Key(0.03f, Vec3{0.0f, 0.004f, -back}, Vec3{-4.0f, 0.0f, 0.0f}),
                  Key(std::max(0.12f, t.fireRate * 1.5f), rest)}));
    // The other keys are fractions of this length, so the motion stretches as a whole. A
    // reloadTime of 2 s with a reloadAnimSpeed of 1.5 gives 3 s, with keys at 0.75, 1.65, 2.25 and
    // 3 s.
    float reloadLength = std::max(t.reloadTime * t.reloadAnimSpeed, 0.2f);
    float dip = spec.reloadDip;
    anim.AddClip(MakeClip(
        "Reload", WrapMode::ClampForever,
        {Key(0.0f, rest),
         Key(reloadLength * 0.25f, Vec3{0.0f, -dip, 0.0f}, Vec3{10.0f, 0.0f, 35.0f}),
         Key(reloadLength * 0.55f, Vec3{0.0f, -dip * 1.2f, 0.0f}, Vec3{14.0f, 0.0f, 40.0f}),
         Key(reloadLength * 0.75f, Vec3{0.0f, -dip, 0.0f}, Vec3{6.0f, 0.0f, 30.0f}),
         Key(reloadLength, rest)}));
    // The lower limit of 0.2 s keeps the return to rest after the peak at 0.08 s, even when
    // meleeAttackTime is very short or zero.
    anim.AddClip(MakeClip(
        "Melee", WrapMode::ClampForever,
        {Key(0.0f, rest), Key(0.08f, Vec3{-0.06f, 0.02f, 0.12f}, Vec3{-10.0f, -30.0f, 20.0f}),
         Key(std::max(t.meleeAttackTime, 0.2f), rest)}));
    // Only weapons that fire on release get this clip. Unlike the others it ends away from rest,
    // in the drawn-back pose.
    if (t.fireOnRelease)
        anim.AddClip(
            MakeClip("Pull", WrapMode::ClampForever,
                     {Key(0.0f, rest), Key(std::max(t.pullTime, 0.1f), Vec3{0.05f, 0.06f, -0.12f},
                                           Vec3{-25.0f, 10.0f, 0.0f})}));
}

void AddCameraClips(engine::Animation& anim) {
    using engine::WrapMode;
    const Vec3 rest{0.0f};
    auto tilt = [&](const char* name, float length, Vec3 peak) {
        // A clip already on the camera under this name is kept, so running this again on the same
        // camera adds nothing twice.
        if (anim.HasClip(name)) return;
        // The tilt only rotates, since both positions stay at rest, and it peaks at two fifths of
        // the length: a clip of 1.5 s peaks at 0.6 s.
        anim.AddClip(
            MakeClip(name, WrapMode::ClampForever,
                     {Key(0.0f, rest), Key(length * 0.4f, rest, peak), Key(length, rest)}));
    };
    tilt("CameraReloadMP5", 1.5f, Vec3{2.0f, 0.0f, 3.0f});
    tilt("CameraReloadAK47", 1.7f, Vec3{2.5f, 0.0f, -4.0f});
    tilt("CameraReloadPistol", 1.0f, Vec3{1.5f, 0.0f, 2.0f});
    tilt("CameraReloadSingle", 0.8f, Vec3{1.0f, 0.0f, 1.5f});
    tilt("CameraSwitch", 0.5f, Vec3{3.0f, 0.0f, 0.0f});
    tilt("CameraMeleeSwingLeft", 0.45f, Vec3{2.0f, -6.0f, 4.0f});
    tilt("CameraMeleeSwingRight", 0.45f, Vec3{2.0f, 6.0f, -4.0f});
    tilt("Reload", 1.5f, Vec3{2.0f, 0.0f, 2.0f});
    anim.SetPlayAutomatically(false);
}

engine::GameObject* Child(engine::World& world, engine::GameObject& parent, const char* name,
                          Vec3 position = Vec3{0.0f}) {
    engine::GameObject* go = world.CreateObject(name, &parent.transform());
    go->transform().SetLocalPosition(position);
    return go;
}

// A spent case: the body at a scale of 1, which the weapon's shellScale multiplies, and the
// brass a child at the case's own size, so that the weapon's scale is a factor on the case and
// never its size in metres.
engine::GameObject* BuildShell(engine::World& world) {
    constexpr Vec3 kCase{0.012f, 0.012f, 0.03f};
    engine::GameObject* go = world.CreateObject("Shell");
    go->SetLayer(shooter::layers::kDebris);
    // The collider and the visible brass share kCase, so the two match in size; change them
    // together.
    go->AddComponent<engine::BoxCollider>()->SetSize(kCase);
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->SetMass(0.02f);
    engine::GameObject* brass = world.CreateObject("Brass", &go->transform());
    brass->SetLayer(shooter::layers::kDebris);
    brass->transform().SetLocalScale(kCase);
    auto* r = brass->AddComponent<engine::MeshRenderer>();
    r->SetShape(engine::PrimitiveShape::Cylinder);
    r->material().SetColor(engine::Vec4{0.8f, 0.62f, 0.2f, 1.0f});
    return go;
}

}  // namespace

engine::GameObject* BuildWeapon(engine::World& world, engine::Transform& holder,
                                const data::WeaponSpec& spec, int projectileEntry, int shellEntry) {
    engine::World::BuildScope scope(world);
    engine::GameObject* root = world.CreateObject(spec.name, &holder);
    root->transform().SetLocalPosition(spec.holdPosition);
    auto* weapon = root->AddComponent<WeaponBehavior>();
    weapon->tuning = spec.tuning;
    // In the data a nonzero index only marks that the weapon uses a pooled projectile; the real
    // entry replaces it here. Zero is left as it is. The tuning has to be copied before this line,
    // or the copy would overwrite the index.
    if (spec.tuning.projectilePoolIndex != 0) weapon->tuning.projectilePoolIndex = projectileEntry;
    weapon->tuning.shellRBPoolIndex = shellEntry;
    weapon->fireSnd = Sound(spec.fireSnd);
    weapon->meleeSnd = Sound(spec.meleeSnd);
    weapon->reloadSnd = Sound(spec.reloadSnd);
    weapon->noammoSnd = Sound(spec.noammoSnd);
    weapon->readySnd = Sound(spec.readySnd);
    weapon->pullSnd = Sound(spec.pullSnd);

    // The aim pose and the sprint pose live on pivots of their own so that they add to the
    // model's other motions; the aim pivot is the aiming component's, the sprint pivot's clip
    // the weapon's.
    engine::GameObject* aim = Child(world, *root, "Aim");
    weapon->aimPivot = aim;
    // Sprint hangs under Aim and Mesh under Sprint, so each pivot's offset is applied on top of
    // its parent's and no clip has to know about the others.
    engine::GameObject* sprint = Child(world, *aim, "Sprint");
    auto* sprintAnim = sprint->AddComponent<engine::Animation>();
    sprintAnim->SetPlayAutomatically(false);
    sprintAnim->AddClip(MakeClip("RifleSprinting", engine::WrapMode::ClampForever,
                                 {Key(0.0f, Vec3{0.0f}), Key(0.5f, Vec3{0.04f, -0.07f, -0.02f},
                                                             Vec3{18.0f, -38.0f, 12.0f})}));

    engine::GameObject* mesh = Child(world, *sprint, "Mesh");
    auto* meshAnim = mesh->AddComponent<engine::Animation>();
    meshAnim->SetPlayAutomatically(false);
    AddModelClips(*meshAnim, spec);
    weapon->weaponMesh = mesh;
    // A weapon without model parts still gets its mesh pivot and clips, but heldModel stays unset.
    if (!spec.model.empty()) {
        engine::PartModel model = engine::PartModel::Build(spec.name, spec.model);
        auto* r = Child(world, *mesh, "Model")->AddComponent<engine::MeshRenderer>();
        r->SetMesh(model.mesh);
        r->SetSharedMaterial(model.material);
        weapon->heldModel = r;
    }

    // A grenade has no muzzle, so its flash, light, shell ejection point and spawner fields are
    // not set here.
    if (spec.kind != data::WeaponKind::Grenade) {
        engine::GameObject* flash = Child(world, *mesh, "MuzzleFlash", spec.muzzle);
        // Dress has to run first: the next line fetches the MuzzleFlash component and uses it
        // straight away.
        shooter::MuzzleFlash::Dress(*flash, engine::Vec4{1.0f, 0.85f, 0.5f, 0.0f}, 0.12f);
        flash->GetComponent<shooter::MuzzleFlash>()->smokeSize = spec.smokeSize;
        weapon->muzzleFlash = flash;
        engine::GameObject* light = Child(world, *mesh, "MuzzleLight", spec.muzzle);
        auto* l = light->AddComponent<engine::Light>();
        l->type = engine::LightType::Point;
        l->color = engine::Vec4{1.0f, 0.8f, 0.45f, 1.0f};
        l->range = 4.0f;
        weapon->muzzleLightObj = light;
        weapon->shellEjectPosition = Child(world, *mesh, "ShellEject", spec.shellEject);
        // The spawner sits on the root rather than on the mesh, so the aim, sprint and model
        // motions do not move it, while the flash and light at the same offset follow the mesh.
        weapon->spawner = Child(world, *root, "BulletSpawner", spec.muzzle);
    }
    return root;
}

namespace {

// A slot that names no gun of its class (a damaged store) would be carried empty: the player
// would enter the mission with one gun, or none. It falls back to the class's starting gun.
int Mended(engine::World& world, int number, int first, int last, const char* slot,
           const char* gun) {
    // Both ends of the range are valid. For the primary range of 1 to 5, a 5 is returned
    // unchanged, while 0 or 7 logs a warning and becomes 1.
    if (number >= first && number <= last) return number;
    world.log().Warning(std::string(slot) + " holds " + std::to_string(number) + ", which is no " +
                        gun + " (" + std::to_string(first) + " to " + std::to_string(last) +
                        "); the starting one, weapon " + std::to_string(first) +
                        ", is carried instead");
    return first;
}

}  // namespace

Arsenal ArmPlayer(engine::World& world, engine::GameObject& player, const data::WeaponTable& table,
                  int primary, int secondary) {
    engine::World::BuildScope scope(world);
    // Both numbers are mended before any gun is built, because the loop below compares against
    // them to decide what is carried. The ranges do not overlap, so one gun can never fill both
    // slots.
    primary = Mended(world, primary, 1, 5, "PrimaryWeapon", "assault rifle");
    secondary = Mended(world, secondary, 6, data::WeaponTable::kGunCount, "SecondaryWeapon",
                       "sniper rifle");
    Arsenal out;
    auto* pc = player.GetComponent<shooter::PlayerController>();
    shooter::WeaponManager* manager = pc != nullptr ? pc->weaponManager.Get() : nullptr;
    // Without a manager nothing is built, and the caller gets an empty Arsenal whose indices are
    // both -1.
    if (manager == nullptr) {
        world.log().Error("ArmPlayer: the player has no weapon manager");
        return out;
    }
    if (shooter::Effects::Of(world) == nullptr)
        world.CreateObject("Shot Effects")->AddComponent<shooter::Effects>();
    shooter::ObjectPool* pool = shooter::ObjectPool::Of(world);
    if (pool == nullptr)
        pool = world.CreateObject("Object Pool")->AddComponent<shooter::ObjectPool>();
    // The grenade in the hand, and the look of the ones thrown from the pool.
    const data::WeaponSpec* grenadeSpec = nullptr;
    for (const data::WeaponSpec& spec : table.weapons())
        if (spec.kind == data::WeaponKind::Grenade) {
            grenadeSpec = &spec;
            break;
        }
    std::vector<engine::ModelPart> grenadeLook;
    if (grenadeSpec != nullptr) grenadeLook = grenadeSpec->model;
    // The builder captures its own copy of the parts list, because the pool keeps it for building
    // grenades later. With no grenade in the table the list is empty, but the entry is still
    // added.
    int grenadeEntry = pool->AddEntry(
        "grenade",
        [grenadeLook](engine::World& w) { return shooter::Grenade::BuildModelled(w, grenadeLook); },
        8);
    int shellEntry = pool->AddEntry("shell", &BuildShell, 24);

    // pc is known to be non-null here, since a null one would have left manager null and returned
    // above. A player without camera control simply gets no camera clips.
    if (engine::GameObject* cam = pc->cameraControl ? &pc->cameraControl->gameObject() : nullptr) {
        auto* anim = cam->GetComponent<engine::Animation>();
        if (anim == nullptr) anim = cam->AddComponent<engine::Animation>();
        AddCameraClips(*anim);
    }

    auto add = [&](const data::WeaponSpec& spec, bool carried) {
        engine::GameObject* go =
            BuildWeapon(world, manager->transform(), spec, grenadeEntry, shellEntry);
        int index = manager->AddWeapon(*go, carried);
        auto* weapon = go->GetComponent<WeaponBehavior>();
        // This is the index the manager returned, not the number from the weapon table; a gun
        // missing from the data can make the two differ.
        weapon->weaponNumber = index;
        return std::pair{weapon, index};
    };
    for (int number = 1; number <= data::WeaponTable::kGunCount; ++number) {
        const data::WeaponSpec* spec = table.ForNumber(number);
        // A gap in the data skips that gun only. If it was an equipped one, its index in the
        // Arsenal stays -1.
        if (spec == nullptr) {
            world.log().Warning("ArmPlayer: no gun with weapon number " + std::to_string(number) +
                                " in the weapon data");
            continue;
        }
        auto [weapon, index] = add(*spec, number == primary || number == secondary);
        out.guns.push_back(weapon);
        if (number == primary) out.primaryIndex = index;
        if (number == secondary) out.secondaryIndex = index;
    }
    if (grenadeSpec != nullptr) {
        auto [weapon, index] = add(*grenadeSpec, true);
        out.grenade = weapon;
        manager->grenadeWeapon = index;
        // The callback outlives this function, so it holds a Ref and tests it before reading the
        // ammo, instead of keeping the raw pointer.
        engine::Ref<WeaponBehavior> grenade(weapon);
        manager->hasGrenade = [grenade] { return grenade && grenade->tuning.ammo >= 1; };
    }
    // The secondary is drawn when the primary was missing from the data; if both were, this is -1.
    manager->currentWeapon = out.primaryIndex >= 0 ? out.primaryIndex : out.secondaryIndex;
    return out;
}

}  // namespace weapons
