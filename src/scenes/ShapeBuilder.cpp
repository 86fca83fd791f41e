#include "scenes/ShapeBuilder.h"

#include <cmath>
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

namespace {

// Half of a ball 1 across, closed by a flat disc at its equator: the upper half is a lamp's
// hood, the lower its glass bowl. A few segments are enough at the size a lamp is ever seen,
// and keep the dozens of lamps of a yard cheap to draw.
std::shared_ptr<engine::Mesh> HalfBall(bool upper, int segments, int rings, const char* name) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = name;
    const float side = upper ? 1.0f : -1.0f;
    const auto ring = static_cast<std::uint32_t>(segments);
    for (int r = 0; r <= rings; ++r) {
        const float phi = 1.5707963f * static_cast<float>(r) / static_cast<float>(rings);
        for (int k = 0; k < segments; ++k) {
            const float theta = 6.2831853f * static_cast<float>(k) / static_cast<float>(segments);
            const engine::Vec3 n{std::cos(phi) * std::cos(theta), side * std::sin(phi),
                                 std::cos(phi) * std::sin(theta)};
            mesh->positions.push_back(n * 0.5f);
            mesh->normals.push_back(n);
            mesh->uvs.push_back({static_cast<float>(k) / static_cast<float>(segments),
                                 static_cast<float>(r) / static_cast<float>(rings)});
        }
    }
    for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(rings); ++r)
        for (std::uint32_t k = 0; k < ring; ++k) {
            const std::uint32_t a = r * ring + k, b = r * ring + (k + 1) % ring;
            const std::uint32_t c = a + ring, d = b + ring;
            mesh->indices.insert(mesh->indices.end(), {a, c, b, b, c, d});
        }
    const auto centre = static_cast<std::uint32_t>(mesh->positions.size());
    mesh->positions.push_back(engine::Vec3{0.0f});
    mesh->normals.push_back({0.0f, -side, 0.0f});
    mesh->uvs.push_back({0.5f, 0.5f});
    for (std::uint32_t k = 0; k < ring; ++k) {
        mesh->positions.push_back(mesh->positions[k]);
        mesh->normals.push_back({0.0f, -side, 0.0f});
        mesh->uvs.push_back(mesh->uvs[k]);
    }
    for (std::uint32_t k = 0; k < ring; ++k)
        mesh->indices.insert(mesh->indices.end(),
                             {centre, centre + 1 + k, centre + 1 + (k + 1) % ring});
    // The rows above turn outwards for the upper half; the lower half is its mirror image.
    if (!upper)
        for (std::size_t i = 0; i < mesh->indices.size(); i += 3)
            std::swap(mesh->indices[i + 1], mesh->indices[i + 2]);
    mesh->MarkChanged();
    return mesh;
}

}  // namespace

// A lamp's head on the top of its post and its light, on only while the sky is dark. The
// head is a dark hood over a bowl of frosted glass: the glass glows a little by itself and
// takes the rest of its brightness from the lamp under it, strongest where it faces the bulb,
// so that it reads as lit glass and never as a flat white block.
void ShapeBuilder::AddLamp(const data::Shape& shape, engine::Transform* parent) {
    if (!lampHood_) {
        lampHood_ = std::make_shared<engine::Material>("lamp hood");
        lampHood_->SetColor(engine::Vec4{0.2f, 0.2f, 0.19f, 1.0f});
        lampHood_->SetFloat("_Glossiness", 0.3f);
        hoodMesh_ = HalfBall(true, 12, 3, "lamp hood");
        glassMesh_ = HalfBall(false, 10, 2, "lamp glass");
    }
    auto& glass = lampGlass_[{shape.lamp.r, shape.lamp.g, shape.lamp.b}];
    if (!glass) {
        glass = std::make_shared<engine::Material>("lamp glass");
        glass->SetColor(engine::Vec4{0.22f, 0.21f, 0.2f, 1.0f});
        glass->SetColor("_EmissionColor", engine::Vec4(shape.lamp * 0.85f, 1.0f));
    }
    const engine::Quat turn = engine::math::Euler(shape.rotation);
    const engine::Vec3 top = shape.position + turn * engine::Vec3{0.0f, shape.size.y * 0.5f, 0.0f};
    // Hood and glass meet 5 cm under the post's top; the glass hangs 10 cm below.
    const engine::Vec3 rim = top - turn * engine::Vec3{0.0f, 0.05f, 0.0f};
    auto part = [&](const char* suffix, const engine::Vec3& size,
                    const std::shared_ptr<engine::Mesh>& mesh,
                    const std::shared_ptr<engine::Material>& material) {
        engine::GameObject* o = world_.CreateObject(shape.name + suffix, parent);
        o->transform().SetLocalPositionAndRotation(rim, turn);
        o->transform().SetLocalScale(size);
        auto* renderer = o->AddComponent<engine::MeshRenderer>();
        renderer->SetMesh(mesh);
        renderer->SetSharedMaterial(material);
    };
    part("_head", engine::Vec3{0.38f, 0.36f, 0.64f}, hoodMesh_, lampHood_);
    part("_glass", engine::Vec3{0.3f, 0.2f, 0.52f}, glassMesh_, glass);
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
