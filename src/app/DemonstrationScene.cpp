/*
 * Builds a small test scene of coloured shapes, turns it into draw, light and UI items, and lets a
 * pointer press its single button. Build attaches a DemoLook to each shape, and Collect reads
 * those looks back every time it fills a frame. The DemoPanel component is the state drawing and
 * input share: Pointer sets its held flag and triggers its counter, and Collect picks the button's
 * colour and the label from them. Both sides map the 1280x720 canvas through Fit, so a press lands
 * on the drawn button only while SetWindowSize and Collect are given the same size.
 */
#include "app/DemonstrationScene.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace app {

namespace {

using desktop::Shape;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

// A shape of the demonstration and how it looks.
class DemoLook : public engine::Component {
public:
    Shape shape = Shape::Box;
    Vec4 color{1.0f};
    desktop::BlendMode blend = desktop::BlendMode::Opaque;
};

class Turntable : public engine::Component {
public:
    float degreesPerSecond = 30.0f;
    void Update() override {
        // Scaling by the frame's delta time keeps the speed independent of the frame rate: 25
        // degrees a second at 0.02 s turns 0.5 degrees. World space keeps the axis vertical even
        // for a tilted object.
        transform().Rotate(engine::math::kUp, degreesPerSecond * world().time().deltaTime(),
                           engine::Space::World);
    }
};

// The panel: a title, a counter label and one button whose handler counts presses.
class DemoPanel : public engine::Component {
public:
    int presses = 0;
    bool held = false;
    void Awake() override {
        // The name registered here must stay the one Pointer sends and FindButton accepts, or
        // presses stop being counted.
        Expose(std::string(DemonstrationScene::kButtonHandler), [this] { ++presses; });
    }
};

// Reference-canvas layout of the button (1280x720, y down).
constexpr Vec2 kButtonPosition{490.0f, 560.0f};
constexpr Vec2 kButtonSize{300.0f, 84.0f};

// Maps canvas to window as offset + point * scale; Pointer applies the inverse.
struct CanvasFit {
    float scale;
    Vec2 offset;
};

// Takes the smaller of the two ratios so the whole canvas fits undistorted, then centres it by
// halving the leftover. A 1920x1200 window gives min(1.5, 1.667) = 1.5 and an offset of (0, 60).
CanvasFit Fit(int width, int height) {
    float scale =
        std::min(static_cast<float>(width) / 1280.0f, static_cast<float>(height) / 720.0f);
    return {scale, Vec2{(static_cast<float>(width) - 1280.0f * scale) * 0.5f,
                        (static_cast<float>(height) - 720.0f * scale) * 0.5f}};
}

void AddShape(engine::World& w, const char* name, Shape shape, Vec3 position, Vec3 scale,
              Vec4 color, float spin = 0.0f,
              desktop::BlendMode blend = desktop::BlendMode::Opaque) {
    engine::GameObject* go = w.CreateObject(name);
    go->transform().SetPosition(position);
    go->transform().SetLocalScale(scale);
    auto* look = go->AddComponent<DemoLook>();
    look->shape = shape;
    look->color = color;
    look->blend = blend;
    if (spin != 0.0f) go->AddComponent<Turntable>()->degreesPerSecond = spin;
}

void Build(engine::World& w) {
    AddShape(w, "floor", Shape::Plane, {0, 0, 10}, {12, 1, 12}, {0.45f, 0.52f, 0.40f, 1});
    AddShape(w, "crate", Shape::Box, {-2.6f, 0.75f, 8}, {1.5f, 1.5f, 1.5f}, {0.85f, 0.25f, 0.2f, 1},
             25.0f);
    AddShape(w, "ball", Shape::Sphere, {0, 1.0f, 9}, {2, 2, 2}, {0.2f, 0.45f, 0.9f, 1});
    AddShape(w, "pillar", Shape::Capsule, {2.6f, 1.0f, 8}, {1, 1, 1}, {0.95f, 0.8f, 0.25f, 1});
    AddShape(w, "drum", Shape::Cylinder, {4.8f, 0.6f, 11}, {1.0f, 0.6f, 1.0f},
             {0.6f, 0.6f, 0.65f, 1});
    // The posts stand 2 units apart in a row centred on x = 0, from -11 to 11.
    for (int i = 0; i < 12; ++i)
        AddShape(w, "post", Shape::Box, {-11.0f + 2.0f * static_cast<float>(i), 0.5f, 22},
                 {0.4f, 1.0f, 0.4f}, {0.55f, 0.4f, 0.3f, 1});
    AddShape(w, "glass", Shape::Quad, {-0.8f, 1.2f, 6}, {1.2f, 1.6f, 1}, {0.6f, 0.9f, 1.0f, 0.35f},
             0.0f, desktop::BlendMode::Alpha);
    w.CreateObject("panel")->AddComponent<DemoPanel>();
}

}  // namespace

void DemonstrationScene::Register(engine::World& world) {
    world.scenes().Register(kIndex, "demonstration", Build);
}

