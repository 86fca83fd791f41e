#include "platform/shooter/MuzzleFlash.h"

#include "platform/engine/World.h"
#include "platform/engine/render/MeshBuilder.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/shooter/Effects.h"

namespace shooter {

std::shared_ptr<engine::Mesh> MuzzleFlash::StarMesh() {
    engine::MeshBuilder b("muzzle flash");
    // Five blades pointed at their tips, set unevenly so that no two flashes (turned at
    // random by the gun) look alike.
    const float turns[] = {0.0f, 68.0f, 149.0f, 212.0f, 287.0f};
    const float reach[] = {0.5f, 0.42f, 0.5f, 0.38f, 0.46f};
    for (int i = 0; i < 5; ++i) {
        b.SetPlacement(engine::MeshBuilder::Place(engine::Vec3{0.0f}, {0.0f, 0.0f, turns[i]}));
        b.Box(engine::Vec3{0.0f, reach[i] * 0.5f, 0.0f}, engine::Vec3{0.14f, reach[i], 0.03f},
              engine::Vec2{0.05f, 1.0f});
    }
    // The flame along the barrel's line, and the white-hot core.
    b.SetPlacement(engine::MeshBuilder::Place(engine::Vec3{0.0f}, {90.0f, 0.0f, 0.0f}));
    b.Frustum(engine::Vec3{0.0f}, 1.1f, 0.2f, 0.0f, 8);
    b.SetPlacement(engine::Mat4{1.0f});
    b.Ellipsoid(engine::Vec3{0.0f, 0.0f, 0.1f}, engine::Vec3{0.17f, 0.17f, 0.25f}, 8);
    return b.Build();
}

engine::MeshRenderer* MuzzleFlash::Dress(engine::GameObject& flash, const engine::Vec4& tint,
                                         float size) {
    flash.transform().SetLocalScale(engine::Vec3{size});
    auto* r = flash.AddComponent<engine::MeshRenderer>();
    r->SetMesh(StarMesh());
    auto material = std::make_shared<engine::Material>("MuzzleFlash", engine::Shading::Additive);
    material->SetColor("_TintColor", tint);
    r->SetSharedMaterial(material);
    r->SetEnabled(false);
    flash.AddComponent<MuzzleFlash>()->renderer_ = r;
    return r;
}

void MuzzleFlash::LateUpdate() {
    engine::MeshRenderer* r = renderer_.Get();
    if (r == nullptr) return;
    const bool shown = r->enabled();
    const float alpha = r->sharedMaterial() ? r->sharedMaterial()->GetColor("_TintColor").a : 0.0f;
    // A flash that came up this frame, or (for a gun firing faster than its flash fades) one
    // lit again before the last went out.
    const bool fresh = shown && (!wasShown_ || alpha > lastAlpha_ + 0.05f);
    wasShown_ = shown;
    lastAlpha_ = alpha;
    if (!fresh) return;
    ++flashes_;
    if (Effects* fx = Effects::Of(world()))
        fx->MuzzleSmoke(transform().position(), transform().forward(), smokeSize);
}

void MuzzleFlash::OnDisable() {
    wasShown_ = false;
    lastAlpha_ = 0.0f;
}

}  // namespace shooter
