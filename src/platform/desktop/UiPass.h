#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/desktop/GlProgram.h"
#include "platform/desktop/RenderFrame.h"

namespace desktop {

class TextRenderer;
class TextureCache;

// What the last frame's interface cost.
struct UiStats {
    int items = 0;      // items looked at
    int kept = 0;       // shown from kept layers
    int drawn = 0;      // drawn straight onto the window, being on the move
    int under = 0;      // drawn into the 3D view before it is stretched
    int layers = 0;     // kept layers blended onto the window
    int repainted = 0;  // pixels of kept layers painted again
    int shown = 0;      // pixels of kept layers blended onto the window
};

// The interface over the finished 3D view: every UI item of a frame in list order, in window
// pixels, blended over what the window holds.
//
// Most of a HUD stands still for seconds on end while the world behind it moves, and on a
// software renderer each of its stacked, translucent layers costs every pixel it covers at the
// window's full resolution. So what stands still is kept, already stacked, in layers the size
// of the window, and each frame blends only those layers' covered pixels onto the window, once
// each. An item whose look changed once (the timer's next second, a pressed button) is painted
// again into its layer, together with whatever it overlaps there; one that keeps changing (a
// knob under a thumb, a fading shade) is drawn straight onto the window every frame until it
// settles, and kept items above it go into a later layer. Layers hold colour times alpha, so
// stacking into a layer and blending the layer on is the same blend as drawing the items one
// by one.
class UiPass {
public:
    UiPass() = default;
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    // Needs a current GL context. False with the reason in error. windowOrder: the context can
    // make textures in the window's byte order (blue, green, red, alpha).
    bool Init(bool windowOrder, std::string& error);
    // Off, every item is drawn straight onto the window every frame, at the window's size.
    void SetKeep(bool keep) { keep_ = keep; }
    // Before the frame's 3D view: works out what changed since the last frame and paints it
    // into the kept layers, so that the window's drawing never waits for those layers. Leaves
    // the window's frame buffer bound.
    // sceneScale is the share of the window's size the 3D view is drawn at before it is
    // stretched (1: drawn at the window's size).
    void Prepare(const std::vector<UiItem>& items, int width, int height, TextureCache& textures,
                 TextRenderer* text, float sceneScale = 1.0f);
    // Into the 3D view's own frame buffer, before it is stretched onto the window: pictures
    // that are only soft light and shade over the whole screen (the damage vignette), whose
    // pixels at the 3D view's size are the same picture, for a fraction of the pixels. Only
    // those with nothing drawn before them where they show.
    void DrawUnder(const std::vector<UiItem>& items, unsigned framebuffer, int sceneWidth,
                   int sceneHeight);
    // Draws the items over the window's frame buffer, width x height pixels (after Prepare of
    // the same items, or it prepares them itself); text is left out without a text renderer.
    // The items looked at.
    int Draw(const std::vector<UiItem>& items, int width, int height, TextureCache& textures,
             TextRenderer* text);
    const UiStats& stats() const { return stats_; }

private:
    static constexpr int kTextured = 1, kCorner = 2, kRadial = 4;
    static constexpr int kMaxLayers = 4;
    // Pixel rows and columns a layer's covered area is rounded out to.
    static constexpr int kCell = 8;

