#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/desktop/GlProgram.h"
#include "platform/desktop/RenderFrame.h"

namespace desktop {

class TextRenderer;
class TextureCache;

// The interface over the finished 3D view: every UI item of a frame in list order, in window
// pixels, blended over what the window holds.
class UiPass {
public:
    UiPass() = default;
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    // Needs a current GL context. False with the reason in error.
    bool Init(std::string& error);
    // Draws items over the window's frame buffer, width x height pixels; text is left out
    // without a text renderer. The items looked at.
    int Draw(const std::vector<UiItem>& items, int width, int height, TextureCache& textures,
             TextRenderer* text);

private:
    static constexpr int kTextured = 1, kCorner = 2, kRadial = 4;
    GlProgram* Program(int look, std::string& error);
    void DrawQuad(const UiItem& item, unsigned texture, engine::Vec2 position, engine::Vec2 size,
                  bool text);

    std::array<GlProgram, 8> variants_;
    GlProgram* current_ = nullptr;
    int width_ = 0, height_ = 0;
    unsigned quadVao_ = 0, quadVbo_ = 0;
    bool shaderErrorSaid_ = false;
};

}  // namespace desktop
