#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace desktop {

// Text through SDL2_ttf in DejaVu Sans. Each distinct (text, pixel size, wrap width) is
// rendered once into an alpha texture and kept while it is drawn; texts tinted by the UI
// colour in the shader, so a colour change costs nothing.
class TextRenderer {
public:
    struct Texture {
        unsigned texture = 0;
        int width = 0;
        int height = 0;
        // The texture's alpha, a byte a texel, top row first, while the text is kept: where
        // its glyphs are, for a caller that blends only what shows. serial tells one kept text
        // from another that later takes the same memory.
        const std::uint8_t* alpha = nullptr;
        std::uint64_t serial = 0;
    };

    TextRenderer() = default;
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Opens the font; false with the reason in error.
    bool Open(const std::string& fontPath, std::string& error);
    // The texture of a text in white; an empty texture for an empty text. wrapWidth 0 keeps
    // the text on its lines as written; column 0, 1 or 2 aligns its lines left, centred or
    // right.
    Texture Get(const std::string& text, int pixelSize, int wrapWidth, int column);
    void EndFrame();

    static const char* DefaultFontPath();

private:
    TTF_Font* Font(int pixelSize);

    struct Entry {
        Texture texture;
        std::vector<std::uint8_t> alpha;
        std::int64_t lastUsed = 0;
    };
    using Key = std::tuple<std::string, int, int, int>;
    std::string fontPath_;
    std::map<int, TTF_Font*> fonts_;
    std::map<Key, Entry> entries_;
    std::int64_t frame_ = 0;
    std::uint64_t serials_ = 0;
    bool opened_ = false;
};

}  // namespace desktop
