#pragma once

#include <memory>
#include <string>

#include "platform/desktop/DynamicResolution.h"
#include "platform/desktop/FrameSource.h"
#include "platform/desktop/InputRouter.h"
#include "platform/desktop/Renderer.h"
#include "platform/desktop/Window.h"
#include "platform/engine/System.h"

namespace engine {
class World;
}
namespace touch {
class Controls;
}

namespace desktop {

class AudioDevice;

struct FrontEndOptions {
    WindowOptions window;
    // Input and sound stop while the window is not in focus.
    bool pauseWhenUnfocused = true;
    // The 3D view is drawn at a lower resolution while frames run over 1/60 s (the interface
    // never is); screenshots are always taken at full resolution.
    bool dynamicResolution = true;
    RenderFeatures features;
};

// The window as a system of the world: at the start of each frame it reads the window's events
// into the touch-controls layer, tells the UI the window's size and holds or frees the pointer
// as the scene asks; at render time it collects the frame from its source, draws it and shows
// it. Closing the window asks the world to quit. F11 toggles full screen.
class DesktopFrontEnd : public engine::System {
public:
    // Input goes to the world's touch::Controls, found each frame (none: input is dropped).
    DesktopFrontEnd(engine::World& world, const FrontEndOptions& options, FrameSource& source);
    ~DesktopFrontEnd() override;

    // Opens the window and the renderer; false with the reason in error. Until it is open
    // the front end does nothing in the frame.
    bool Open(std::string& error);
    bool isOpen() const { return renderer_ != nullptr; }

    void BeginFrame() override;
    void Render() override;

    void SetFrameSource(FrameSource& source) { source_ = &source; }
    // Sound to pause while the window is out of focus; nullptr for none.
    void SetAudioDevice(AudioDevice* device) { audio_ = device; }
    void SetFullscreen(bool fullscreen) { window_->SetFullscreen(fullscreen); }
    // Also what the scene's QualitySettings read from now on.
    void SetVsync(bool vsync);
    void SetPauseWhenUnfocused(bool pause) { options_.pauseWhenUnfocused = pause; }

    // Draws the last frame again and saves it as a PNG; false with the reason in error.
    bool Screenshot(const std::string& path, std::string& error);
    // The last frame, drawn again and read back.
    Image Capture();

    Window& window() { return *window_; }
    Renderer& renderer() { return *renderer_; }
    bool focused() const { return focused_; }
    int width() const { return window_->width(); }
    int height() const { return window_->height(); }
    // The frame as last collected: what a screenshot shows.
    const RenderFrame& lastFrame() const { return frame_; }

private:
    void FocusChanged(bool focused);
    // Holds the pointer in the window (relative motion) or frees it, and shows or hides it, as
    // the touch-controls layer says the scene wants.
    void ApplyPointer(const touch::Controls* controls);
    // Turns vertical sync on or off when the scene changed its QualitySettings.
    void ApplySyncCount();

    engine::World& world_;
    FrontEndOptions options_;
    FrameSource* source_;
    InputRouter router_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    AudioDevice* audio_ = nullptr;
    RenderFrame frame_;
    bool controllers_ = false;
    bool focused_ = true;
    bool pointerLocked_ = false;
    bool pointerVisible_ = true;
    int syncCount_ = 1;  // what the window was last told
    DynamicResolution resolution_;
    double lastFrameEnd_ = 0.0;  // seconds on the performance counter; 0 before the first frame
};

}  // namespace desktop
