/*
 * Builds a soldier's visible body and gun out of simple coloured solids and hangs them on his body
 * parts. Dress asks KitFor for the type's kit, which MakeKit builds the first time a world needs
 * that type name and which later soldiers share. MakeKit runs one PieceMaker for each level of
 * detail, all laying their colours into one palette. Dress then makes an object for each piece it
 * finds a body part for, gives it the near and far meshes, and registers it with the
 * SoldierAnimator that will pose it. Joint supplies the rest positions to both sides, so they must
 * agree with the solids' offsets here.
 */
#include "platform/shooter/SoldierModel.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "platform/engine/World.h"
#include "platform/engine/render/ColorPalette.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshBuilder.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/shooter/SoldierAnimator.h"

namespace shooter {

namespace {

using engine::MeshBuilder;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

// Limbs are a few pixels wide at the distances he is fought at; ten sides keep them round
// to the eye at close range and a soldier near two thousand triangles.
constexpr int kSides = 10;
// Solids smaller than this (metres) are left out of the distant set: less than a pixel there.
constexpr float kDistantSmallest = 0.05f;
// Parts of a gun smaller than this are left out of its distant set.
constexpr float kDistantGunSmallest = 0.03f;
// Indexed by the numeric value of Detail, so it needs one entry for each level, in the enum's
// order.
const char* const kDetailSuffix[] = {"", " far", " distant"};

// The kits of this world's types, by type name.
struct SoldierKits {
    // The type's name is the whole key: two types with the same name would wear the same kit. The
    // kits are const because many soldiers draw from one.
    std::map<std::string, std::shared_ptr<const SoldierModel::Kit>, std::less<>> byType;
};

// Scales the colour and leaves alpha alone. Nothing is clamped, so a factor above 1 could push a
// channel past 1; the callers here pass 0.7 to 0.92.
Vec4 Shade(const Vec4& c, float f) {
    return Vec4{Vec3{c} * f, c.a};
}

// The colours one soldier is made of.
struct Colours {
    Vec4 uniform, vest, pouch, skin, headgear, gear, boots, glove, dark, lips;
};

// Turns a type's look into the full set of colours, deriving the pouches and lips by darkening the
// vest and skin. The alpha of the type's own colour is dropped, so the uniform is opaque whatever
// it holds.
Colours ColoursOf(const EnemyType& type) {
    const SoldierLook& look = type.look;
    Colours c;
    c.uniform = Vec4{Vec3{type.color}, 1.0f};
    c.vest = look.vestColor;
    c.pouch = Shade(look.vestColor, 0.8f);
    c.skin = look.skinColor;
    c.headgear = look.headgearColor;
    c.gear = Vec4{0.1f, 0.1f, 0.09f, 1.0f};
    c.boots = Vec4{0.13f, 0.11f, 0.09f, 1.0f};
    // Only heavy armour comes with gloves; otherwise the hands take the skin colour.
    c.glove = look.heavyArmour ? Vec4{0.09f, 0.09f, 0.09f, 1.0f} : look.skinColor;
    c.dark = Vec4{0.08f, 0.06f, 0.05f, 1.0f};
    c.lips = Shade(look.skinColor, 0.7f);
    return c;
}

// Each piece is built about its joint, in the soldier's axes (+Y up, +Z forward).
class PieceMaker {
public:
    // Keeps references to the palette, the colours and the look, so all three must outlive the
    // maker. MakeKit holds them for the whole of its loop.
    PieceMaker(engine::ColorPalette& palette, const Colours& colours, const SoldierLook& look,
               SoldierModel::Detail detail)
        : palette_(palette), c_(colours), look_(look), detail_(detail) {}

