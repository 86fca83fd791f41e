#pragma once

#include <memory>
#include <optional>
#include <vector>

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

    // Coarser stand-ins for the mesh: a camera for which one metre at the renderer's distance
    // spans fewer than pixelsPerMetre pixels of its view's height draws the stand-in of the
    // smallest such threshold instead. A soldier a hundred metres off is twenty pixels tall,
    // and the sides of his rounded limbs are then vertex work that no pixel shows; a scope's
    // narrow view spans more pixels per metre, so it keeps the full mesh at the same distance.
    // A stand-in should fill the same bounds and draw with the same material. A null mesh or a
    // threshold that is not above 0 is ignored; one of a threshold already held replaces it.
    struct FarMesh {
        std::shared_ptr<Mesh> mesh;
        float belowPixelsPerMetre = 0.0f;
    };
    void AddFarMesh(std::shared_ptr<Mesh> mesh, float belowPixelsPerMetre);
    // By falling threshold: each one coarser than the one before.
    const std::vector<FarMesh>& farMeshes() const { return farMeshes_; }
    // The mesh drawn at that many pixels per metre: 0 the renderer's own, n its n-th stand-in.
    int MeshIndexAt(float pixelsPerMetre) const;
    const std::shared_ptr<Mesh>& MeshAt(int index) const;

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
    std::vector<FarMesh> farMeshes_;
    std::shared_ptr<Material> material_;
    std::optional<PrimitiveShape> shape_;
    bool ownMaterial_ = false;
};

}  // namespace engine
