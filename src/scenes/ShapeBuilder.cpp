#include "scenes/ShapeBuilder.h"

#include <string>

#include "platform/engine/World.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/CollisionMesh.h"
#include "platform/engine/physics/MeshCollider.h"
#include "platform/engine/physics/SphereCollider.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshRenderer.h"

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

const std::shared_ptr<engine::Material>& ShapeBuilder::MaterialFor(const engine::Vec4& colour) {
    auto& material = materials_[{colour.r, colour.g, colour.b, colour.a}];
    if (!material) {
        material = std::make_shared<engine::Material>(
            "map colour", colour.a < 1.0f ? engine::Shading::Transparent : engine::Shading::Lit);
        material->SetColor(colour);
    }
    return material;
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
        renderer->SetSharedMaterial(MaterialFor(shape.colour));
    }
    if (shape.collider) AddCollider(*object, shape.kind);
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
