#include "scenes/ShapeBuilder.h"

#include <optional>
#include <string>

#include "platform/engine/World.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/CollisionMesh.h"
#include "platform/engine/physics/MeshCollider.h"
#include "platform/engine/physics/SphereCollider.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/SurfacePainter.h"
#include "platform/shooter/GroundSurface.h"

namespace scenes {

namespace {

// The engine's unit shapes: a box and a sphere 1 across, a capsule and a cylinder 1 across and
// 2 high, a plane 10 x 10. A shape's full size becomes the object's scale on these.
engine::Vec3 ScaleFor(const data::Shape& shape) {
    switch (shape.kind) {
        case data::ShapeKind::Capsule:
        case data::ShapeKind::Cylinder:
            return {shape.size.x, shape.size.y * 0.5f, shape.size.z};
        case data::ShapeKind::Plane:
            return {shape.size.x * 0.1f, 1.0f, shape.size.z * 0.1f};
        case data::ShapeKind::Box:
        case data::ShapeKind::Sphere:
            break;
    }
    return shape.size;
}

engine::PrimitiveShape MeshFor(data::ShapeKind kind) {
    switch (kind) {
        case data::ShapeKind::Sphere:
            return engine::PrimitiveShape::Sphere;
        case data::ShapeKind::Capsule:
            return engine::PrimitiveShape::Capsule;
        case data::ShapeKind::Cylinder:
            return engine::PrimitiveShape::Cylinder;
        case data::ShapeKind::Plane:
            return engine::PrimitiveShape::Plane;
        case data::ShapeKind::Box:
            break;
    }
    return engine::PrimitiveShape::Box;
}

// What a map surface sounds like underfoot; nullopt for the hard ground of a street or a roof.
std::optional<shooter::Footing> FootingOf(data::Surface surface) {
    switch (surface) {
        case data::Surface::Metal:
            return shooter::Footing::Metal;
        case data::Surface::Wood:
            return shooter::Footing::Wood;
        case data::Surface::Dirt:
        case data::Surface::Sandbag:
            return shooter::Footing::Dirt;
        case data::Surface::Grass:
            return shooter::Footing::Grass;
        case data::Surface::Concrete:
        case data::Surface::Glass:
        case data::Surface::Water:
            break;
    }
    return std::nullopt;
}

// Ground planes are solid slabs a little below their surface, so a bullet or a character that
// steps fast never slips through a collider without thickness.
constexpr float kPlaneThickness = 0.5f;

}  // namespace

void ShapeBuilder::AddCollider(engine::GameObject& object, data::ShapeKind kind) {
    switch (kind) {
        case data::ShapeKind::Box:
            object.AddComponent<engine::BoxCollider>();
            return;
        case data::ShapeKind::Sphere:
            object.AddComponent<engine::SphereCollider>();
            return;
        case data::ShapeKind::Capsule:
            object.AddComponent<engine::CapsuleCollider>();
            return;
        // A cylinder collides as its own drawn mesh: a capsule of the same size would round a
        // low, wide cylinder (a fountain, a tank lid) into a ball far taller than it looks.
        case data::ShapeKind::Cylinder:
            object.AddComponent<engine::MeshCollider>()->SetMesh(CylinderMesh());
            return;
        case data::ShapeKind::Plane: {
            auto* slab = object.AddComponent<engine::BoxCollider>();
            slab->SetSize({10.0f, kPlaneThickness, 10.0f});
            slab->SetCenter({0.0f, -kPlaneThickness * 0.5f, 0.0f});
            return;
        }
    }
}

const std::shared_ptr<const engine::CollisionMesh>& ShapeBuilder::CylinderMesh() {
    if (!cylinder_) {
        const std::shared_ptr<engine::Mesh> drawn =
            engine::Mesh::Create(engine::PrimitiveShape::Cylinder);
        auto mesh = std::make_shared<engine::CollisionMesh>();
        mesh->vertices = drawn->positions;
        mesh->indices = drawn->indices;
        cylinder_ = std::move(mesh);
    }
    return cylinder_;
}

namespace {

// Whether this shape is one of the share of its style that glows: chosen by its name, so
// the same windows are lit in every run and the choice takes nothing from the game's random
// numbers.
bool Glows(const data::Shape& shape) {
    if (shape.glow == engine::Vec3{0.0f} || shape.glowShare <= 0.0f) return false;
    std::uint32_t h = 2166136261u;
    for (unsigned char c : shape.name)
        h = (h ^ c) * 16777619u;
    return static_cast<float>(h % 1000u) < shape.glowShare * 1000.0f;
}

}  // namespace

const std::shared_ptr<engine::Material>& ShapeBuilder::MaterialFor(const data::Shape& shape) {
    const engine::Vec4& colour = shape.colour;
    const engine::Vec3 glow = Glows(shape) ? shape.glow : engine::Vec3{0.0f};
    auto& material =
        materials_[{colour.r, colour.g, colour.b, colour.a, static_cast<int>(shape.texture),
                    shape.tile, shape.gloss, glow.r, glow.g, glow.b}];
    if (!material) {
        material = std::make_shared<engine::Material>(
            "map colour", colour.a < 1.0f ? engine::Shading::Transparent : engine::Shading::Lit);
        material->SetColor(colour);
        material->pattern = shape.texture;
        material->patternSize =
            shape.tile > 0.0f ? shape.tile : engine::SurfacePainter::NaturalSize(shape.texture);
        if (shape.gloss > 0.0f) material->SetFloat("_Glossiness", shape.gloss);
        if (glow != engine::Vec3{0.0f})
            material->SetColor("_EmissionColor", engine::Vec4(glow, 1.0f));
    }
    return material;
}

// A lamp's head over the top of its post, reaching out over the street, and its light: on
// only while the sky is dark.
void ShapeBuilder::AddLamp(const data::Shape& shape, engine::Transform* parent) {
    if (!lampHead_) {
        lampHead_ = std::make_shared<engine::Material>("lamp head");
        lampHead_->SetColor(engine::Vec4{0.25f, 0.25f, 0.24f, 1.0f});
        lampHead_->SetColor("_EmissionColor", engine::Vec4(shape.lamp * 1.6f, 1.0f));
    }
    const engine::Quat turn = engine::math::Euler(shape.rotation);
    const engine::Vec3 top = shape.position + turn * engine::Vec3{0.0f, shape.size.y * 0.5f, 0.0f};
    engine::GameObject* head = world_.CreateObject(shape.name + "_head", parent);
    head->transform().SetLocalPositionAndRotation(top, turn);
    head->transform().SetLocalScale(engine::Vec3{0.35f, 0.14f, 0.6f});
    auto* renderer = head->AddComponent<engine::MeshRenderer>();
    renderer->SetShape(engine::PrimitiveShape::Box);
    renderer->SetSharedMaterial(lampHead_);
    engine::GameObject* glow = world_.CreateObject(shape.name + "_light", parent);
    glow->transform().SetLocalPosition(top - engine::Vec3{0.0f, 0.4f, 0.0f});
    auto* light = glow->AddComponent<engine::Light>();
    light->type = engine::LightType::Point;
    light->color = engine::Vec4(shape.lamp, 1.0f);
    // A tall mast lights a wider yard than a street lamp.
    light->intensity = 1.7f;
    light->range = 8.0f + shape.size.y * 1.4f;
    light->nightOnly = true;
}

engine::GameObject* ShapeBuilder::Build(const data::Shape& shape, engine::Transform* parent) {
    engine::GameObject* object = world_.CreateObject(shape.name, parent);
    object->SetLayer(shape.layer);
    object->SetTag(shape.tag);
    engine::Transform& t = object->transform();
    t.SetLocalPositionAndRotation(shape.position, engine::math::Euler(shape.rotation));
    t.SetLocalScale(ScaleFor(shape));
    if (shape.visible) {
        auto* renderer = object->AddComponent<engine::MeshRenderer>();
        renderer->SetShape(MeshFor(shape.kind));
        renderer->SetSharedMaterial(MaterialFor(shape));
        if (shape.lamp != engine::Vec3{0.0f}) AddLamp(shape, parent);
    }
    if (shape.collider) {
        AddCollider(*object, shape.kind);
        if (const auto footing = FootingOf(shape.surface))
            object->AddComponent<shooter::GroundSurface>()->footing = *footing;
    }
    return object;
}

engine::GameObject* ShapeBuilder::BuildGroup(const data::ShapeGroup& group,
                                             engine::Transform* parent) {
    engine::GameObject* root = world_.CreateObject(group.name, parent);
    for (const data::Shape& shape : group.shapes)
        Build(shape, &root->transform());
    root->SetActive(false);
    return root;
}

}  // namespace scenes
