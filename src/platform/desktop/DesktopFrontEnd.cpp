/*
 * Runs one window through each frame: queued events are drained into the touch-controls layer,
 * then the source fills a frame that is drawn and swapped in. Open has to succeed first, because
 * BeginFrame, Render and Capture return at once while there is no renderer. The focus flag is set
 * by window events and decides both whether input is routed and whether the pointer may be locked.
 * Render leaves what it collected in frame_, and Capture draws that same frame again.
 */
#include "platform/desktop/DesktopFrontEnd.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>

#include "platform/desktop/AudioDevice.h"
#include "platform/desktop/PngWriter.h"
#include "platform/engine/QualitySettings.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/UiSystem.h"
#include "platform/touch/Controls.h"

namespace desktop {

// The world and the source are held, not owned, so both have to stay alive for as long as frames
// are run.
DesktopFrontEnd::DesktopFrontEnd(engine::World& world, const FrontEndOptions& options,
                                 FrameSource& source)
    : world_(world), options_(options), source_(&source) {}

DesktopFrontEnd::~DesktopFrontEnd() {
    renderer_.reset();  // its GL objects go while the context still exists
    window_.reset();
    if (controllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool DesktopFrontEnd::Open(std::string& error) {
    if (isOpen()) return true;
    // Game controllers are a nicety: the game runs without them.
    controllers_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    window_ = Window::Create(options_.window, error);
    if (!window_) return false;
    // Kept in a local until Init succeeds: isOpen() tests renderer_, so after a failure the front
    // end still counts as closed and the frame methods keep returning early.
    auto renderer = std::make_unique<Renderer>();
    if (!renderer->Init(error)) return false;
    renderer_ = std::move(renderer);
    syncCount_ = options_.window.vsync ? 1 : 0;
    // Scene code reads this shared count, so it starts out equal to syncCount_ and the first
    // ApplySyncCount finds nothing to change.
    world_.Shared<engine::QualitySettings>().vSyncCount = syncCount_;
    return true;
}

void DesktopFrontEnd::SetVsync(bool vsync) {
    syncCount_ = vsync ? 1 : 0;
    // With only syncCount_ changed, the next ApplySyncCount would read the old shared count and
    // switch the window back.
    world_.Shared<engine::QualitySettings>().vSyncCount = syncCount_;
    if (window_) window_->SetVsync(vsync);
}

void DesktopFrontEnd::ApplySyncCount() {
    // Every positive count means on, so a scene asking for 2 gets the same as one asking for 1.
    const int wanted = world_.Shared<engine::QualitySettings>().vSyncCount > 0 ? 1 : 0;
    if (wanted == syncCount_) return;
    syncCount_ = wanted;
    window_->SetVsync(wanted == 1);
}

void DesktopFrontEnd::FocusChanged(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    // focused_ is already recorded by now, so the pointer lock follows the focus even when pausing
    // is turned off.
    if (!options_.pauseWhenUnfocused) return;
    touch::Controls* controls = touch::Controls::Of(world_);
    if (!focused && controls != nullptr) controls->FocusLost();
    if (audio_ != nullptr) audio_->SetPaused(!focused);
    ApplyPointer(controls);
}

void DesktopFrontEnd::ApplyPointer(const touch::Controls* controls) {
    // The pointer is only held in the window while the game has the player's attention.
    bool lock = controls != nullptr && controls->pointerLocked() && focused_;
    if (lock != pointerLocked_) {
        pointerLocked_ = lock;
        SDL_SetRelativeMouseMode(lock ? SDL_TRUE : SDL_FALSE);
    }
    // A locked pointer is hidden whatever the layer says; with no controls it is free and shown.
    bool visible = (controls == nullptr || controls->pointerVisible()) && !lock;
    if (visible != pointerVisible_) {
        pointerVisible_ = visible;
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    }
}

void DesktopFrontEnd::BeginFrame() {
    if (!isOpen()) return;
    SDL_Event e;
    const int w = window_->width(), h = window_->height();
    while (SDL_PollEvent(&e)) {
        // In this switch, continue moves on to the next event and the controls do not see it,
        // while break leads to the routing below.
        switch (e.type) {
            case SDL_QUIT:
                world_.Quit();
                continue;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) FocusChanged(true);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) FocusChanged(false);
                continue;
            case SDL_KEYDOWN:
                // Holding F11 toggles once: its repeats fall through to the router, which drops
                // repeated keys.
                if (e.key.keysym.scancode == SDL_SCANCODE_F11 && e.key.repeat == 0) {
                    window_->SetFullscreen(!window_->fullscreen());
                    continue;
                }
                break;
            default:
                break;
        }
        touch::Controls* controls = touch::Controls::Of(world_);
        if (controls != nullptr && (focused_ || !options_.pauseWhenUnfocused))
            router_.Handle(e, *controls, w, h);
    }
    if (auto* ui = world_.FindSystem<engine::UiSystem>())
        ui->SetScreenSize({static_cast<float>(w), static_cast<float>(h)});
    // Done after the events, so a focus change read above already counts for this frame.
    ApplyPointer(touch::Controls::Of(world_));
    ApplySyncCount();
}

namespace {
double Seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}
}  // namespace

void DesktopFrontEnd::Render() {
    if (!isOpen()) return;
    const int w = window_->width(), h = window_->height();
    const double start = Seconds();
    frame_.Clear();
    source_->Collect(frame_, w, h);
    renderer_->SetTimeScene(options_.dynamicResolution);
    renderer_->SetFeatures(options_.features);
    renderer_->Draw(frame_, w, h);
    if (options_.dynamicResolution) {
        // Waiting here for the drawing to finish tells what the frame cost, without the wait
        // for the display that the swap may add. (A phone build would ask the GPU with timer
        // queries.) All but the 3D view is the rest of the frame: the game's step, the
        // collection, the interface.
        glFinish();
        const double drawn = Seconds();
        // For example, with the last swap over at 10.000 s, start at 10.004, drawn at 10.012 and a
        // scene of 0.006, step is 0.004 and the other work comes to 0.004 + 0.002 = 0.006. The
        // first frame has no earlier end, so its step is 0.
        const double step = lastFrameEnd_ > 0.0 ? std::max(start - lastFrameEnd_, 0.0) : 0.0;
        const double scene = renderer_->stats().sceneSeconds;
        renderer_->SetSceneScale(resolution_.Next(scene, step + (drawn - start - scene)));
    }
    window_->Swap();
    // Taken after the swap, so a wait for the display is not counted as part of the next frame's
    // step.
    lastFrameEnd_ = Seconds();
}

Image DesktopFrontEnd::Capture() {
    if (!isOpen()) return {};
    const int w = window_->width(), h = window_->height();
    // A screenshot shows the frame at full resolution, whatever the last frames could afford.
    const float scale = renderer_->sceneScale();
    renderer_->SetSceneScale(1.0f);
    // Nothing is collected or swapped here, so the picture shows the world as Render last saw it,
    // even if the game has moved on since.
    renderer_->Draw(frame_, w, h);
    Image image = renderer_->ReadPixels(w, h);
    renderer_->SetSceneScale(scale);
    return image;
}

bool DesktopFrontEnd::Screenshot(const std::string& path, std::string& error) {
    return PngWriter::Write(path, Capture(), error);
}

}  // namespace desktop
