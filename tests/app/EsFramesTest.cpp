// A phone's OpenGL ES 3.0 context draws what the desktop's OpenGL 3.3 draws: the same frames
// of the game, collected once, drawn through a fresh window and renderer of each kind and
// compared pixel by pixel.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../menu/MenuWorld.h"
#include "ForeignLeaks.h"
#include "platform/desktop/GlApi.h"
#include "platform/desktop/Image.h"
#include "platform/desktop/PngWriter.h"
#include "platform/desktop/RenderFrame.h"
#include "platform/desktop/Renderer.h"
#include "platform/desktop/Window.h"
#include "platform/desktop/WorldFrameSource.h"
#include "platform/shooter/WeaponManager.h"

namespace {

using desktop::GlApi;
using desktop::Image;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// A channel may differ by this much (of 255) before the pixel counts as different: the two
// compilers may order a sum differently, and a rounding step is all that may show.
constexpr int kChannelTolerance = 2;
// At most this share of the pixels may differ beyond it: an edge pixel or two whose coverage
// falls the other way.
constexpr double kDifferingShare = 0.0005;

struct Drawn {
    std::vector<Image> images;
    std::string glVersion;
};

// Draws each frame, at each scale, through a window and renderer of the given kind.
Drawn DrawThrough(GlApi api, const std::vector<desktop::RenderFrame>& frames,
                  const std::vector<float>& scales) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // Mesa offers ES 3.2; held at 3.0, anything newer a phone may lack fails here.
    setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 0);
    Drawn drawn;
    desktop::WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.vsync = false;
    options.gl = api;
    std::string error;
    auto window = desktop::Window::Create(options, error);
    EXPECT_NE(window, nullptr) << error;
    if (!window) return drawn;
    desktop_testing::KeepGraphicsLibrariesLoaded();
    drawn.glVersion = window->glVersion();
    {
        desktop::Renderer renderer;
        EXPECT_TRUE(renderer.Init(error)) << error;
        for (float scale : scales) {
            renderer.SetSceneScale(scale);
            for (const desktop::RenderFrame& frame : frames) {
                renderer.Draw(frame, kWidth, kHeight);
                drawn.images.push_back(renderer.ReadPixels(kWidth, kHeight));
            }
        }
        EXPECT_EQ(desktop::TakeGlErrors(), "") << drawn.glVersion;
    }
    return drawn;
}

struct Comparison {
    int maxDifference = 0;  // over every channel of every pixel, of 255
    long differing = 0;     // pixels with a channel beyond the tolerance
    int firstX = -1, firstY = -1;
};

Comparison Compare(const Image& a, const Image& b, Image* difference) {
    Comparison c;
    if (difference != nullptr) *difference = a;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const std::uint8_t* p = a.At(x, y);
            const std::uint8_t* q = b.At(x, y);
            int most = 0;
            for (int i = 0; i < 3; ++i)
                most = std::max(most, std::abs(int(p[i]) - int(q[i])));
            c.maxDifference = std::max(c.maxDifference, most);
            if (most > kChannelTolerance) {
                if (c.differing == 0) {
                    c.firstX = x;
                    c.firstY = y;
                }
                ++c.differing;
            }
            if (difference != nullptr) {
                // The differences, amplified, over a dimmed copy of the frame.
                std::uint8_t* d = difference->rgba.data() + (std::size_t(y) * a.width + x) * 4;
                for (int i = 0; i < 3; ++i)
                    d[i] = static_cast<std::uint8_t>(std::min(255, p[i] / 4 + most * 32));
            }
        }
    return c;
}

// How far a frame is from one flat colour: the brightest sampled pixel less the darkest.
int Spread(const Image& image) {
    int lowest = 255 * 3, highest = 0;
    for (int y = 4; y < image.height; y += 8)
        for (int x = 4; x < image.width; x += 8) {
            const std::uint8_t* p = image.At(x, y);
            const int b = p[0] + p[1] + p[2];
            lowest = std::min(lowest, b);
            highest = std::max(highest, b);
        }
    return (highest - lowest) / 3;
}

