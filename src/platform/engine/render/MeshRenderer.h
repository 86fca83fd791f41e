#pragma once

#include <memory>
#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"

namespace engine {

// Draws a mesh (a simple shape or any triangle mesh) with a material at its object's pose.
// Shown while enabled and active, like any component; hiding the muzzle flash is disabling its
// renderer.
class MeshRenderer : public Component {
public:
    // Uses the world's shared mesh of that shape.
    void SetShape(PrimitiveShape shape);
    void SetMesh(std::shared_ptr<Mesh> mesh);
    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    // The shape set with SetShape; empty for a mesh of its own.
    std::optional<PrimitiveShape> shape() const { return shape_; }

    // The material as shared with other renderers.
    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own material: the shared one is copied the first time it is asked for,
    // so a change here shows on this renderer only. A renderer without one gets a white lit
    // material.
    Material& material();

    // The mesh's bounds turned into world space, as an axis-aligned box.
    Bounds worldBounds() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Mesh> mesh_;
    std::shared_ptr<Material> material_;
    std::optional<PrimitiveShape> shape_;
    bool ownMaterial_ = false;
};

}  // namespace engine
