#pragma once

#include <map>
#include <memory>
#include <tuple>

#include "data/MapSet.h"
#include "platform/engine/GameObject.h"

namespace engine {
struct CollisionMesh;
class Material;
class Mesh;
class World;
}  // namespace engine

namespace scenes {

// Turns the solids of a map into objects: each shape an object with its layer and tag, a
// renderer of its kind and look (colour, painted pattern, gloss, glow) when visible, and a
// collider of its kind when solid; a lamp gets a head (a hood over glowing glass) and a light
// that shines under a dark sky. Shapes of one look share one material.
class ShapeBuilder {
public:
    explicit ShapeBuilder(engine::World& world) : world_(world) {}

    engine::GameObject* Build(const data::Shape& shape, engine::Transform* parent);
    // An object named after the group holding all its shapes, inactive until the mission
    // switches it on.
    engine::GameObject* BuildGroup(const data::ShapeGroup& group, engine::Transform* parent);

private:
    const std::shared_ptr<engine::Material>& MaterialFor(const data::Shape& shape);
    void AddLamp(const data::Shape& shape, engine::Transform* parent);
    const std::shared_ptr<const engine::CollisionMesh>& CylinderMesh();
    void AddCollider(engine::GameObject& object, data::ShapeKind kind);

    engine::World& world_;
    using Look = std::tuple<float, float, float, float, int, float, float, float, float, float>;
    std::map<Look, std::shared_ptr<engine::Material>> materials_;
    std::shared_ptr<engine::Material> lampHood_;
    std::map<std::tuple<float, float, float>, std::shared_ptr<engine::Material>> lampGlass_;
    std::shared_ptr<engine::Mesh> hoodMesh_, glassMesh_;
    std::shared_ptr<const engine::CollisionMesh> cylinder_;
};

}  // namespace scenes
