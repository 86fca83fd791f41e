#include "menu/WeaponShowcase.h"

#include <cmath>
#include <string>

#include "platform/engine/World.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/Label.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UiSystem.h"
#include "progress/Keys.h"
#include "progress/ProgressStore.h"

namespace menu {

namespace {

std::string UpperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

}  // namespace

void WeaponShowcase::LateUpdate() {
    const float t = static_cast<float>(world().time().unscaledTime());
    const float angle = swing * std::sin(t * swingSpeed);
    progress::ProgressStore store(world());
    for (const Stand& s : stands) {
        if (!s.stand) continue;
        const bool shown = s.window && s.window->gameObject().activeInHierarchy();
        if (s.stand->activeSelf() != shown) s.stand->SetActive(shown);
        if (!shown) continue;
        Place(s, angle);
        if (s.name) {
            const int weapon = store.GetInt(s.primary ? progress::key::kPrimaryWeapon
                                                      : progress::key::kSecondaryWeapon);
            s.name->SetText(weapon >= 1 && weapon <= 10
                                ? UpperCase(kMenuNames[static_cast<std::size_t>(weapon - 1)])
                                : std::string());
        }
    }
}

void WeaponShowcase::Place(const Stand& s, float angle) {
    auto* ui = world().FindSystem<engine::UiSystem>();
    if (!view || ui == nullptr) return;
    const engine::Vec2 screen = ui->screenSize();
    const engine::Rect rect = s.window->screenRect();
    engine::Transform& eye = view->transform();
    const float halfHeight =
        kDistance * std::tan(view->fieldOfView * engine::math::kDeg2Rad * 0.5f);
    const float aspect = screen.x / screen.y;
    const engine::Vec2 centre = rect.center();
    const float x = (centre.x / screen.x * 2.0f - 1.0f) * halfHeight * aspect;
    const float y = (1.0f - centre.y / screen.y * 2.0f) * halfHeight;
    const engine::Vec3 at =
        eye.position() + eye.forward() * kDistance + eye.right() * x + eye.up() * y;
    const float width = rect.size.x / screen.x * 2.0f * halfHeight * aspect;
    engine::Transform& stand = s.stand->transform();
    stand.SetPosition(at);
    stand.SetRotation(eye.rotation() * engine::math::Euler(8.0f, 90.0f + angle, 0.0f));
    stand.SetLocalScale(engine::Vec3{width * kFill});
}

}  // namespace menu
