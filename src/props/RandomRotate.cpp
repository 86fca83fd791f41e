/*
 * Rolls the tumble speeds and books the object's removal in Start, then turns the model every
 * frame in Update, where the `on` flag lets the shoves through once.
 */
#include "props/RandomRotate.h"

#include "platform/engine/World.h"
#include "platform/engine/physics/Rigidbody.h"

namespace props {

void RandomRotate::Start() {
    engine::Random& random = world().random();
    x = random.Range(1, 180);
    y = random.Range(1, 180);
    z = random.Range(1, 180);
    engine::Transform* model = transform().Find("default");
    // Only a direct child counts; otherwise the reference stays empty and Update skips the tumble.
    child = model != nullptr && model->parent() == &transform() ? &model->gameObject() : nullptr;
    world().Destroy(&gameObject(), kLifetime);
}

void RandomRotate::Update() {
    if (engine::GameObject* model = child.Get()) {
        const engine::Vec3 tumble{static_cast<float>(x), static_cast<float>(y),
                                  static_cast<float>(z)};
        model->transform().Rotate(tumble * world().time().deltaTime(), engine::Space::Self);
    }
    if (on) return;
    // Set before the body is looked up, so an object without one is not searched again every
    // frame.
    on = true;
    auto* body = GetComponent<engine::Rigidbody>();
    if (body == nullptr) return;
    engine::Random& random = world().random();
    const engine::Transform& t = transform();
    const auto push = [&](const engine::Vec3& direction, int from, int below) {
        body->AddForce(direction * static_cast<float>(random.Range(from, below)),
                       engine::ForceMode::Force);
    };
    push(-t.forward(), 20000, 30000);
    push(t.up(), 30000, 40000);
    push(t.right(), 20000, 30000);
    // Opposes the shove before it: 25000 right and 22000 left leave 3000 to the right.
    push(-t.right(), 20000, 30000);
}

}  // namespace props
