#pragma once

#include <memory>
#include <string>

#include "platform/desktop/GlApi.h"

struct SDL_Window;

namespace desktop {

struct WindowOptions {
    std::string title = "Final Shot";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;  // desktop-sized borderless full screen
    bool vsync = true;
    bool resizable = true;
    GlApi gl = GlApi::Desktop;
};

// The game's window with its GL context: OpenGL 3.3 core, or OpenGL ES 3.0 through EGL as a
// phone has it. The renderer keeps to what both offer, so one drawing code serves both, and the
// ES context lets a desktop run show what a phone build would draw. Create() reports why it
// failed instead of throwing: the caller decides whether to go on headless.
class Window {
public:
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window; nullptr with the reason in error when SDL video or GL is unavailable.
    static std::unique_ptr<Window> Create(const WindowOptions& options, std::string& error);

    SDL_Window* handle() const { return window_; }
    GlApi api() const { return api_; }
    // The context's own words for itself, e.g. "OpenGL ES 3.0 Mesa ...".
    const std::string& glVersion() const { return glVersion_; }
    // The drawable size in pixels (differs from the window size on high-density screens).
    int width() const;
    int height() const;

    void SetFullscreen(bool fullscreen);
    bool fullscreen() const { return fullscreen_; }
    // Adaptive vsync when the driver has it, else plain vsync; false turns it off.
    void SetVsync(bool vsync);
    void SetTitle(const std::string& title);
    void Swap();

private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    GlApi api_ = GlApi::Desktop;
    std::string glVersion_;
};

}  // namespace desktop
