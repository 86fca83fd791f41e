#pragma once

#include <array>
#include <string>

namespace engine {
class World;
}

namespace services {

// The outside addresses the game opens. The defaults are the studio's own pages; a settings
// file replaces any of them.
struct AddressSettings {
    std::string gameStorePage = "https://store.finalshot.example/apps/final-shot";
    std::string makerStorePage = "https://store.finalshot.example/developer/final-shot-studio";
    std::string privacyPolicy = "https://finalshot.example/privacy";
    std::array<std::string, 4> promotionLinks{
        "https://store.finalshot.example/apps/final-shot-2",
        "https://store.finalshot.example/apps/final-shot-zombies",
        "https://store.finalshot.example/apps/final-shot-sniper-arena",
        "https://store.finalshot.example/apps/final-shot-commando",
    };
    std::string feedbackMail = "feedback@finalshot.example";
};

// How the desktop's house-ad service behaves, so that a person or a test can bring about
// every outcome an ad network can have.
enum class HouseVideoOutcome {
    Watch,     // the viewer decides: watching to the end finishes, the skip button skips
    Finish,    // every video plays to its end, with no skip button
    Skip,      // every video is skipped as soon as it starts
    Fail,      // every video fails to play
    NotReady,  // no video is ever ready
};

struct HouseAdSettings {
    float fillRate = 1.0f;   // the share of ad requests that find an ad, 0..1
    float loadDelay = 1.0f;  // real seconds from a request to its ad being ready
    HouseVideoOutcome videoOutcome = HouseVideoOutcome::Watch;
    float videoSeconds = 6.0f;            // length of a video ad
    float interstitialCloseDelay = 3.0f;  // real seconds before an interstitial can be closed
};

// Identifiers of the advertising services. In test mode the services use their own test
// units, whatever the identifiers say; the defaults are those test units.
struct AdSettings {
    bool testMode = false;
    std::string appId = "final-shot-app";
    std::string bannerId = "test-banner";
    std::string rectBannerId = "test-banner";
    std::string interstitialId = "test-interstitial";
    std::string videoGameId = "final-shot-video";
    HouseAdSettings house;
};

// The GL context the window asks for: OpenGL 3.3 core, or OpenGL ES 3.0 as phones have it.
enum class GlContext {
    Desktop,
    Es3,
};

struct WindowSettings {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    // Input and sound pause while the window is out of focus.
    bool pauseWhenUnfocused = true;
    // The 3D view drops below full resolution while frames run long; the interface never does.
    bool dynamicResolution = true;
    // The sun's and the moon's shadows, and the painted surfaces: each can be given up on a
    // slow device.
    bool shadows = true;
    bool textures = true;
    GlContext gl = GlContext::Desktop;
};

struct AudioSettings {
    float volume = 1.0f;  // 0..1, the device's master volume under the game's own
};

// Everything the program takes from its settings file, with the built-in defaults. The app
// loads the file and puts the result into the world, where game code reads it with Of().
struct Settings {
    AddressSettings addresses;
    AdSettings ads;
    // The culture dates are written in (see engine::Culture); the invariant one by default.
    std::string culture = "invariant";
    WindowSettings window;
    AudioSettings audio;

    static Settings& Of(engine::World& world);
};

}  // namespace services
