/*
 * Paints a prize wheel as child widgets of the wheel's own object, so that they turn with it. One
 * pass lays down the slices, and a second adds the dividers, pegs, icons and amounts, which lie
 * over the slices because they are created later. Both passes work out a segment's angle in the
 * same way, clockwise from the top, and take their sizes from the wheel's radius, so the parts of
 * a segment line up.
 */
#include "scenes/PrizeWheelArt.h"

#include <array>
#include <cmath>
#include <string>
#include <tuple>

#include "menu/SpinWheel.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/Ui.h"

namespace scenes {

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec4;

// Saturated enough for white figures on every slice, and no two neighbours alike.
constexpr std::array<Vec4, 8> kSliceColours{{
    {0.86f, 0.2f, 0.2f, 1.0f},
    {0.16f, 0.42f, 0.85f, 1.0f},
    {0.95f, 0.6f, 0.1f, 1.0f},
    {0.14f, 0.6f, 0.34f, 1.0f},
    {0.6f, 0.26f, 0.78f, 1.0f},
    {0.08f, 0.6f, 0.66f, 1.0f},
    {0.86f, 0.28f, 0.56f, 1.0f},
    {0.9f, 0.74f, 0.16f, 1.0f},
}};

// None and any value without a case end at the star. With no default in the switch, a compiler
// that checks enum cases can point out a kind added later.
engine::Icon IconOf(menu::SpinWheel::PrizeKind kind) {
    switch (kind) {
        case menu::SpinWheel::PrizeKind::Energy:
            return engine::Icon::Energy;
        case menu::SpinWheel::PrizeKind::Gold:
            return engine::Icon::Gold;
        case menu::SpinWheel::PrizeKind::Cash:
            return engine::Icon::Cash;
        case menu::SpinWheel::PrizeKind::Grenade:
            return engine::Icon::Grenade;
        case menu::SpinWheel::PrizeKind::None:
            break;
    }
    return engine::Icon::Star;
}

// A widget at a point of the wheel given as a clockwise angle from the top and a distance
// from the middle, turned so that its top faces the rim.
GameObject* OnWheel(engine::World& world, GameObject& wheel, const std::string& name,
                    float clockwise, float radius, Vec2 size, Vec2 pivot = Vec2{0.5f}) {
    GameObject* object = world.CreateObject(name, &wheel.transform());
    // Here y grows downwards, hence the minus on the cosine: 0 degrees gives (0, -radius), the
    // top, and 90 gives (radius, 0), the right. The rotation is negated because positive angles
    // turn the other way.
    const float a = clockwise * engine::math::kDeg2Rad;
    object->AddComponent<engine::RectTransform>()->Place(
        Vec2{0.5f}, Vec2{std::sin(a) * radius, -std::cos(a) * radius}, size, pivot);
    object->transform().SetLocalEulerAngles({0.0f, 0.0f, -clockwise});
    return object;
}

engine::Image* Picture(GameObject* object, Vec4 colour, engine::Icon icon) {
    auto* image = object->AddComponent<engine::Image>();
    image->color = colour;
    image->icon = icon;
    // The pictures let pointers through, so they take no press meant for something else.
    image->raycastTarget = false;
    return image;
}

}  // namespace

// Nothing drawn earlier is removed, so a second call on the same wheel would lay a second set of
// parts over the first.
void PrizeWheelArt::Draw(engine::World& world, GameObject& wheel, const std::vector<int>& prizes) {
    if (prizes.empty()) return;
    const auto* rect = wheel.GetComponent<engine::RectTransform>();
    // Half the shorter side keeps the wheel inside a rect that is not square: 300 by 280 gives
    // 140.
    const float radius =
        rect != nullptr ? std::min(rect->sizeDelta.x, rect->sizeDelta.y) * 0.5f : 250.0f;
    const float step = menu::SpinWheel::AnglePerItem(prizes.size());
    const float share = 1.0f / static_cast<float>(prizes.size());
    const float width = 360.0f * share;
    for (std::size_t i = 0; i < prizes.size(); ++i) {
        const float centre = step * static_cast<float>(i);
        // From the ninth segment on, the colours start again from the first.
        const Vec4 colour = kSliceColours[i % kSliceColours.size()];
        // A radial fill draws from the top clockwise; turned back by its centre, the slice
        // sits on its segment's angle.
        for (const auto& [part, scale, lift] :
             {std::tuple{"slice", 1.0f, 0.0f}, std::tuple{"sliceInner", 0.62f, 0.12f}}) {
            GameObject* slice =
                world.CreateObject(std::string(part) + std::to_string(i), &wheel.transform());
            slice->AddComponent<engine::RectTransform>()->Place(Vec2{0.5f}, Vec2{0.0f},
                                                                Vec2{radius * 2.0f * scale});
            engine::Image* image =
                Picture(slice, Vec4{colour.r + lift, colour.g + lift, colour.b + lift, 1.0f},
                        engine::Icon::Disc);
            image->fillMethod = engine::FillMethod::Radial360;
            image->SetFillAmount(share);
            // With eight prizes a slice is 45 degrees wide. Slice 0 has its centre at 0 and is
            // turned back by 22.5, so its fill runs from 22.5 degrees before the top to 22.5 after
            // it.
            slice->transform().SetLocalEulerAngles({0.0f, 0.0f, width * 0.5f - centre});
        }
    }
    for (std::size_t i = 0; i < prizes.size(); ++i) {
        const float centre = step * static_cast<float>(i);
        const float edge = centre + width * 0.5f;
        // Pivoted at its bottom end on the middle of the wheel, so its length of one radius
        // reaches out to the rim.
        Picture(OnWheel(world, wheel, "divider" + std::to_string(i), edge, 0.0f, Vec2{4.0f, radius},
                        Vec2{0.5f, 1.0f}),
                Vec4{1.0f, 0.95f, 0.85f, 0.8f}, engine::Icon::None);
        // A 16-wide peg centred 11 inside the rim ends 3 short of it.
        Picture(OnWheel(world, wheel, "peg" + std::to_string(i), edge, radius - 11.0f, Vec2{16.0f}),
                Vec4{1.0f, 0.93f, 0.7f, 1.0f}, engine::Icon::Disc);

        const menu::SpinWheel::Prize prize = menu::SpinWheel::PrizeOf(prizes[i]);
        const float iconSize = radius * 0.3f;
        // The icon covers 0.55 to 0.85 of the radius and the amount below it 0.34 to 0.5, so the
        // two do not touch.
        Picture(OnWheel(world, wheel, "prizeIcon" + std::to_string(i), centre, radius * 0.7f,
                        Vec2{iconSize}),
                prize.kind == menu::SpinWheel::PrizeKind::None ? Vec4{1.0f, 1.0f, 1.0f, 0.4f}
                                                               : Vec4{1.0f},
                IconOf(prize.kind));
        GameObject* amount = OnWheel(world, wheel, "prizeAmount" + std::to_string(i), centre,
                                     radius * 0.42f, Vec2{radius * 0.5f, radius * 0.16f});
        auto* label = amount->AddComponent<engine::Label>();
        // A grenade prize of 3 reads "x3" and a gold prize of 50 reads "+50"; a segment without a
        // prize ignores the amount.
        label->text = prize.kind == menu::SpinWheel::PrizeKind::None
                          ? "TRY AGAIN"
                          : (prize.kind == menu::SpinWheel::PrizeKind::Grenade ? "x" : "+") +
                                std::to_string(prize.amount);
        label->fontSize = radius * 0.12f;
        label->wrap = false;
    }
}

}  // namespace scenes
