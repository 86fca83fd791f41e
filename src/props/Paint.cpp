/*
 * Paints white onto the texture under the pointer while it is held down. Each frame casts one ray
 * from the camera through the pointer, and a hit on a mesh collider with a textured material
 * changes a single pixel.
 */
#include "props/Paint.h"

#include "platform/engine/World.h"
#include "platform/engine/physics/MeshCollider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/ui/UiSystem.h"
#include "platform/touch/Controls.h"

namespace props {

void Paint::Update() {
    const touch::Controls* controls = touch::Controls::Of(world());
    if (controls == nullptr || !controls->primaryPointerHeld()) return;
    // Looked up again whenever the reference is empty, so a camera that appears later is picked
    // up.
    if (!cam) cam = engine::Camera::main(world());
    engine::Camera* camera = cam.Get();
    if (camera == nullptr) return;
    const engine::UiSystem* ui = world().FindSystem<engine::UiSystem>();
    const engine::Vec2 screen = ui != nullptr ? ui->screenSize() : engine::Vec2{1280.0f, 720.0f};
    // The pointer counts rows from the top of the window, the camera from the bottom.
    const engine::Vec2 pointer = controls->pointerPosition();
    // Flips the row: on a screen 720 high, a pointer at y 100 becomes 620.
    const engine::Camera::Ray ray =
        camera->ScreenPointToRay(engine::Vec2{pointer.x, screen.y - pointer.y}, screen);
    const engine::RaycastHit hit =
        engine::PhysicsWorld::Of(world()).Raycast(ray.origin, ray.direction, kReach);
    if (!hit || dynamic_cast<engine::MeshCollider*>(hit.collider) == nullptr) return;
    auto* renderer = hit.collider->GetComponent<engine::MeshRenderer>();
    // Both the material and its texture are checked here because the lines below use `tex` without
    // testing it.
    if (renderer == nullptr || !renderer->sharedMaterial() ||
        !renderer->sharedMaterial()->mainTexture)
        return;
    tex = renderer->material().mainTexture;
    // Scales the 0..1 texture coordinate to a pixel and drops the fraction: 0.3 across a width of
    // 256 is 76.8, so column 76.
    const int px = static_cast<int>(hit.textureCoord.x * static_cast<float>(tex->width()));
    const int py = static_cast<int>(hit.textureCoord.y * static_cast<float>(tex->height()));
    tex->SetPixel(px, py, engine::Vec4{1.0f});
    tex->Apply();
}

}  // namespace props