    // Builds one piece as a single mesh in a fresh builder. Left and right limbs go through the
    // same method, since their solids are laid about the joint without regard to side. kPieces is
    // a count and not a piece: it adds no solids.
    std::shared_ptr<engine::Mesh> Make(SoldierModel::Piece piece) {
        MeshBuilder b(std::string("soldier piece ") + std::to_string(int(piece)) +
                      kDetailSuffix[static_cast<int>(detail_)]);
        switch (piece) {
            case SoldierModel::Pelvis:
                Pelvis(b);
                break;
            case SoldierModel::Torso:
                Torso(b);
                break;
            case SoldierModel::Head:
                Head(b);
                break;
            case SoldierModel::UpperArmL:
            case SoldierModel::UpperArmR:
                UpperArm(b);
                break;
            case SoldierModel::ForearmL:
            case SoldierModel::ForearmR:
                Forearm(b);
                break;
            case SoldierModel::ThighL:
            case SoldierModel::ThighR:
                Thigh(b);
                break;
            case SoldierModel::ShinL:
            case SoldierModel::ShinR:
                Shin(b);
                break;
            case SoldierModel::kPieces:
                break;
        }
        return b.Build();
    }

private:
    // Colour is a matter of texture coordinates: the builder is pointed at the colour's palette
    // cell, and the solids added after that use it until the next call. Each piece method
    // therefore sets a colour before its first solid, and moving a solid past a Colour call
    // repaints it.
    void Colour(MeshBuilder& b, const Vec4& colour) { b.SetUv(palette_.Cell(colour)); }
    // Off in the distance a round solid needs only as many sides as keep its outline within a
    // quarter of a pixel of the true one where the set is first drawn (the sides' chords fall
    // short of the radius by r(1 - cos(pi / n))), and never fewer than four. The distant set
    // also leaves out the solids smaller than a pixel (the face's features). The colours are
    // still laid into the palette in the same order, so every set draws with the same
    // material.
    int Sides(int full, float radius) const {
        // The full set takes the count as asked, without consulting the pixel table.
        if (detail_ == SoldierModel::Detail::Full) return full;
        const float tolerance =
            0.25f / SoldierModel::kBelowPixelsPerMetre[static_cast<int>(detail_)];
        // A radius within the tolerance stays at four sides. It must not reach the formula, where
        // a radius under half the tolerance would hand acos a value below -1, and a zero radius
        // would divide by zero.
        int n = 4;
        // Solves r(1 - cos(pi / n)) = tolerance for n and rounds up. With a tolerance of 5 mm, a 5
        // cm radius gives pi / acos(0.9) = 6.97, so 7 sides.
        if (radius > tolerance)
            n = static_cast<int>(
                std::ceil(engine::math::kPi / std::acos(1.0f - tolerance / radius)));
        // The clamp needs full to be at least 4; the smallest count passed in this class is 6.
        return std::clamp(n, 4, full);
    }
    // Takes the solid's full extent, not its radius. Only the distant set drops anything: the nose
    // (0.045 at its largest) goes, while an ear, 2 * 0.03 = 0.06 tall, stays.
    bool Shown(float largest) const {
        return detail_ != SoldierModel::Detail::Distant || largest >= kDistantSmallest;
    }
    static float Largest(const Vec3& size) { return std::max({size.x, size.y, size.z}); }

    void Box(MeshBuilder& b, const Vec3& centre, const Vec3& size, const Vec2& top = Vec2{1.0f}) {
        if (Shown(Largest(size))) b.Box(centre, size, top);
    }
    void Ellipsoid(MeshBuilder& b, const Vec3& centre, const Vec3& radii, int sides) {
        // The radii are doubled to compare a diameter with the limit, but the sides are worked out
        // from the largest radius itself, so the widest section decides how round the solid is.
        if (Shown(2.0f * Largest(radii))) b.Ellipsoid(centre, radii, Sides(sides, Largest(radii)));
    }
    void Frustum(MeshBuilder& b, const Vec3& base, float height, float bottom, float top,
                 int sides) {
        if (Shown(std::max({height, 2.0f * bottom, 2.0f * top})))
            b.Frustum(base, height, bottom, top, Sides(sides, std::max(bottom, top)));
    }
    void Capsule(MeshBuilder& b, const Vec3& centre, float radius, float height, int sides) {
        if (Shown(std::max(height, 2.0f * radius)))
            b.Capsule(centre, radius, height, Sides(sides, radius));
    }
    void Dome(MeshBuilder& b, const Vec3& base, float radius, int sides) {
        if (Shown(2.0f * radius)) b.Dome(base, radius, Sides(sides, radius));
    }

