#pragma once

#include <array>
#include <memory>

#include "platform/engine/Math.h"
#include "platform/shooter/EnemyType.h"

namespace engine {
class GameObject;
class Material;
class Mesh;
class World;
}  // namespace engine

namespace shooter {

class SoldierAnimator;

// The visible soldier over an enemy's body parts: pelvis, torso with vest and pouches, a head
// with a face under the type's headgear, arms and legs of two pieces each, boots, gloves and
// the type's gun in his hands. Every piece is a mesh of its own under the body part it
// belongs to (so the ragdoll carries it when he falls), hung from its joint so that the
// SoldierAnimator can turn it; none has a collider, so the shots, the hit zones and the
// walking capsule are the body parts' alone. The meshes of a type are made once per world
// and shared by every soldier of that type; each piece is coloured from one palette, so a
// soldier is a dozen draws of one material.
class SoldierModel {
public:
    enum Piece {
        Pelvis,
        Torso,
        Head,
        UpperArmL,
        ForearmL,
        UpperArmR,
        ForearmR,
        ThighL,
        ShinL,
        ThighR,
        ShinR,
        kPieces
    };

    // How finely a soldier is made. Far: the same solids with about half the sides, drawn
    // when a metre spans fewer than 40 pixels of the view's height (he is then about 70
    // pixels tall and his limbs four across). Distant: four sides and nothing smaller than a
    // pixel, below 15 (under 27 pixels tall, his head four across).
    enum class Detail { Full, Far, Distant };
    static constexpr int kDetails = 3;
    static constexpr float kBelowPixelsPerMetre[kDetails] = {0.0f, 40.0f, 15.0f};

    // The meshes and material of one type's soldier, one set of pieces and gun per detail,
    // all drawn with the same material (their palette cells are the same).
    struct Kit {
        std::array<std::array<std::shared_ptr<engine::Mesh>, kPieces>, kDetails> pieces;
        std::array<std::shared_ptr<engine::Mesh>, kDetails> gun;
        std::shared_ptr<engine::Material> material;
        std::shared_ptr<engine::Material> gunMaterial;
        int triangles(Detail detail = Detail::Full) const;  // one soldier, gun included
    };

    // Where a piece hangs: its joint, in the soldier's own axes (feet at the origin, facing
    // +Z), and the body part it goes under.
    static engine::Vec3 Joint(Piece piece);
    static const char* PartOf(Piece piece);
    // Arm and leg lengths, joint to joint (the lower arm to the middle of the hand).
    static constexpr float kUpperArm = 0.29f;
    static constexpr float kForearm = 0.3f;
    static constexpr float kThigh = 0.42f;

    // The kit of a type, made on first use and kept by the world.
    static std::shared_ptr<const Kit> KitFor(engine::World& world, const EnemyType& type);
    // Dresses an enemy built from the standard body parts (found by name under root) and
    // its "Gun"; returns the animator added to root.
    static SoldierAnimator* Dress(engine::World& world, engine::GameObject& root,
                                  const EnemyType& type);
    // Builds a type's kit (what KitFor keeps).
    static std::shared_ptr<Kit> MakeKit(const EnemyType& type);
};

}  // namespace shooter
