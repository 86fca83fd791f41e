#pragma once

#include <cstdint>
#include <unordered_map>

#include "platform/desktop/RenderFrame.h"

namespace desktop {

// GL textures for the pixel buffers that materials and UI images show, keyed by the buffer's
// identity. A buffer whose version changed is uploaded again; one not drawn for a while is
// released, so textures of destroyed objects do not pile up.
class TextureCache {
public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The GL texture for ref, uploading it when new or changed.
    unsigned Get(const TextureRef& ref);
    // A 1x1 white texture, for untextured draws.
    unsigned White();
    // Called once a frame: frees textures unused for many frames.
    void EndFrame();
    int size() const { return static_cast<int>(entries_.size()); }

private:
    struct Entry {
        unsigned texture = 0;
        std::uint32_t version = 0;
        int width = 0, height = 0;
        std::int64_t lastUsed = 0;
    };
    std::unordered_map<const void*, Entry> entries_;
    unsigned white_ = 0;
    std::int64_t frame_ = 0;
};

}  // namespace desktop
