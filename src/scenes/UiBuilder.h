#pragma once

#include <string>
#include <string_view>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/ui/Icon.h"
#include "platform/engine/ui/Label.h"

namespace engine {
class Image;
class Slider;
class World;
}  // namespace engine

namespace scenes {

// The look shared by every screen the scenes build: colours and type sizes.
namespace look {
inline constexpr engine::Vec4 kPanel{0.06f, 0.08f, 0.1f, 0.88f};
inline constexpr engine::Vec4 kShade{0.0f, 0.0f, 0.0f, 0.55f};
inline constexpr engine::Vec4 kButton{0.16f, 0.2f, 0.24f, 0.92f};
inline constexpr engine::Vec4 kAccent{0.93f, 0.6f, 0.12f, 1.0f};
inline constexpr engine::Vec4 kDanger{0.78f, 0.16f, 0.12f, 1.0f};
inline constexpr engine::Vec4 kGood{0.22f, 0.62f, 0.3f, 1.0f};
inline constexpr engine::Vec4 kText{0.95f, 0.95f, 0.92f, 1.0f};
inline constexpr engine::Vec4 kDim{0.65f, 0.68f, 0.7f, 1.0f};
inline constexpr engine::Vec4 kControl{0.1f, 0.12f, 0.14f, 0.5f};
inline constexpr float kTitle = 44.0f;
inline constexpr float kBody = 26.0f;
inline constexpr float kSmall = 20.0f;
// Rounded corners, in canvas units: small enough that a tap three units in from a button's
// corner still lands inside its arc, large enough to read as rounded on a phone.
inline constexpr float kButtonCorner = 10.0f;
inline constexpr float kPanelCorner = 20.0f;
}  // namespace look

// Places widgets on a canvas of 1280x720 canvas units (y down, anchors as fractions of the
// parent) in the house look: panels, labels, buttons bound to a named handler, icons, bars and
// sliders. Every call returns the new object so the scene can keep it as a reference.
class UiBuilder {
public:
    explicit UiBuilder(engine::World& world) : world_(world) {}

    // A canvas (with its rect) drawn at the given order.
    engine::GameObject* Canvas(std::string name, int sortOrder);
    // An empty widget at an anchor of its parent.
    engine::GameObject* Widget(std::string name, engine::GameObject* parent, engine::Vec2 anchor,
                               engine::Vec2 position, engine::Vec2 size,
                               engine::Vec2 pivot = engine::Vec2{0.5f});
    // An empty widget that fills its parent.
    engine::GameObject* Fill(std::string name, engine::GameObject* parent);
    engine::Image* AddImage(engine::GameObject* object, engine::Vec4 colour,
                            engine::Icon icon = engine::Icon::None);
    engine::Label* AddLabel(
        engine::GameObject* object, std::string text, float fontSize,
        engine::Vec4 colour = look::kText,
        engine::HorizontalAlignment align = engine::HorizontalAlignment::Center);
    // A label of its own.
    engine::Label* Text(std::string name, engine::GameObject* parent, engine::Vec2 anchor,
                        engine::Vec2 position, engine::Vec2 size, std::string text, float fontSize,
                        engine::Vec4 colour = look::kText,
                        engine::HorizontalAlignment align = engine::HorizontalAlignment::Center);
    // A centred panel with a title along its top.
    engine::GameObject* Panel(std::string name, engine::GameObject* parent, engine::Vec2 size,
                              std::string_view title);
    // A button with a caption that calls handler on target when pressed.
    engine::GameObject* Button(std::string name, engine::GameObject* parent, engine::Vec2 anchor,
                               engine::Vec2 position, engine::Vec2 size, std::string caption,
                               engine::GameObject* target, std::string_view handler,
                               engine::Vec4 colour = look::kButton);
    // An icon of the given size.
    engine::Image* IconImage(std::string name, engine::GameObject* parent, engine::Vec2 anchor,
                             engine::Vec2 position, float size, engine::Icon icon,
                             engine::Vec4 colour = look::kText);
    // A bar: a dark track with a horizontally filled child named fillName.
    engine::Image* Bar(std::string name, std::string fillName, engine::GameObject* parent,
                       engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                       engine::Vec4 fillColour);
    // A slider over minimum..maximum whose changes call handler on target.
    engine::Slider* Slider(std::string name, engine::GameObject* parent, engine::Vec2 anchor,
                           engine::Vec2 position, engine::Vec2 size, float minimum, float maximum,
                           engine::GameObject* target, std::string_view handler);

private:
    engine::World& world_;
};

}  // namespace scenes
