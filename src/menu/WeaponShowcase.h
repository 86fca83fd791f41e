#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace engine {
class Camera;
class Label;
class RectTransform;
}  // namespace engine

namespace menu {

// Shows the equipped weapons' models in the menu's weapon windows, turning slowly: each stand
// (holding one model per weapon number, the screen's own code choosing which shows) is placed
// in front of the camera exactly behind its window's rect, sized to it, whatever the screen's
// shape, and is there only while the window is on screen. The window's name label reads the
// equipped weapon's menu name.
class WeaponShowcase : public engine::Component {
public:
    // The names the menu gives weapons 1..10.
    static constexpr std::array<std::string_view, 10> kMenuNames{
        "mp5", "ak47", "m4", "c46", "mk16", "AS50", "32A", "ksr-29", "dragunov", "msr-Vantora"};
    // How far in front of the camera the stands are, and how much of a window's width the
    // weapon fills.
    static constexpr float kDistance = 4.0f;
    static constexpr float kFill = 0.8f;

    struct Stand {
        engine::Ref<engine::RectTransform> window;
        engine::Ref<engine::GameObject> stand;
        engine::Ref<engine::Label> name;
        bool primary = true;  // the slot it shows: PrimaryWeapon or SecondaryWeapon
    };

    engine::Ref<engine::Camera> view;
    std::vector<Stand> stands;
    // Degrees either side of the side view, and how fast it swings.
    float swing = 40.0f;
    float swingSpeed = 0.7f;

    // The longest model that never spills past `fill` of its window's width as it swings up to
    // `swingDegrees` either way about the line from the eye to the window. `window` is the
    // window's width and `offset` its centre's distance right of the view's axis, both at
    // `distance` from the eye: the end swung towards the eye looks longer and moves outwards,
    // more so the farther the window sits from the middle.
    static float FitLength(float window, float offset, float distance, float swingDegrees,
                           float fill);

    void LateUpdate() override;

private:
    void Place(const Stand& s, float angle);
};

}  // namespace menu
