#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace desktop {

struct WindowOptions {
    std::string title = "Final Shot";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;  // desktop-sized borderless full screen
    bool vsync = true;
    bool resizable = true;
};

// The game's window with its OpenGL 3.3 core context. The renderer keeps to what OpenGL ES 3.0
// also offers, so the same drawing code serves a phone build. Create() reports why it failed
// instead of throwing: the caller decides whether to go on headless.
class Window {
public:
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window; nullptr with the reason in error when SDL video or GL is unavailable.
    static std::unique_ptr<Window> Create(const WindowOptions& options, std::string& error);

    SDL_Window* handle() const { return window_; }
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
};

}  // namespace desktop