void Keep(const std::string& name, const Image& image) {
    if (const char* dir = std::getenv("FS_TEST_FRAMES")) {
        std::string error;
        desktop::PngWriter::Write(std::string(dir) + "/" + name + ".png", image, error);
    }
}

TEST(EsFrames, MissionsAndTheHubLookTheSameThroughOpenGlEs30AsThroughDesktopGl) {
    // Everything is collected before any window exists: both contexts draw the very same frames.
    menu_test::MenuWorld world;
    world.ui->SetScreenSize(engine::Vec2{float(kWidth), float(kHeight)});
    desktop::WorldFrameSource source(world);
    struct Shot {
        const char* name;
        desktop::RenderFrame frame;
    };
    std::vector<Shot> shots;
    auto collect = [&](const char* name) {
        shots.push_back({name, {}});
        source.Collect(shots.back().frame, kWidth, kHeight);
    };
    world.StartMenu();
    world.StepSeconds(1.0);
    collect("hub");
    for (int mission : {1, 2}) {  // a night mission and a day one
        world.StartMission(mission);
        world.StepSeconds(1.0);
        collect(mission == 1 ? "mission1-night" : "mission2-day");
    }
    // Through the sniper rifle's scope: the narrow view and the scope's own canvas.
    shooter::WeaponManager& weapons = *world.Player().weaponManager;
    for (int i = 0; i < int(weapons.weaponOrder.size()); ++i)
        if (weapons.weaponOrder[i].carried && i != weapons.currentWeapon &&
            i != weapons.grenadeWeapon) {
            ASSERT_TRUE(weapons.SelectWeapon(i));
            break;
        }
    world.StepSeconds(1.5);
    world.Player().zoomed = true;
    world.StepSeconds(0.5);
    collect("mission2-scope");
    std::vector<desktop::RenderFrame> frames;
    for (const Shot& s : shots)
        frames.push_back(s.frame);
    // Full scale, and the reduced scale the dynamic resolution draws the world at.
    const std::vector<float> scales{1.0f, 0.75f};

    const Drawn desktopGl = DrawThrough(GlApi::Desktop, frames, scales);
    const Drawn es = DrawThrough(GlApi::Es3, frames, scales);
    ASSERT_EQ(desktopGl.images.size(), frames.size() * scales.size());
    ASSERT_EQ(es.images.size(), desktopGl.images.size());
    EXPECT_EQ(es.glVersion.rfind("OpenGL ES 3.0", 0), 0u) << es.glVersion;

    const long pixels = long(kWidth) * kHeight;
    for (std::size_t i = 0; i < es.images.size(); ++i) {
        const std::string name = std::string(shots[i % shots.size()].name) + "-scale" +
                                 std::to_string(int(scales[i / shots.size()] * 100));
        SCOPED_TRACE(name);
        // Two black frames would compare equal and prove nothing.
        EXPECT_GT(Spread(desktopGl.images[i]), 40) << "the desktop frame is one flat colour";
        Image difference;
        const Comparison c = Compare(desktopGl.images[i], es.images[i], &difference);
        std::ostringstream figures;
        figures << "largest channel difference " << c.maxDifference << "/255, " << c.differing
                << " of " << pixels << " pixels differ by more than " << kChannelTolerance;
        if (c.differing > 0) figures << ", the first at (" << c.firstX << ", " << c.firstY << ")";
        EXPECT_LE(c.differing, long(pixels * kDifferingShare)) << figures.str();
        std::printf("es3 against desktop, %s: %s\n", name.c_str(), figures.str().c_str());
        Keep(name + "-desktop", desktopGl.images[i]);
        Keep(name + "-es3", es.images[i]);
        Keep(name + "-difference", difference);
    }
}

}  // namespace
