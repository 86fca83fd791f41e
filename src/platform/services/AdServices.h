#pragma once

namespace engine {
class World;
}

namespace services {

class BannerAdService;
class VideoAdService;

// Where the game finds the world's two advertising services. The program installs them before
// the first scene; a world without them (a test of something else, a tool) has none, and the
// game's ad code then shows no ads.
struct AdServices {
    BannerAdService* banners = nullptr;
    VideoAdService* video = nullptr;

    static AdServices& Of(engine::World& world);
};

}  // namespace services
