#include "menu/WeaponShowcase.h"

#include <algorithm>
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

float WeaponShowcase::FitLength(float window, float offset, float distance, float swingDegrees,
                                float fill) {
    const float h = fill * window * 0.5f;
    if (!(h > 0.0f) || !(distance > 0.0f) || !std::isfinite(offset)) return 0.0f;
    const float swingRad =
        std::clamp(std::fabs(swingDegrees), 0.0f, 80.0f) * engine::math::kDeg2Rad;
    // The model turns about the line from the eye to the window, so side on it lies across
    // that line (u) and swung by t its ends go along u cos t + w sin t, w pointing away along
    // the line. An end at (X, Z) in (right, ahead) shows X * d / Z aside on the window's plane
    // and must stay within h of the window's centre.
    const float reach = std::hypot(offset, distance);
    const engine::Vec2 u{distance / reach, -offset / reach}, w{offset / reach, distance / reach};
    constexpr int kSteps = 48;
    std::array<engine::Vec2, 2 * kSteps + 1> ways{};  // u cos t + w sin t over the swing
    for (int i = -kSteps; i <= kSteps; ++i) {
        const float t = swingRad * static_cast<float>(i) / kSteps;
        ways[static_cast<std::size_t>(i + kSteps)] = u * std::cos(t) + w * std::sin(t);
    }
    auto fits = [&](float a) {
        for (const engine::Vec2& way : ways) {
            for (const float side : {-1.0f, 1.0f}) {
                const float depth = distance + side * a * way.y;
                if (depth <= 0.0f) return false;
                const float x = (offset + side * a * way.x) * distance / depth;
                if (std::fabs(x - offset) > h) return false;
            }
        }
        return true;
    };
    float low = 0.0f, high = h;  // side on, the half-length is h at most
    for (int i = 0; i < 24; ++i) {
        const float mid = 0.5f * (low + high);
        (fits(mid) ? low : high) = mid;
    }
    return 2.0f * low;
}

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
    // Turned to face the eye, so a window far from the middle shows its weapon from the side
    // too, not end on at one end of the swing.
    const engine::Vec3 sight = at - eye.position();
    const engine::Quat facing = glm::length(sight) > 1e-4f
                                    ? engine::math::LookRotation(glm::normalize(sight), eye.up())
                                    : eye.rotation();
    stand.SetRotation(facing * engine::math::Euler(8.0f, 90.0f + angle, 0.0f));
    stand.SetLocalScale(engine::Vec3{FitLength(width, x, kDistance, swing, kFill)});
}

}  // namespace menu
