#include "platform/desktop/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace desktop {

Window::~Window() {
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string& error) {
    const bool es = options.gl == GlApi::Es3;
    // An ES context comes through EGL with the ES library on every video driver (X11 would
    // otherwise make it through GLX): that is how a phone's context is made. The hints must
    // be in place before the video system loads its GL library.
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, es ? "1" : "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no video: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    if (es) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // No depth or stencil: the world is drawn into a frame buffer of its own that has them,
    // and the window only takes the finished scene and the interface over it (a software
    // renderer draws into a colour-only target on its fast path).
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    const char* wanted = es ? "OpenGL ES 3.0 context" : "OpenGL 3.3 core context";
    if (w->window_ == nullptr) {
        error = std::string("cannot open a window with an ") + wanted + ": " + SDL_GetError();
        return nullptr;
    }
    w->fullscreen_ = options.fullscreen;
    SDL_SetWindowMinimumSize(w->window_, 320, 180);
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (w->context_ == nullptr) {
        error = std::string("no ") + wanted + ": " + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    // A driver may hand back another kind than asked for; drawing on it would test nothing of
    // what was asked, so it is refused by name.
    w->api_ = CurrentGlApi();
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    w->glVersion_ = version != nullptr ? version : "";
    if (w->api_ != options.gl) {
        error = std::string("no ") + wanted + ": the driver gave " + w->glVersion_;
        return nullptr;
    }
    w->SetVsync(options.vsync);
    return w;
}

int Window::width() const {
    int wpx = 0, hpx = 0;
    SDL_GL_GetDrawableSize(window_, &wpx, &hpx);
    return wpx;
}

int Window::height() const {
    int wpx = 0, hpx = 0;
    SDL_GL_GetDrawableSize(window_, &wpx, &hpx);
    return hpx;
}

void Window::SetFullscreen(bool fullscreen) {
    if (fullscreen == fullscreen_) return;
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullscreen_ = fullscreen;
}

void Window::SetVsync(bool vsync) {
    if (!vsync) {
        SDL_GL_SetSwapInterval(0);
        return;
    }
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
}

void Window::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(window_, title.c_str());
}

void Window::Swap() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace desktop