    // The belt and its pouches belong to the pelvis, so they turn with the hips and not with the
    // leaning torso. Two pouches sit in front (+Z) and one behind.
    void Pelvis(MeshBuilder& b) {
        Colour(b, c_.uniform);
        Box(b, Vec3{0.0f, -0.03f, 0.0f}, Vec3{0.33f, 0.2f, 0.21f}, Vec2{1.06f, 1.05f});
        Colour(b, c_.gear);
        Box(b, Vec3{0.0f, 0.075f, 0.0f}, Vec3{0.35f, 0.05f, 0.23f});
        Colour(b, c_.pouch);
        for (float x : {-0.12f, 0.12f})
            Box(b, Vec3{x, 0.04f, 0.115f}, Vec3{0.07f, 0.08f, 0.045f});
        Box(b, Vec3{0.0f, 0.04f, -0.12f}, Vec3{0.12f, 0.07f, 0.04f});
    }

    void Torso(MeshBuilder& b) {
        const bool heavy = look_.heavyArmour;
        Colour(b, c_.uniform);
        Box(b, Vec3{0.0f, 0.2f, 0.0f}, Vec3{0.34f, 0.42f, 0.2f}, Vec2{1.2f, 1.1f});
        // The shoulders round the shirt off where the arms hang.
        for (float x : {-0.19f, 0.19f})
            Ellipsoid(b, Vec3{x, 0.37f, 0.0f}, Vec3{0.07f, 0.06f, 0.075f}, kSides);
        Frustum(b, Vec3{0.0f, 0.4f, 0.0f}, 0.05f, 0.075f, 0.065f, kSides);
        Colour(b, c_.vest);
        const Vec3 vest = heavy ? Vec3{0.42f, 0.38f, 0.3f} : Vec3{0.38f, 0.33f, 0.26f};
        Box(b, Vec3{0.0f, 0.19f, 0.0f}, vest, Vec2{1.04f, 1.0f});
        // Straps over the shoulders.
        for (float x : {-0.11f, 0.11f})
            Box(b, Vec3{x, 0.38f, 0.0f}, Vec3{0.06f, 0.04f, 0.23f});
        Colour(b, c_.pouch);
        // Places the pouches on whichever vest is worn: 0.3 / 2 + 0.02 = 0.17 for the heavy one,
        // 0.15 for the other. A pouch is 0.045 deep, so its back lies 2.5 mm inside the vest and
        // no gap shows.
        const float front = vest.z * 0.5f + 0.02f;
        for (float x : {-0.11f, 0.0f, 0.11f})
            Box(b, Vec3{x, 0.1f, front}, Vec3{0.085f, 0.11f, 0.045f}, Vec2{0.95f, 1.0f});
        Colour(b, c_.gear);
        Box(b, Vec3{0.1f, 0.27f, front - 0.005f}, Vec3{0.05f, 0.08f, 0.035f});  // the radio
        // Shoulder plates, larger in every radius than the shirt's rounded shoulders beneath them.
        if (heavy)
            for (float x : {-0.21f, 0.21f}) {
                Colour(b, c_.vest);
                Ellipsoid(b, Vec3{x, 0.36f, 0.0f}, Vec3{0.09f, 0.07f, 0.1f}, kSides);
            }
        if (look_.backpack) {
            Colour(b, Shade(c_.vest, 0.9f));
            Box(b, Vec3{0.0f, 0.22f, -0.2f}, Vec3{0.28f, 0.32f, 0.13f}, Vec2{0.9f, 0.85f});
            Colour(b, c_.gear);
            Frustum(b, Vec3{-0.1f, 0.38f, -0.2f}, 0.08f, 0.03f, 0.03f, 6);  // a rolled mat
        }
    }

