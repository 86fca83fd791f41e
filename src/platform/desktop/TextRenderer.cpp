/*
 * Turns strings into GL textures and keeps them by text, size, wrap width and alignment. Open has
 * to start SDL_ttf first, as Get returns an empty texture until then. Get serves a kept entry or
 * renders, uploads and stores a new one, stamping it with the frame count that EndFrame advances
 * to drop entries long unused. Uploading and deleting both call GL, so its context must be
 * current, in the destructor too.
 */
#include "platform/desktop/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include <algorithm>

namespace desktop {

namespace {
constexpr std::int64_t kUnusedFrames = 120;
constexpr int kMinPixelSize = 4;
constexpr int kMaxPixelSize = 512;
}  // namespace

const char* TextRenderer::DefaultFontPath() {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

TextRenderer::~TextRenderer() {
    for (auto& [key, e] : entries_)
        glDeleteTextures(1, &e.texture.texture);
    // Fonts must be closed while SDL_ttf is still running, so this comes before TTF_Quit.
    for (auto& [size, font] : fonts_)
        TTF_CloseFont(font);
    if (opened_) TTF_Quit();
}

bool TextRenderer::Open(const std::string& fontPath, std::string& error) {
    // SDL_ttf counts its TTF_Init calls, so a repeated Open skips it and the destructor's single
    // TTF_Quit stays matched.
    if (!opened_) {
        if (TTF_Init() != 0) {
            error = std::string("text: ") + TTF_GetError();
            return false;
        }
        opened_ = true;
    }
    fontPath_ = fontPath;
    if (Font(24) == nullptr) {
        error = "text: cannot open the font " + fontPath + ": " + TTF_GetError();
        return false;
    }
    return true;
}

TTF_Font* TextRenderer::Font(int pixelSize) {
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    auto it = fonts_.find(pixelSize);
    if (it != fonts_.end()) return it->second;
    // A failed open is not stored, so the next request for this size tries the file again.
    TTF_Font* font = TTF_OpenFont(fontPath_.c_str(), pixelSize);
    if (font != nullptr) fonts_.emplace(pixelSize, font);
    return font;
}

TextRenderer::Texture TextRenderer::Get(const std::string& text, int pixelSize, int wrapWidth,
                                        int column) {
    if (text.empty() || !opened_) return {};
    Key key{text, pixelSize, wrapWidth, column};
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    TTF_Font* font = Font(pixelSize);
    if (font == nullptr) return {};
    const SDL_Color white{255, 255, 255, 255};
    // Alignment is state of the font, which texts of the same size share, so it is set before each
    // rendering.
    TTF_SetFontWrappedAlign(font, column == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                  : column == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                : TTF_WRAPPED_ALIGN_RIGHT);
    // A wrap length of 0 breaks lines only where the text has line breaks.
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(
        font, text.c_str(), white, static_cast<Uint32>(std::max(0, wrapWidth)));
    if (rendered == nullptr) return {};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (rgba == nullptr) return {};

    Texture t;
    t.width = rgba->w;
    t.height = rgba->h;
    glGenTextures(1, &t.texture);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Rows may be padded, and GL counts row length in pixels, hence the pitch over 4. It is put
    // back to 0 below because it is global state that would skew later uploads.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    Entry entry{t, {}, frame_};
    entry.alpha.resize(static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height));
    // Alpha is the fourth byte of a texel. With a width of 7 and a pitch of 32, texel (2, 1) is
    // read from byte 43 and stored at index 9, without the padding.
    const auto* pixels = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x)
            entry.alpha[static_cast<std::size_t>(y * t.width + x)] =
                pixels[static_cast<std::size_t>(y * rgba->pitch + x * 4 + 3)];
    SDL_FreeSurface(rgba);
    entry.texture.serial = ++serials_;
    auto placed = entries_.emplace(std::move(key), std::move(entry)).first;
    // Set only once the entry is in the map: its nodes don't move, so the pointer holds until
    // EndFrame erases the entry.
    placed->second.texture.alpha = placed->second.alpha.data();
    return placed->second.texture;
}

void TextRenderer::EndFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // An entry last used at frame 10 survives count 130 and goes at 131.
        if (frame_ - it->second.lastUsed > kUnusedFrames) {
            glDeleteTextures(1, &it->second.texture.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace desktop
