#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "../missions/MissionWorld.h"
#include "ForeignLeaks.h"
#include "platform/desktop/Image.h"
#include "platform/desktop/PngWriter.h"
#include "platform/desktop/RenderFrame.h"
#include "platform/desktop/Renderer.h"
#include "platform/desktop/Window.h"
#include "platform/desktop/WorldFrameSource.h"
#include "platform/engine/ui/RectTransform.h"

namespace frames_test {

// The mission scene drawn as the player sees it: the game's world, stepped by the test, drawn
// by the real renderer into an offscreen window (SDL's offscreen driver, Mesa's software GL,
// no display) and read back as pixels. Set FS_TEST_FRAMES to a folder to keep every frame
// the test looked at as a PNG there.
class MissionFrames : public missions_test::MissionWorld {
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;

    MissionFrames() : source_(*this) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        desktop::WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.vsync = false;
        std::string error;
        window_ = desktop::Window::Create(options, error);
        EXPECT_NE(window_, nullptr) << error;
        renderer_ = std::make_unique<desktop::Renderer>();
        EXPECT_TRUE(renderer_->Init(error)) << error;
        desktop_testing::KeepGraphicsLibrariesLoaded();
        ui->SetScreenSize(engine::Vec2{float(kWidth), float(kHeight)});
    }
    ~MissionFrames() override {
        renderer_.reset();  // its GL objects go while the context is there
        window_.reset();
    }

    desktop::Renderer& renderer() { return *renderer_; }

    // The current frame as drawn; kept under `name` when FS_TEST_FRAMES is set.
    desktop::Image Draw(const std::string& name) {
        desktop::RenderFrame frame;
        source_.Collect(frame, kWidth, kHeight);
        renderer_->Draw(frame, kWidth, kHeight);
        desktop::Image image = renderer_->ReadPixels(kWidth, kHeight);
        if (const char* dir = std::getenv("FS_TEST_FRAMES")) {
            std::string error;
            desktop::PngWriter::Write(std::string(dir) + "/" + name + ".png", image, error);
        }
        return image;
    }

    static engine::Vec4 At(const desktop::Image& image, engine::Vec2 point) {
        const int x = std::clamp(int(point.x), 0, image.width - 1);
        const int y = std::clamp(int(point.y), 0, image.height - 1);
        const std::uint8_t* p = image.At(x, y);
        return engine::Vec4{p[0], p[1], p[2], p[3]} / 255.0f;
    }
    static float Brightness(engine::Vec4 c) { return (c.r + c.g + c.b) / 3.0f; }
    // A pixel's brightness as the eye weighs its channels, 0 to 1.
    static float Luminance(const desktop::Image& image, int x, int y) {
        const std::uint8_t* p = image.At(x, y);
        return (0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2]) / 255.0f;
    }

    // How far the frame is from one flat colour: the brightest sampled pixel's brightness less
    // the darkest's, on a grid.
    static float Spread(const desktop::Image& image) {
        float lowest = 1.0f, highest = 0.0f;
        int n = 0;
        for (int y = 8; y < image.height; y += 16)
            for (int x = 8; x < image.width; x += 16) {
                const float b = Brightness(At(image, engine::Vec2{float(x), float(y)}));
                lowest = std::min(lowest, b);
                highest = std::max(highest, b);
                ++n;
            }
        return n > 0 ? highest - lowest : 0.0f;
    }

    // The centre of a widget on screen.
    engine::Vec2 CentreOf(std::string_view path) {
        engine::GameObject* object = Find(path);
        EXPECT_NE(object, nullptr) << path;
        if (object == nullptr) return engine::Vec2{0.0f};
        return object->GetComponent<engine::RectTransform>()->screenRect().center();
    }

private:
    std::unique_ptr<desktop::Window> window_;
    std::unique_ptr<desktop::Renderer> renderer_;
    desktop::WorldFrameSource source_;
};

}  // namespace frames_test