    void Head(MeshBuilder& b) {
        Colour(b, c_.skin);
        Frustum(b, Vec3{0.0f, -0.02f, 0.0f}, 0.1f, 0.05f, 0.045f, kSides);
        Ellipsoid(b, Vec3{0.0f, 0.13f, 0.005f}, Vec3{0.088f, 0.108f, 0.1f}, 12);
        for (float x : {-0.088f, 0.088f})
            Ellipsoid(b, Vec3{x, 0.125f, 0.0f}, Vec3{0.015f, 0.03f, 0.02f}, 6);
        Colour(b, Shade(c_.skin, 0.9f));
        Box(b, Vec3{0.0f, 0.115f, 0.1f}, Vec3{0.026f, 0.045f, 0.03f}, Vec2{0.7f, 0.5f});  // nose
        Colour(b, c_.dark);
        for (float x : {-0.035f, 0.035f}) {
            Box(b, Vec3{x, 0.14f, 0.088f}, Vec3{0.026f, 0.014f, 0.012f});  // eyes
            Box(b, Vec3{x, 0.162f, 0.087f}, Vec3{0.034f, 0.01f, 0.014f});  // brows
        }
        Colour(b, c_.lips);
        Box(b, Vec3{0.0f, 0.07f, 0.092f}, Vec3{0.04f, 0.01f, 0.012f});
        Colour(b, c_.headgear);
        // The headgear colour set just above is still in force when a case begins, so the first
        // solids of each case need no Colour call of their own.
        switch (look_.headgear) {
            case Headgear::Helmet: {
                Dome(b, Vec3{0.0f, 0.15f, -0.005f}, look_.heavyArmour ? 0.13f : 0.12f, 14);
                Frustum(b, Vec3{0.0f, 0.135f, -0.005f}, 0.02f, 0.127f, 0.122f, 14);
                Colour(b, c_.gear);
                for (float x : {-0.09f, 0.09f})
                    Box(b, Vec3{x, 0.1f, 0.02f}, Vec3{0.012f, 0.08f, 0.014f});  // chin straps
                if (look_.heavyArmour) {
                    Colour(b, Vec4{0.12f, 0.14f, 0.16f, 1.0f});
                    Box(b, Vec3{0.0f, 0.16f, 0.1f}, Vec3{0.17f, 0.05f, 0.035f});  // the goggles
                } else {
                    // Drawn in the gear colour left over from the chin straps.
                    Box(b, Vec3{0.0f, 0.185f, 0.1f}, Vec3{0.14f, 0.03f, 0.03f});  // goggle band
                }
                break;
            }
            case Headgear::Cap:
                Dome(b, Vec3{0.0f, 0.165f, 0.0f}, 0.1f, 12);
                Box(b, Vec3{0.0f, 0.17f, 0.11f}, Vec3{0.15f, 0.014f, 0.09f}, Vec2{0.8f, 1.0f});
                break;
            case Headgear::Boonie:
                Dome(b, Vec3{0.0f, 0.16f, 0.0f}, 0.105f, 12);
                Frustum(b, Vec3{0.0f, 0.155f, 0.0f}, 0.015f, 0.175f, 0.15f, 14);
                // A scarf wound over the neck and chin, as marksmen wear against the dust.
                Colour(b, Shade(c_.headgear, 0.8f));
                Frustum(b, Vec3{0.0f, 0.0f, 0.0f}, 0.075f, 0.075f, 0.07f, kSides);
                break;
        }
    }

    // Limbs are built downward from the joint at the origin, because the animator's turns are
    // measured from hanging straight down. A limb built any other way would point off its target.
    void UpperArm(MeshBuilder& b) {
        Colour(b, c_.uniform);
        Capsule(b, Vec3{0.0f, -0.14f, 0.0f}, 0.055f, 0.33f, kSides);
        if (look_.heavyArmour) {
            Colour(b, c_.vest);
            Ellipsoid(b, Vec3{0.0f, -0.05f, 0.0f}, Vec3{0.075f, 0.08f, 0.075f}, kSides);
        }
    }

