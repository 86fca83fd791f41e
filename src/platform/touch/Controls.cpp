/*
 * Turns key, mouse, pad and touch events into named buttons, sticks and pads. Events change only
 * the live side of a record (holders, pushes, pending); BeginFrame turns that into the frame side,
 * which Button, Stick and PadDelta return, so a change is not readable until the next BeginFrame.
 * Source numbers tell the holders of one control apart. Touches and the unlocked left mouse skip
 * the map and go to the UiSystem, whose widgets call back with their own address as the source.
 */
#include "platform/touch/Controls.h"

#include <cmath>

#include "platform/engine/World.h"
#include "platform/engine/ui/UiSystem.h"

namespace touch {
namespace {

// Source numbers of the devices; widgets use their addresses, which are never this small.
constexpr std::uint64_t kKeySource = 0x100;
// The bases lie 0x100 apart because an index is added to some of them: keys run from 0x100 to
// 0x132, and the mouse uses 0x200 and 0x201.
constexpr std::uint64_t kMouseSource = 0x200;
constexpr std::uint64_t kPadSource = 0x300;
// All direction keys push a stick under this one source, so the value set must be the sum of the
// held keys, not the direction of the last one.
constexpr std::uint64_t kKeyboardStick = 0x400;
constexpr std::uint64_t kPadLeftStick = 0x401;
constexpr std::uint64_t kPadRightStick = 0x402;
constexpr std::uint64_t kPadLeftTrigger = 0x403;
constexpr std::uint64_t kPadRightTrigger = 0x404;
constexpr int kMousePointer = 0;

// Shortens long vectors and keeps the rest: (1, 1) becomes about (0.71, 0.71) while (0.3, 0)
// stays. A zero vector never reaches the division.
engine::Vec2 ClampLength(engine::Vec2 v) {
    const float length = glm::length(v);
    return length > 1.0f ? v / length : v;
}

// Pointer 0 is the mouse, so finger 0 becomes pointer 1 and the two can be down at once.
int FingerPointer(int finger) {
    return 1 + finger;
}

}  // namespace

Controls::Controls(engine::World& world, InputMap map) : world_(&world), map_(std::move(map)) {}

Controls* Controls::Of(engine::World& world) {
    return world.FindSystem<Controls>();
}

// An unknown name reads as a released button and adds no record; the setters are what create
// records.
ButtonState Controls::Button(std::string_view name) const {
    auto it = buttons_.find(name);
    return it == buttons_.end() ? ButtonState{} : it->second.frame;
}

engine::Vec2 Controls::Stick(std::string_view name) const {
    auto it = sticks_.find(name);
    return it == sticks_.end() ? engine::Vec2{0.0f} : it->second.frame;
}

engine::Vec2 Controls::PadDelta(std::string_view name) const {
    auto it = pads_.find(name);
    return it == pads_.end() ? engine::Vec2{0.0f} : it->second.frame;
}

void Controls::SetButtonHeld(std::string_view name, std::uint64_t source, bool held) {
    auto it = buttons_.find(name);
    if (it == buttons_.end()) it = buttons_.emplace(std::string(name), ButtonRecord{}).first;
    ButtonRecord& b = it->second;
    if (held) {
        // insert reports false for a source that already holds the button, so repeated calls do
        // not count as a new press.
        if (b.holders.insert(source).second) b.downSinceLatch = true;
    } else {
        b.holders.erase(source);
    }
}

void Controls::SetStick(std::string_view name, std::uint64_t source, engine::Vec2 value) {
    auto it = sticks_.find(name);
    if (it == sticks_.end()) it = sticks_.emplace(std::string(name), StickRecord{}).first;
    // A centred stick is erased rather than stored as zero, so pushes lists only the sources that
    // are really pushing.
    if (value == engine::Vec2{0.0f})
        it->second.pushes.erase(source);
    else
        it->second.pushes[source] = ClampLength(value);
}

void Controls::AddPadDelta(std::string_view name, engine::Vec2 pixels) {
    auto it = pads_.find(name);
    if (it == pads_.end()) it = pads_.emplace(std::string(name), PadRecord{}).first;
    // Summed, since several motions can arrive between two frames: 3 and then 4 pixels read as 7.
    it->second.pending += pixels;
}

// Leaves downSinceLatch as it is, so a press that is released here before the next BeginFrame
// still shows for one frame.
void Controls::ReleaseSource(std::uint64_t source) {
    for (auto& [name, b] : buttons_)
        b.holders.erase(source);
    for (auto& [name, s] : sticks_)
        s.pushes.erase(source);
}

void Controls::BeginFrame() {
    for (auto& [name, b] : buttons_) {
        const bool wasHeld = b.frame.held;
        // A tap that came and went since the last frame is held for this one frame.
        const bool held = !b.holders.empty() || (b.downSinceLatch && !wasHeld);
        // After a tap between two frames the holders are empty but the latch is set: this frame
        // reads held and pressed, the next one released. If a held button goes up and down again
        // between frames, it simply stays held, with no second press.
        b.frame = ButtonState{held, held && !wasHeld, !held && wasHeld};
        b.downSinceLatch = false;
    }
    for (auto& [name, s] : sticks_) {
        engine::Vec2 sum{0.0f};
        for (const auto& [source, push] : s.pushes)
            sum += push;
        // Opposite pushes cancel out, and two sources pushing the same way still give at most
        // length 1.
        s.frame = ClampLength(sum);
    }
    for (auto& [name, p] : pads_) {
        // Moving the pending sum over and clearing it reports each drag in exactly one frame.
        p.frame = p.pending;
        p.pending = engine::Vec2{0.0f};
    }
}

// The limit 0x1000 separates the two kinds of source: device numbers end at 0x404, and anything
// from 0x1000 up is taken as a widget address.
void Controls::SceneUnloading() {
    // The widgets that held controls are going; what the devices hold stays held.
    for (auto& [name, b] : buttons_)
        std::erase_if(b.holders, [](std::uint64_t s) { return s >= 0x1000; });
    for (auto& [name, s] : sticks_)
        std::erase_if(s.pushes, [](const auto& entry) { return entry.first >= 0x1000; });
}

// W and D together give (1, 1), which SetStick shortens; W and S give zero, which makes SetStick
// drop the keyboard's push.
engine::Vec2 Controls::KeyboardPush(const std::string& stick) const {
    engine::Vec2 push{0.0f};
    for (const auto& k : map_.keys)
        if (k.control == stick && k.direction != engine::Vec2{0.0f} &&
            keysHeld_[static_cast<int>(k.key)])
            push += k.direction;
    return push;
}

void Controls::KeyDown(Key key) {
    SetKey(key, true);
}
void Controls::KeyUp(Key key) {
    SetKey(key, false);
}

void Controls::SetKey(Key key, bool down) {
    const int index = static_cast<int>(key);
    // Key repeats end here because the state has not changed, and the range check keeps Key::Count
    // and beyond out of the array.
    if (index < 0 || index >= static_cast<int>(Key::Count) || keysHeld_[index] == down) return;
    // Must come before the loop, because KeyboardPush reads keysHeld_ to build the new sum.
    keysHeld_[index] = down;
    for (const auto& k : map_.keys) {
        if (k.key != key) continue;
        if (k.direction == engine::Vec2{0.0f})
            SetButtonHeld(k.control, kKeySource + index, down);
        else
            SetStick(k.control, kKeyboardStick, KeyboardPush(k.control));
    }
}

void Controls::MouseMove(engine::Vec2 position, engine::Vec2 delta) {
    pointerPosition_ = position;
    if (pointerLocked_) {
        // Screen y grows downward while pads count up as positive, so a motion of (5, 3) adds (5,
        // -3).
        AddPadDelta(map_.lockedMouseMotion, engine::Vec2{delta.x, -delta.y});
        return;
    }
    // The free mouse reports motion to the UI only during a left press that began there.
    if (mouseOnUi_)
        if (auto* ui = world_->FindSystem<engine::UiSystem>())
            ui->PointerMove(kMousePointer, position);
}

void Controls::MouseButtonDown(MouseButton button, engine::Vec2 position) {
    pointerPosition_ = position;
    if (button == MouseButton::Left) primaryHeld_ = true;
    if (pointerLocked_) {
        if (button == MouseButton::Left) SetButtonHeld(map_.lockedLeftMouse, kMouseSource, true);
        if (button == MouseButton::Right)
            SetButtonHeld(map_.lockedRightMouse, kMouseSource + 1, true);
        return;
    }
    if (button == MouseButton::Left)
        if (auto* ui = world_->FindSystem<engine::UiSystem>()) {
            // Remembered so that MouseButtonUp sends the matching PointerUp even if the pointer
            // has been locked since.
            mouseOnUi_ = true;
            ui->PointerDown(kMousePointer, position);
        }
}

void Controls::MouseButtonUp(MouseButton button, engine::Vec2 position) {
    pointerPosition_ = position;
    if (button == MouseButton::Left) primaryHeld_ = false;
    // Let go of both paths: the lock may have changed while the button was down.
    if (button == MouseButton::Left) SetButtonHeld(map_.lockedLeftMouse, kMouseSource, false);
    if (button == MouseButton::Right) SetButtonHeld(map_.lockedRightMouse, kMouseSource + 1, false);
    if (button == MouseButton::Left && mouseOnUi_) {
        mouseOnUi_ = false;
        if (auto* ui = world_->FindSystem<engine::UiSystem>())
            ui->PointerUp(kMousePointer, position);
    }
}

void Controls::GamepadButtonDown(GamepadButton button) {
    for (const auto& b : map_.padButtons)
        if (b.button == button)
            SetButtonHeld(b.control, kPadSource + static_cast<int>(button), true);
}

void Controls::GamepadButtonUp(GamepadButton button) {
    for (const auto& b : map_.padButtons)
        if (b.button == button)
            SetButtonHeld(b.control, kPadSource + static_cast<int>(button), false);
}

void Controls::GamepadAxisMotion(GamepadAxis axis, float value) {
    const int index = static_cast<int>(axis);
    // A value that is not finite is dropped and the axis keeps its last position.
    if (index < 0 || index >= static_cast<int>(GamepadAxis::Count) || !std::isfinite(value)) return;
    axes_[index] = engine::math::Clamp(value, -1.0f, 1.0f);
    Axis(axis);
}

// An event carries a single axis, so the stick is rebuilt from both stored ones. That is why
// GamepadAxisMotion stores the value before calling this.
void Controls::Axis(GamepadAxis axis) {
    auto stick = [&](GamepadAxis xAxis, GamepadAxis yAxis, const std::string& name,
                     std::uint64_t source) {
        // Pads report y down; sticks read y up (forward).
        engine::Vec2 v{axes_[static_cast<int>(xAxis)], -axes_[static_cast<int>(yAxis)]};
        // The dead zone applies to the length of the pair, not to each axis: (0.12, 0.12) is about
        // 0.17 long and passes the default 0.15.
        if (glm::length(v) < map_.deadZone) v = engine::Vec2{0.0f};
        SetStick(name, source, v);
    };
    switch (axis) {
        case GamepadAxis::LeftX:
        case GamepadAxis::LeftY:
            stick(GamepadAxis::LeftX, GamepadAxis::LeftY, map_.leftStick, kPadLeftStick);
            break;
        case GamepadAxis::RightX:
        case GamepadAxis::RightY:
            stick(GamepadAxis::RightX, GamepadAxis::RightY, map_.rightStick, kPadRightStick);
            break;
        case GamepadAxis::LeftTrigger:
            SetButtonHeld(map_.leftTrigger, kPadLeftTrigger, axes_[static_cast<int>(axis)] > 0.5f);
            break;
        case GamepadAxis::RightTrigger:
            SetButtonHeld(map_.rightTrigger, kPadRightTrigger,
                          axes_[static_cast<int>(axis)] > 0.5f);
            break;
        case GamepadAxis::Count:
            break;
    }
}

void Controls::TouchDown(int finger, engine::Vec2 position) {
    // The first finger also stands in for the mouse in pointerPosition and primaryPointerHeld.
    if (finger == 0) {
        pointerPosition_ = position;
        primaryHeld_ = true;
    }
    if (auto* ui = world_->FindSystem<engine::UiSystem>())
        ui->PointerDown(FingerPointer(finger), position);
}

void Controls::TouchMove(int finger, engine::Vec2 position) {
    if (finger == 0) pointerPosition_ = position;
    if (auto* ui = world_->FindSystem<engine::UiSystem>())
        ui->PointerMove(FingerPointer(finger), position);
}

void Controls::TouchUp(int finger, engine::Vec2 position) {
    if (finger == 0) primaryHeld_ = false;
    if (auto* ui = world_->FindSystem<engine::UiSystem>())
        ui->PointerUp(FingerPointer(finger), position);
}

void Controls::FocusLost() {
    // Going through KeyUp, instead of just clearing the array, also removes the keys from the
    // controls they hold.
    for (int k = 0; k < static_cast<int>(Key::Count); ++k)
        if (keysHeld_[k]) KeyUp(static_cast<Key>(k));
    for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b)
        GamepadButtonUp(static_cast<GamepadButton>(b));
    // Zero counts as centred for sticks and lies below the trigger threshold, so both let go by
    // the usual path.
    for (int a = 0; a < static_cast<int>(GamepadAxis::Count); ++a)
        GamepadAxisMotion(static_cast<GamepadAxis>(a), 0.0f);
    SetButtonHeld(map_.lockedLeftMouse, kMouseSource, false);
    SetButtonHeld(map_.lockedRightMouse, kMouseSource + 1, false);
    primaryHeld_ = false;
    if (auto* ui = world_->FindSystem<engine::UiSystem>()) {
        // The front end can no longer tell where fingers and the mouse went up.
        ui->CancelAllPointers();
    }
    // Cleared so that a late button up does not send PointerUp for a pointer already cancelled.
    mouseOnUi_ = false;
}

}  // namespace touch
