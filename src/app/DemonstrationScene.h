#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/desktop/FrameSource.h"
#include "platform/desktop/InputSink.h"
#include "platform/engine/Math.h"

namespace engine {
class World;
}

namespace app {

// The scene the program opens while the menu and mission scenes do not exist: a lit floor, a
// few turning shapes under a day sky with fog, a label and a button. It exercises the window,
// the renderer, the text path, input and automation end to end.
class DemonstrationScene {
public:
    static constexpr int kIndex = 99;
    static constexpr std::string_view kButtonHandler = "OnDemoPress";

    // Registers the scene with the world.
    static void Register(engine::World& world);
};

// Draws the demonstration scene's objects.
class DemonstrationFrameSource : public desktop::FrameSource {
public:
    explicit DemonstrationFrameSource(engine::World& world) : world_(world) {}
    void Collect(desktop::RenderFrame& frame, int width, int height) override;

private:
    engine::World& world_;
};

// Routes pointers to the demonstration's button; controls are ignored by the demonstration.
class DemonstrationInput : public desktop::InputSink {
public:
    explicit DemonstrationInput(engine::World& world) : world_(world) {}
    void SetWindowSize(int width, int height) { width_ = width, height_ = height; }
    void Pointer(desktop::PointerPhase phase, int id, engine::Vec2 position) override;
    void SetControl(desktop::Control, bool) override {}
    void SetMove(engine::Vec2) override {}
    void AddLook(engine::Vec2) override {}
    void ReleaseAll() override;

    std::optional<engine::Vec2> FindButton(std::string_view handler) const;

private:
    engine::World& world_;
    int width_ = 1280, height_ = 720;
    int pressedBy_ = -1;
};

}  // namespace app
