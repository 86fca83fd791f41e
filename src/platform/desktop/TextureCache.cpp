/*
 * Keeps one GL texture per TextureRef key and uploads pixels only when the key is new or its
 * version or size has changed. Get stamps the entry with the current frame; EndFrame advances that
 * count and deletes entries left unused too long, which a later Get uploads afresh.
 */
#include "platform/desktop/TextureCache.h"

#include <epoxy/gl.h>

namespace desktop {

namespace {

constexpr std::int64_t kUnusedFrames = 300;

void Upload(unsigned texture, int width, int height, const std::uint8_t* rgba, bool smooth,
            bool mipmaps, bool resize) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // glTexSubImage2D writes into existing storage, so it serves only when the size is unchanged;
    // a new texture or size needs glTexImage2D to allocate.
    if (resize)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    else
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    // A tiled surface seen at a distance or a slant would sparkle without its smaller copies.
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    // A mipmap filter on a texture without its smaller levels would leave it incomplete, so it is
    // chosen only when they were generated.
    glTexParameteri(
        GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
        mipmaps ? (smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

}  // namespace

TextureCache::~TextureCache() {
    for (auto& [key, e] : entries_)
        glDeleteTextures(1, &e.texture);
    if (white_ != 0) glDeleteTextures(1, &white_);
}

unsigned TextureCache::Get(const TextureRef& ref) {
    if (!ref || ref.width <= 0 || ref.height <= 0) return White();
    // A new key gets an entry whose texture is 0, which marks it as not yet created.
    Entry& e = entries_[ref.key];
    e.lastUsed = frame_;
    if (e.texture == 0) {
        glGenTextures(1, &e.texture);
        Upload(e.texture, ref.width, ref.height, ref.rgba, ref.smooth, ref.mipmaps, true);
    } else if (e.version != ref.version || e.width != ref.width || e.height != ref.height) {
        Upload(e.texture, ref.width, ref.height, ref.rgba, ref.smooth, ref.mipmaps,
               e.width != ref.width || e.height != ref.height);
    }
    e.version = ref.version;
    e.width = ref.width;
    e.height = ref.height;
    return e.texture;
}

// Made on first use and held outside entries_, so EndFrame doesn't age it out.
unsigned TextureCache::White() {
    if (white_ == 0) {
        const std::uint8_t pixel[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_);
        Upload(white_, 1, 1, pixel, false, false, true);
    }
    return white_;
}

void TextureCache::EndFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // An entry last used at frame 5 is still kept at count 305 and deleted at 306.
        if (frame_ - it->second.lastUsed > kUnusedFrames) {
            glDeleteTextures(1, &it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace desktop
