/*
 * Holds what one object draws with and keeps the renderer listed in its world's RenderSystem from
 * OnEnable to OnDisable. The frame builder there reads worldBounds to cull, then asks MeshIndexAt
 * and MeshAt for the mesh that suits the distance. Both rely on the far meshes standing in falling
 * order of threshold, which AddFarMesh keeps up.
 */
#include "platform/engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/World.h"
#include "platform/engine/render/RenderSystem.h"

namespace engine {

void MeshRenderer::SetShape(PrimitiveShape shape) {
    mesh_ = RenderSystem::Of(world()).Primitive(shape);
    shape_ = shape;
}

void MeshRenderer::SetMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    shape_.reset();
}

void MeshRenderer::AddFarMesh(std::shared_ptr<Mesh> mesh, float belowPixelsPerMetre) {
    if (mesh == nullptr || !(belowPixelsPerMetre > 0.0f) || !std::isfinite(belowPixelsPerMetre))
        return;
    std::erase_if(farMeshes_,
                  [&](const FarMesh& f) { return f.belowPixelsPerMetre == belowPixelsPerMetre; });
    // Inserting before the first lower threshold keeps the order: 20 added to {40, 10} lands
    // between them.
    auto at = std::find_if(farMeshes_.begin(), farMeshes_.end(), [&](const FarMesh& f) {
        return f.belowPixelsPerMetre < belowPixelsPerMetre;
    });
    farMeshes_.insert(at, FarMesh{std::move(mesh), belowPixelsPerMetre});
}

int MeshRenderer::MeshIndexAt(float pixelsPerMetre) const {
    int index = 0;
    // The last match is the smallest threshold above the value: with {40, 10}, 25 gives 1, 5 gives
    // 2, and 40 itself gives 0.
    for (std::size_t i = 0; i < farMeshes_.size(); ++i)
        if (pixelsPerMetre < farMeshes_[i].belowPixelsPerMetre) index = static_cast<int>(i) + 1;
    return index;
}

const std::shared_ptr<Mesh>& MeshRenderer::MeshAt(int index) const {
    if (index <= 0 || index > static_cast<int>(farMeshes_.size())) return mesh_;
    return farMeshes_[static_cast<std::size_t>(index - 1)].mesh;
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    ownMaterial_ = false;
}

Material& MeshRenderer::material() {
    if (!material_) {
        material_ = std::make_shared<Material>(gameObject().name());
    } else if (!ownMaterial_) {
        // Copied once: ownMaterial_ stops later calls from cloning again, until SetSharedMaterial
        // clears it.
        material_ = material_->Clone();
        material_->name += " (Instance)";
    }
    ownMaterial_ = true;
    return *material_;
}

Bounds MeshRenderer::worldBounds() const {
    if (!mesh_) return {transform().position(), Vec3{0.0f}};
    const Bounds& local = mesh_->bounds();
    const Mat4& m = transform().localToWorldMatrix();
    Bounds out;
    out.center = Vec3(m * Vec4(local.center, 1.0f));
    // Each world axis gathers the absolute parts of the box's turned and scaled axes.
    for (int axis = 0; axis < 3; ++axis)
        out.extents[axis] = std::fabs(m[0][axis]) * local.extents.x +
                            std::fabs(m[1][axis]) * local.extents.y +
                            std::fabs(m[2][axis]) * local.extents.z;
    return out;
}

void MeshRenderer::OnEnable() {
    RenderSystem::Of(world()).Add(this);
}

void MeshRenderer::OnDisable() {
    // Uses FindSystem, not Of, so that disabling never creates a RenderSystem just to leave it.
    if (auto* render = world().FindSystem<RenderSystem>()) render->Remove(this);
}

}  // namespace engine