    void Forearm(MeshBuilder& b) {
        Colour(b, Shade(c_.uniform, 0.92f));
        Capsule(b, Vec3{0.0f, -0.12f, 0.0f}, 0.046f, 0.27f, kSides);
        Colour(b, c_.glove);
        // The hand is centred exactly kForearm below the elbow, the same length the animator's
        // Reach solves with, so it lands on the grip of the gun.
        Ellipsoid(b, Vec3{0.0f, -SoldierModel::kForearm, 0.0f}, Vec3{0.038f, 0.055f, 0.045f}, 8);
    }

    void Thigh(MeshBuilder& b) {
        Colour(b, c_.uniform);
        Capsule(b, Vec3{0.0f, -0.2f, 0.0f}, 0.078f, 0.48f, kSides);
        Colour(b, c_.pouch);
        // One box makes both pockets: at 0.17 wide it comes out 7 mm on each side of the thigh,
        // which is 0.156 across, while its 0.07 depth stays hidden inside.
        Box(b, Vec3{0.0f, -0.22f, 0.0f}, Vec3{0.17f, 0.1f, 0.07f});  // cargo pockets
        if (look_.heavyArmour) {
            Colour(b, c_.gear);
            Box(b, Vec3{0.0f, -0.41f, 0.07f}, Vec3{0.1f, 0.09f, 0.04f});  // knee pad
        }
    }

    void Shin(MeshBuilder& b) {
        Colour(b, c_.uniform);
        Capsule(b, Vec3{0.0f, -0.16f, 0.0f}, 0.062f, 0.36f, kSides);
        Colour(b, c_.boots);
        Frustum(b, Vec3{0.0f, -0.35f, 0.0f}, 0.1f, 0.065f, 0.062f, kSides);
        // The boot runs from 0.075 behind the ankle's axis to 0.155 in front of it, so the toes
        // point along +Z.
        Box(b, Vec3{0.0f, -0.375f, 0.04f}, Vec3{0.11f, 0.08f, 0.23f}, Vec2{0.9f, 0.7f});
    }