void DemonstrationFrameSource::Collect(desktop::RenderFrame& frame, int width, int height) {
    desktop::CameraItem camera;
    camera.position = {0, 2.2f, 0};
    camera.rotation = engine::math::Euler(10, 0, 0);
    frame.cameras.push_back(camera);
    frame.sky.kind = desktop::SkyKind::Day;
    frame.sky.fogDensity = 0.02f;
    desktop::LightItem sun;
    sun.direction = glm::normalize(Vec3{-0.4f, -0.8f, 0.45f});
    sun.color = {1.0f, 0.96f, 0.88f};
    frame.lights.push_back(sun);
    desktop::LightItem lamp;
    lamp.kind = desktop::LightKind::Point;
    lamp.position = {0.5f, 2.5f, 6.5f};
    lamp.color = {1.0f, 0.6f, 0.3f};
    lamp.range = 6.0f;
    lamp.intensity = 1.2f;
    frame.lights.push_back(lamp);

    for (auto* look : world_.FindObjectsOfType<DemoLook>()) {
        desktop::DrawItem d;
        d.shape = look->shape;
        // Read afresh for each frame, so the turn a Turntable made in Update shows up here.
        d.model = look->transform().localToWorldMatrix();
        d.color = look->color;
        d.blend = look->blend;
        frame.draws.push_back(d);
    }

    CanvasFit fit = Fit(width, height);
    // Takes the item by value and scales only that copy. The title therefore stays in canvas
    // units, and the counter and caption copied from it are not scaled twice.
    auto place = [&](desktop::UiItem item, Vec2 at, Vec2 size) {
        item.position = fit.offset + at * fit.scale;
        item.size = size * fit.scale;
        item.fontSize *= fit.scale;
        item.cornerRadius *= fit.scale;
        frame.ui.push_back(item);
    };
    desktop::UiItem title;
    title.kind = desktop::UiItem::Kind::Text;
    title.text = "Final Shot";
    title.fontSize = 64;
    title.align = desktop::TextAlign::UpperCenter;
    place(title, {0, 40}, {1280, 100});

    auto* panel = world_.FindObjectOfType<DemoPanel>();
    // Without a panel the shapes and title are still drawn, but no counter or button.
    if (panel == nullptr) return;
    desktop::UiItem counter = title;
    counter.fontSize = 30;
    counter.text = panel->presses == 0 ? "Not pressed yet"
                                       : "Pressed " + std::to_string(panel->presses) +
                                             (panel->presses == 1 ? " time" : " times");
    place(counter, {0, 130}, {1280, 50});

    desktop::UiItem button;
    button.kind = desktop::UiItem::Kind::Rect;
    button.color = panel->presses > 0 ? Vec4{0.15f, 0.7f, 0.25f, 1} : Vec4{0.9f, 0.45f, 0.1f, 1};
    if (panel->held) button.color *= Vec4{0.78f, 0.78f, 0.78f, 1};
    button.cornerRadius = 18;
    place(button, kButtonPosition, kButtonSize);
    desktop::UiItem caption = title;
    caption.text = "Press me";
    caption.fontSize = 36;
    caption.align = desktop::TextAlign::MiddleCenter;
    place(caption, kButtonPosition, kButtonSize);
}

// A press belongs to the pointer that started it, from its Down on the button to its Up anywhere.
// Pointer ids must not be negative, since -1 in pressedBy_ means no press is under way.
void DemonstrationInput::Pointer(desktop::PointerPhase phase, int id, Vec2 position) {
    auto* panel = world_.FindObjectOfType<DemoPanel>();
    if (panel == nullptr) return;
    CanvasFit fit = Fit(width_, height_);
    Vec2 p = (position - fit.offset) / fit.scale;
    // The left and top edges count as inside, the right and bottom ones do not: x from 490 up to
    // but excluding 790, y from 560 up to but excluding 644.
    bool over = p.x >= kButtonPosition.x && p.y >= kButtonPosition.y &&
                p.x < kButtonPosition.x + kButtonSize.x && p.y < kButtonPosition.y + kButtonSize.y;
    if (phase == desktop::PointerPhase::Down && over && pressedBy_ < 0) {
        pressedBy_ = id;
        panel->held = true;
    } else if (phase == desktop::PointerPhase::Up && pressedBy_ == id) {
        pressedBy_ = -1;
        panel->held = false;
        // Sliding off before letting go cancels the press: the button is released but nothing is
        // counted.
        if (over) panel->gameObject().SendMessage(DemonstrationScene::kButtonHandler);
    }
}

// Drops the press without counting it; a later Up from the same pointer no longer matches and does
// nothing.
void DemonstrationInput::ReleaseAll() {
    pressedBy_ = -1;
    if (auto* panel = world_.FindObjectOfType<DemoPanel>()) panel->held = false;
}

std::optional<Vec2> DemonstrationInput::FindButton(std::string_view handler) const {
    if (handler != DemonstrationScene::kButtonHandler) return std::nullopt;
    if (world_.FindObjectOfType<DemoPanel>() == nullptr) return std::nullopt;
    CanvasFit fit = Fit(width_, height_);
    // The button's centre in window coordinates, the space Pointer expects: canvas (640, 602)
    // becomes (960, 903) at 1920x1080.
    return fit.offset + (kButtonPosition + kButtonSize * 0.5f) * fit.scale;
}

}  // namespace app
