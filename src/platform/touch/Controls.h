#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"
#include "platform/engine/System.h"
#include "platform/touch/InputEvents.h"
#include "platform/touch/InputMap.h"

namespace engine {
class World;
}

namespace touch {

// A virtual button as the input component sees it for the whole of one frame.
struct ButtonState {
    bool held = false;
    bool pressed = false;   // went down this frame
    bool released = false;  // went up this frame
};

// The virtual controls the player's input component reads each frame: buttons (held, pressed
// this frame, released this frame), sticks (each axis -1..1, at most length 1) and pads (how
// far a finger dragged this frame, in pixels, x right and y up). Several sources feed one
// control at once (two fingers, a key and an on-screen button): a button is held while any of
// them holds it, a stick is the sum of their pushes. What arrives between frames is latched at
// the start of the next one, so every component sees the same state all frame, and a tap that
// goes down and up between two frames still shows as one pressed frame.
//
// Desktop front ends feed device events here (the Key/Mouse/Gamepad/Touch functions) and the
// InputMap turns them into controls; touches and the free mouse go to the UI pointer path, so
// on-screen sticks and buttons work alike under a finger and under the mouse. The pointer can
// be hidden and locked by the scene; the front end applies what pointerLocked and
// pointerVisible say each frame.
class Controls : public engine::System {
public:
    explicit Controls(engine::World& world, InputMap map = InputMap::Default());
    static Controls* Of(engine::World& world);

    ButtonState Button(std::string_view name) const;
    bool GetButton(std::string_view name) const { return Button(name).held; }
    bool GetButtonDown(std::string_view name) const { return Button(name).pressed; }
    bool GetButtonUp(std::string_view name) const { return Button(name).released; }
    engine::Vec2 Stick(std::string_view name) const;
    engine::Vec2 PadDelta(std::string_view name) const;

    // Sources: any number that identifies one holder; a widget uses this of itself.
    static std::uint64_t SourceOf(const void* widget) {
        return reinterpret_cast<std::uintptr_t>(widget);
    }
    void SetButtonHeld(std::string_view name, std::uint64_t source, bool held);
    void SetStick(std::string_view name, std::uint64_t source, engine::Vec2 value);
    void AddPadDelta(std::string_view name, engine::Vec2 pixels);
    // Lets go of everything one source holds (a widget that was hidden).
    void ReleaseSource(std::uint64_t source);

    // --- device events ---
    void KeyDown(Key key);
    void KeyUp(Key key);
    void MouseMove(engine::Vec2 position, engine::Vec2 delta);
    void MouseButtonDown(MouseButton button, engine::Vec2 position);
    void MouseButtonUp(MouseButton button, engine::Vec2 position);
    void GamepadButtonDown(GamepadButton button);
    void GamepadButtonUp(GamepadButton button);
    void GamepadAxisMotion(GamepadAxis axis, float value);
    void TouchDown(int finger, engine::Vec2 position);
    void TouchMove(int finger, engine::Vec2 position);
    void TouchUp(int finger, engine::Vec2 position);
    // The window lost focus: every key, button and pointer is let go.
    void FocusLost();

    // --- the pointer ---
    bool pointerLocked() const { return pointerLocked_; }
    bool pointerVisible() const { return pointerVisible_; }
    void SetPointerLocked(bool locked) { pointerLocked_ = locked; }
    void SetPointerVisible(bool visible) { pointerVisible_ = visible; }
    // Where the mouse (or the first finger) is, in screen pixels, and whether its primary
    // button is down.
    engine::Vec2 pointerPosition() const { return pointerPosition_; }
    bool primaryPointerHeld() const { return primaryHeld_; }

    const InputMap& map() const { return map_; }

    void BeginFrame() override;
    void SceneUnloading() override;

private:
    struct ButtonRecord {
        std::set<std::uint64_t> holders;
        bool downSinceLatch = false;
        ButtonState frame;
    };
    struct StickRecord {
        std::map<std::uint64_t, engine::Vec2> pushes;
        engine::Vec2 frame{0.0f};
    };
    struct PadRecord {
        engine::Vec2 pending{0.0f};
        engine::Vec2 frame{0.0f};
    };

    void Axis(GamepadAxis axis);
    void SetKey(Key key, bool down);
    engine::Vec2 KeyboardPush(const std::string& stick) const;

    engine::World* world_;
    InputMap map_;
    std::map<std::string, ButtonRecord, std::less<>> buttons_;
    std::map<std::string, StickRecord, std::less<>> sticks_;
    std::map<std::string, PadRecord, std::less<>> pads_;
    std::array<bool, static_cast<int>(Key::Count)> keysHeld_{};
    std::array<float, static_cast<int>(GamepadAxis::Count)> axes_{};
    engine::Vec2 pointerPosition_{0.0f};
    bool primaryHeld_ = false;
    bool pointerLocked_ = false;
    bool pointerVisible_ = true;
    bool mouseOnUi_ = false;  // the left button went down on the UI pointer path
};

}  // namespace touch
