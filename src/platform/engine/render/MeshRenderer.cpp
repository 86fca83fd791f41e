#include "platform/engine/render/MeshRenderer.h"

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

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    ownMaterial_ = false;
}

Material& MeshRenderer::material() {
    if (!material_) {
        material_ = std::make_shared<Material>(gameObject().name());
    } else if (!ownMaterial_) {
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
    if (auto* render = world().FindSystem<RenderSystem>()) render->Remove(this);
}

}  // namespace engine
