#pragma once

#include <map>
#include <memory>
#include <tuple>

#include "data/MapSet.h"
#include "platform/engine/GameObject.h"

namespace engine {
struct CollisionMesh;
class Material;
class World;
}  // namespace engine

namespace scenes {

// Turns the solids of a map into objects: each shape an object with its layer and tag, a
// renderer of its kind and colour when visible, and a collider of its kind when solid. Shapes
// of one colour share one material.
class ShapeBuilder {
public:
    explicit ShapeBuilder(engine::World& world) : world_(world) {}

    engine::GameObject* Build(const data::Shape& shape, engine::Transform* parent);
    // An object named after the group holding all its shapes, inactive until the mission
    // switches it on.
    engine::GameObject* BuildGroup(const data::ShapeGroup& group, engine::Transform* parent);

private:
    const std::shared_ptr<engine::Material>& MaterialFor(const engine::Vec4& colour);
    const std::shared_ptr<const engine::CollisionMesh>& CylinderMesh();
    void AddCollider(engine::GameObject& object, data::ShapeKind kind);

    engine::World& world_;
    std::map<std::tuple<float, float, float, float>, std::shared_ptr<engine::Material>> materials_;
    std::shared_ptr<const engine::CollisionMesh> cylinder_;
};

}  // namespace scenes