    // Whole window pixels, x0/y0 inclusive, x1/y1 exclusive, y down.
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool Empty() const { return x1 <= x0 || y1 <= y0; }
        bool Overlaps(const Box& o) const {
            return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
        }
        int Area() const { return Empty() ? 0 : (x1 - x0) * (y1 - y0); }
    };
    // Where each item of this frame goes.
    struct Placed {
        unsigned texture = 0;
        engine::Vec2 at{0.0f}, size{0.0f};
        bool text = false;
        bool visible = false;
        Box box;
        int layer = -1;  // the kept frame buffer it is painted in; -1: drawn straight on
        int slot = 0;    // its layer in stacking order; drawn straight on, after that layer
        bool fresh = false, changed = false;  // new this frame; its look changed
        bool under = false;                   // drawn with the 3D view, under everything
        // A text's glyph alpha, a byte a texel, and which rendering of it that is.
        const std::uint8_t* glyphs = nullptr;
        std::uint64_t glyphSerial = 0;
    };
    // An item as it was last frame, by the graphic it shows and its count among that
    // graphic's items.
    using Key = std::pair<const void*, int>;
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<const void*>()(k.first) ^ (std::hash<int>()(k.second) * 31u);
        }
    };
    struct Seen {
        UiItem look;
        Box box;
        int layer = -1;
        int index = 0;              // in the list
        std::uint64_t changes = 0;  // one bit a frame, the newest lowest: its look changed
        std::int64_t frame = 0;
    };
    struct Layer {
        unsigned texture = 0, framebuffer = 0;
        bool complete = false;
        std::vector<Box> dirty;
        int first = 0, count = 0;  // its vertices in the shown-area buffer
        std::int64_t lastUsed = 0;
    };

    GlProgram* Program(int look, std::string& error);
    void Place(const UiItem& item, Placed& p, TextureCache& textures, TextRenderer* text) const;
    void Plan(const std::vector<UiItem>& items);
    bool Soft(const UiItem& item, const Placed& p, float sceneScale) const;
    // Where a picture or a text is fully transparent: a table of how many of its texels show,
    // summed from its top-left corner, made once per picture.
    struct Opacity {
        const std::uint8_t* alpha = nullptr;
        std::uint64_t version = 0;
        int width = 0, height = 0;
        std::vector<int> sums;  // (width + 1) x (height + 1)
        std::int64_t lastUsed = 0;
    };
    const Opacity* OpacityOf(const UiItem& item, const Placed& p);
    // Whether any texel the pixels of box sample shows, for a picture placed at p and turned.
    static bool ShowsIn(const Opacity& o, const Placed& p, float rotation, const Box& box);
    // Whether the item's pixels are a rounded rect the shader cuts out (and it is not turned).
    static bool Rounded(const UiItem& item, const Placed& p);
    // Whether any pixel of box shows some of that rounded rect.
    static bool OutlineShowsIn(const UiItem& item, const Placed& p, const Box& box);
    // The layer's frame buffer, made on first use; false where none can be had.
    bool MakeLayer(int index);
    void FreeLayer(Layer& layer);
    void FreeLayers();
    void MarkDirty(int layer, const Box& box);
    void Repaint(const std::vector<UiItem>& items);
    void Cover(const std::vector<UiItem>& items);
    void Begin();
    void End();
    void DrawItem(const UiItem& item, const Placed& p);
    void DrawQuad(const UiItem& item, unsigned texture, engine::Vec2 position, engine::Vec2 size,
                  bool text);

    std::array<GlProgram, 8> variants_;
    GlProgram blit_;
    GlProgram* current_ = nullptr;
    int width_ = 0, height_ = 0;
    unsigned quadVao_ = 0, quadVbo_ = 0;
    unsigned coverVao_ = 0, coverVbo_ = 0;
    bool shaderErrorSaid_ = false;
    bool keep_ = true;

    std::vector<Placed> placed_;
    const std::vector<UiItem>* prepared_ = nullptr;
    std::unordered_map<Key, Seen, KeyHash> seen_;
    std::vector<Seen*> seenOf_;  // each item's
    // The kept frame buffer of each layer, in stacking order, and how many layers are in use.
    std::array<int, kMaxLayers> order_{};
    int slots_ = 0;
    bool usable_ = true;  // frame buffers can be had
    bool windowOrder_ = false;
    bool underDrawn_ = false;
    std::unordered_map<const void*, int> counts_;
    std::array<Layer, kMaxLayers> layers_;
    bool layersFailedSaid_ = false;
    std::vector<std::uint8_t> cells_;
    std::unordered_map<const void*, Opacity> opacity_;
    std::vector<float> cover_, uploaded_;
    bool coverStale_ = true;
    UiStats covered_;  // the counts of the last cells worked out
    std::int64_t frame_ = 0;
    UiStats stats_;
};

}  // namespace desktop