    engine::ColorPalette& palette_;
    const Colours& c_;
    const SoldierLook& look_;
    SoldierModel::Detail detail_;
};

// A plain rifle for a type whose look names no gun, the muzzle at +0.32.
std::vector<engine::ModelPart> PlainRifle() {
    using engine::PartShape;
    // The barrel is 0.24 long and centred at 0.2, so it runs from 0.08, inside the body, to the
    // muzzle at 0.32.
    const Vec4 steel{0.12f, 0.12f, 0.12f, 1.0f};
    return {{PartShape::Box, {0, 0, -0.02f}, {0.05f, 0.07f, 0.3f}, {}, 1.0f, steel},
            {PartShape::Tube, {0, 0.01f, 0.2f}, {0.022f, 0.022f, 0.24f}, {}, 1.0f, steel},
            {PartShape::Box, {0, -0.08f, 0.04f}, {0.035f, 0.12f, 0.06f}, {-12, 0, 0}, 1.0f, steel},
            {PartShape::Box, {0, -0.015f, -0.3f}, {0.04f, 0.07f, 0.2f}, {}, 0.8f, steel}};
}

// Used on the body's material and the gun's alike, so both show the same edge.
void SetRim(engine::Material& m) {
    // A cool rim: the edge a moonlit or backlit figure shows against a dark street.
    m.SetColor("_RimColor", Vec4{0.62f, 0.72f, 0.9f, 0.55f});
    m.SetFloat("_RimPower", 2.5f);
}

}  // namespace

// Counts what one soldier draws at a single level of detail, gun included. Meshes that are not set
// count as nothing.
int SoldierModel::Kit::triangles(Detail detail) const {
    const auto d = static_cast<size_t>(detail);
    int n = gun[d] ? gun[d]->triangleCount() : 0;
    for (const auto& piece : pieces[d])
        if (piece) n += piece->triangleCount();
    return n;
}

// Where each piece's joint rests, in metres in the soldier's own axes with the left side at -X.
// Elbows and knees are derived from the shoulder and hip by the limb lengths, so changing
// kUpperArm or kThigh moves them along. Dress and the animator's Place both subtract these
// positions, and a change here shifts the rest pose in both.
Vec3 SoldierModel::Joint(Piece piece) {
    switch (piece) {
        case Pelvis:
            return {0.0f, 0.95f, 0.0f};
        case Torso:
            return {0.0f, 1.07f, 0.0f};
        case Head:
            return {0.0f, 1.55f, 0.0f};
        case UpperArmL:
            return {-0.2f, 1.45f, 0.0f};
        case UpperArmR:
            return {0.2f, 1.45f, 0.0f};
        case ForearmL:
            return {-0.2f, 1.45f - kUpperArm, 0.0f};
        case ForearmR:
            return {0.2f, 1.45f - kUpperArm, 0.0f};
        case ThighL:
            return {-0.1f, 0.86f, 0.0f};
        case ThighR:
            return {0.1f, 0.86f, 0.0f};
        case ShinL:
            return {-0.1f, 0.86f - kThigh, 0.0f};
        case ShinR:
            return {0.1f, 0.86f - kThigh, 0.0f};
        case kPieces:
            break;
    }
    return Vec3{0.0f};
}

// Names the child of the soldier's root that carries a piece. The upper and lower halves of a limb
// share one part, so eleven pieces hang on seven parts. The names must match the children's
// exactly, or Dress leaves the piece out.
const char* SoldierModel::PartOf(Piece piece) {
    switch (piece) {
        case Pelvis:
            return "Hips";
        case Torso:
            return "Chest";
        case Head:
            return "NeckHead";
        case UpperArmL:
        case ForearmL:
            return "LeftArm";
        case UpperArmR:
        case ForearmR:
            return "RightArm";
        case ThighL:
        case ShinL:
            return "LeftLeg";
        case ThighR:
        case ShinR:
            return "RightLeg";
        case kPieces:
            break;
    }
    return "Hips";
}

// Builds a new kit on every call and leaves it open to change; KitFor is the one that keeps and
// shares it.
std::shared_ptr<SoldierModel::Kit> SoldierModel::MakeKit(const EnemyType& type) {
    auto kit = std::make_shared<Kit>();
    engine::ColorPalette palette;
    const Colours colours = ColoursOf(type);
    // Every set shares one palette, so all draw with the same material.
    for (int d = 0; d < kDetails; ++d) {
        PieceMaker maker(palette, colours, type.look, static_cast<Detail>(d));
        for (int i = 0; i < kPieces; ++i)
            kit->pieces[static_cast<size_t>(d)][static_cast<size_t>(i)] =
                maker.Make(static_cast<Piece>(i));
    }
    kit->material = std::make_shared<engine::Material>("soldier " + type.name);
    // Made after the loop, when every set has asked for its colours.
    kit->material->mainTexture = palette.MakeTexture("soldier " + type.name + " palette");
    SetRim(*kit->material);
    const std::vector<engine::ModelPart> parts =
        type.look.gun.empty() ? PlainRifle() : type.look.gun;
    engine::PartModel gun = engine::PartModel::Build("soldier gun " + type.name, parts);
    // The same parts are built three times: in full, with half the round sides, and with four
    // sides and the smallest parts left out.
    kit->gun[0] = gun.mesh;
    kit->gun[1] = engine::PartModel::Build("soldier gun " + type.name + kDetailSuffix[1], parts, {},
                                           engine::PartModel::kRoundSides / 2)
                      .mesh;
    kit->gun[2] = engine::PartModel::Build("soldier gun " + type.name + kDetailSuffix[2], parts, {},
                                           4, kDistantGunSmallest)
                      .mesh;
    // Only the full build's material is kept, and Dress draws all three gun meshes with it. The
    // far builds must therefore go on using the same parts list.
    kit->gunMaterial = gun.material;
    SetRim(*kit->gunMaterial);
    return kit;
}

// The first soldier of a type pays for building its kit. Changes made to the type afterwards have
// no effect on soldiers dressed later in the same world, since the stored kit is returned by name.
std::shared_ptr<const SoldierModel::Kit> SoldierModel::KitFor(engine::World& world,
                                                              const EnemyType& type) {
    auto& kits = world.Shared<SoldierKits>().byType;
    auto found = kits.find(type.name);
    if (found != kits.end()) return found->second;
    std::shared_ptr<const Kit> kit = MakeKit(type);
    kits.emplace(type.name, kit);
    return kit;
}

// Expects the root to have its body parts as children already. A missing part costs only the
// pieces that hang on it, and the animator skips pieces it was never given.
SoldierAnimator* SoldierModel::Dress(engine::World& world, engine::GameObject& root,
                                     const EnemyType& type) {
    std::shared_ptr<const Kit> kit = KitFor(world, type);
    auto* animator = root.AddComponent<SoldierAnimator>();
    std::map<std::string, engine::GameObject*, std::less<>> looks;  // per body part
    for (int i = 0; i < kPieces; ++i) {
        const auto piece = static_cast<Piece>(i);
        engine::Transform* part = root.transform().Find(PartOf(piece));
        if (part == nullptr) continue;
        // A reference into the map: the first piece on a part finds null here and fills it in, and
        // the second half of a limb then finds the same object.
        engine::GameObject*& look = looks[PartOf(piece)];
        if (look == nullptr) {
            // Undoes the part's scale (its collider's size), so the pieces are in metres.
            look = world.CreateObject("Look", part);
            // A part scaled to 0.4 gets a look scaled to 2.5, which multiply to 1. No axis of the
            // part's scale may be zero.
            const Vec3 s = part->localScale();
            look->transform().SetLocalScale(Vec3{1.0f / s.x, 1.0f / s.y, 1.0f / s.z});
        }
        // A lower limb hangs from the upper one, so that it follows it.
        engine::Transform* parent = &look->transform();
        // The joint is given from the root and the part's position is too, so their difference is
        // the offset from the part. The animator's Place uses the same sum, so an identity pose
        // puts the piece back here.
        Vec3 at = Joint(piece) - part->localPosition();
        if (piece == ForearmL || piece == ForearmR || piece == ShinL || piece == ShinR) {
            // Relies on the enum listing each lower limb right after its upper one. The upper
            // piece is there by now: both halves share a part, so if it were missing the loop
            // would have moved on above.
            parent = &animator->piece(static_cast<Piece>(i - 1))->transform();
            at = Joint(piece) - Joint(static_cast<Piece>(i - 1));
        }
        engine::GameObject* go = world.CreateObject("Piece", parent);
        go->transform().SetLocalPosition(at);
        auto* r = go->AddComponent<engine::MeshRenderer>();
        r->SetMesh(kit->pieces[0][static_cast<size_t>(i)]);
        // Starts at 1 because set 0 is the near mesh. The thresholds come from the same table that
        // Sides takes its tolerance from, so the switching distance and the roundness change
        // together.
        for (int d = 1; d < kDetails; ++d)
            r->AddFarMesh(kit->pieces[static_cast<size_t>(d)][static_cast<size_t>(i)],
                          kBelowPixelsPerMetre[d]);
        r->SetSharedMaterial(kit->material);
        // Has to happen before the next turn of the loop, where a lower limb looks up its parent
        // through the animator.
        animator->SetPiece(piece, go);
    }
    // The gun is optional. Without a "Gun" child both references stay unset, and the animator
    // poses the arms around a default position.
    if (engine::Transform* holder = root.transform().Find("Gun")) {
        engine::GameObject* gun = world.CreateObject("GunModel", holder);
        auto* r = gun->AddComponent<engine::MeshRenderer>();
        r->SetMesh(kit->gun[0]);
        for (int d = 1; d < kDetails; ++d)
            r->AddFarMesh(kit->gun[static_cast<size_t>(d)], kBelowPixelsPerMetre[d]);
        r->SetSharedMaterial(kit->gunMaterial);
        animator->gunModel = gun;
        animator->gunHolder = &holder->gameObject();
    }
    return animator;
}

}  // namespace shooter
