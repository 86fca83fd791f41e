#pragma once

#include "platform/desktop/InputSink.h"

namespace touch {
class Controls;
}

namespace desktop {

// An input sink onto the touch-controls layer: what automation scripts press and move goes in
// exactly where a finger, a key or a pad would. Pointers become a finger of their own (the UI's
// automation pointer), held controls and the movement stick a source of their own, and look
// amounts a drag of the look pad in pixels.
class ControlsInput : public InputSink {
public:
    explicit ControlsInput(touch::Controls& controls) : controls_(controls) {}

    void Pointer(PointerPhase phase, int id, engine::Vec2 position) override;
    void SetControl(Control control, bool held) override;
    void SetMove(engine::Vec2 axis) override;
    void AddLook(engine::Vec2 amount) override;
    void ReleaseAll() override;

    // The touch-controls name of a virtual input ("Fire", "WeaponSwitch", ...).
    static const char* ControlsName(Control control);

private:
    touch::Controls& controls_;
};

}  // namespace desktop
