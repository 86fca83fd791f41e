#include "platform/desktop/UiPass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>

#include "platform/desktop/GlApi.h"
#include "platform/desktop/TextRenderer.h"
#include "platform/desktop/TextureCache.h"

namespace desktop {

using engine::Vec2;

namespace {

constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aCorner;  // 0..1
uniform vec4 uRect;     // x, y, width, height in window pixels, y down
uniform vec2 uScreen;   // window size in pixels
uniform float uRotation;  // radians, about the rect's centre
out vec2 vUv;
out vec2 vLocal;  // pixels from the rect's centre
void main() {
    vec2 halfSize = uRect.zw * 0.5;
    vec2 local = (aCorner - 0.5) * uRect.zw;
    float c = cos(uRotation), s = sin(uRotation);
    vec2 p = uRect.xy + halfSize + vec2(c * local.x + s * local.y, -s * local.x + c * local.y);
    vUv = aCorner;
    vLocal = local;
    gl_Position = vec4(p.x / uScreen.x * 2.0 - 1.0, 1.0 - p.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec2 vLocal;
uniform sampler2D uTexture;
uniform vec4 uColor;
// The rounded rect: its centre from the drawn rect's centre and its half size, in pixels;
// and the radius of each corner, top-left, top-right, bottom-right, bottom-left.
uniform vec4 uShape;
uniform vec4 uCorners;
uniform float uOutline;  // above 0: only a frame this wide inside the outline
uniform vec3 uFill;        // x: 1 for a radial fill; y, z: the arc shown, in turns
out vec4 fragColor;
// A variant for each of TEXTURED, CORNER and RADIAL: most of the interface is plain panels,
// and every pixel of them drawn at full resolution is paid for on a software renderer.
void main() {
#if RADIAL
    float t = fract(atan(vLocal.x, -vLocal.y) / 6.2831853 + 1.0);  // clockwise from the top
    if (fract(t - uFill.y + 1.0) > uFill.z - uFill.y) discard;
#endif
#if TEXTURED
    vec4 color = texture(uTexture, vUv) * uColor;
#else
    vec4 color = uColor;
#endif
#if CORNER
    // The distance out of the rounded rect, so the edge pixel takes the share of it inside.
    vec2 p = vLocal - uShape.xy;
    float r = p.y < 0.0 ? (p.x < 0.0 ? uCorners.x : uCorners.y)
                        : (p.x < 0.0 ? uCorners.w : uCorners.z);
    vec2 q = abs(p) - (uShape.zw - vec2(r));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    color.a *= clamp(0.5 - d, 0.0, 1.0);
    if (uOutline > 0.0) color.a *= clamp(0.5 + d + uOutline, 0.0, 1.0);
#endif
    fragColor = color;
}
)";

// A kept layer is the window's size, so each pixel takes its own texel, unfiltered. Rects of
// two triangles, a plain texture read at an interpolated coordinate, a layer in the window's
// byte order: the form a software renderer copies row by row instead of pixel by pixel.
constexpr const char* kBlitVertex = R"(
layout(location = 0) in vec2 aPixel;  // window pixels, y down
uniform vec2 uScreen;
out vec2 vUv;
void main() {
    vUv = vec2(aPixel.x / uScreen.x, 1.0 - aPixel.y / uScreen.y);
    gl_Position = vec4(vUv * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kBlitFragment = R"(
in vec2 vUv;
uniform sampler2D uLayer;
out vec4 fragColor;
void main() {
    fragColor = texture(uLayer, vUv);
}
)";

// Frames, newest lowest, in which an item's look must have changed twice for it to count as
// on the move: a timer's second or a tap is painted into its layer, a drag is drawn live.
constexpr std::uint64_t kRecent = 0xffffu;
// Frames a kept layer may go unused before its pixels are let go.
constexpr std::int64_t kUnusedFrames = 300;

bool SameLook(const UiItem& a, const UiItem& b) {
    return a.kind == b.kind && a.position == b.position && a.size == b.size && a.color == b.color &&
           a.rotation == b.rotation && a.cornerRadius == b.cornerRadius &&
           a.roundedCorners == b.roundedCorners && a.shapeOffset == b.shapeOffset &&
           a.shapeSize == b.shapeSize && a.outline == b.outline && a.texture.key == b.texture.key &&
           a.texture.version == b.texture.version && a.texture.width == b.texture.width &&
           a.texture.height == b.texture.height && a.texture.rgba == b.texture.rgba &&
           a.texture.smooth == b.texture.smooth && a.fill == b.fill && a.fillStart == b.fillStart &&
           a.fillEnd == b.fillEnd && a.text == b.text && a.fontSize == b.fontSize &&
           a.align == b.align && a.wrap == b.wrap;
}

}  // namespace

UiPass::~UiPass() {
    FreeLayers();
    for (unsigned vao : {quadVao_, coverVao_})
        if (vao != 0) glDeleteVertexArrays(1, &vao);
    for (unsigned vbo : {quadVbo_, coverVbo_})
        if (vbo != 0) glDeleteBuffers(1, &vbo);
}

bool UiPass::Init(bool windowOrder, std::string& error) {
    windowOrder_ = windowOrder;
    if (Program(kTextured | kCorner | kRadial, error) == nullptr ||
        !blit_.Build("ui layer", kBlitVertex, kBlitFragment, error))
        return false;
    const float corners[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadVbo_);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glGenVertexArrays(1, &coverVao_);
    glGenBuffers(1, &coverVbo_);
    glBindVertexArray(coverVao_);
    glBindBuffer(GL_ARRAY_BUFFER, coverVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
    return true;
}

void UiPass::Place(const UiItem& item, Placed& p, TextureCache& textures,
                   TextRenderer* text) const {
    p = {};
    // A fully transparent panel shows nothing: none of its pixels are shaded.
    if (!(item.color.a > 0.0f)) return;
    if (item.kind != UiItem::Kind::Text) {
        p.texture = item.kind == UiItem::Kind::Image ? textures.Get(item.texture) : 0;
        p.at = item.position;
        p.size = item.size;
    } else {
        if (text == nullptr || item.text.empty()) return;
        const int column = static_cast<int>(item.align) % 3;
        const int row = static_cast<int>(item.align) / 3;
        const int wrap = item.wrap ? static_cast<int>(item.size.x) : 0;
        auto t = text->Get(item.text, static_cast<int>(std::lround(item.fontSize)), wrap, column);
        if (t.texture == 0) return;
        p.texture = t.texture;
        p.text = true;
        p.glyphs = t.alpha;
        p.glyphSerial = t.serial;
        p.size = Vec2{static_cast<float>(t.width), static_cast<float>(t.height)};
        const Vec2 slack = item.size - p.size;
        p.at = item.position + Vec2{slack.x * 0.5f * static_cast<float>(column),
                                    slack.y * 0.5f * static_cast<float>(row)};
        // Whole pixels keep glyphs as sharp as they were rasterised.
        p.at = glm::floor(p.at + 0.5f);
    }
    if (!(p.size.x > 0.0f && p.size.y > 0.0f)) return;
    p.visible = true;
    // The pixels a turned rect can touch, with one to spare for rounding.
    const Vec2 half = p.size * 0.5f, centre = p.at + half;
    const float turn = item.rotation * engine::math::kDeg2Rad;
    const float c = std::abs(std::cos(turn)), s = std::abs(std::sin(turn));
    const Vec2 reach =
        item.rotation == 0.0f ? half : Vec2{c * half.x + s * half.y, s * half.x + c * half.y};
    const Vec2 low = glm::floor(centre - reach) - 1.0f, high = glm::ceil(centre + reach) + 1.0f;
    auto clampTo = [](float v, int most) {
        return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(most)));
    };
    p.box = Box{clampTo(low.x, width_), clampTo(low.y, height_), clampTo(high.x, width_),
                clampTo(high.y, height_)};
}

bool UiPass::MakeLayer(int index) {
    Layer& layer = layers_[static_cast<std::size_t>(index)];
    layer.lastUsed = frame_;
    if (layer.framebuffer != 0) return layer.complete;
    glGenTextures(1, &layer.texture);
    glGenFramebuffers(1, &layer.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, layer.framebuffer);
    // In the window's byte order where the context can render to it, else the one every
    // context can.
    for (bool windowOrder : {true, false}) {
        if (windowOrder && !windowOrder_) continue;
        glBindTexture(GL_TEXTURE_2D, layer.texture);
        if (windowOrder)
            glTexImage2D(GL_TEXTURE_2D, 0, WindowOrderInternalFormat(), width_, height_, 0,
                         WindowOrderFormat(), GL_UNSIGNED_BYTE, nullptr);
        else
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, layer.texture,
                               0);
        layer.complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (layer.complete) break;
        windowOrder_ = false;
        TakeGlErrors();  // a refused format is not an error of the frame's
    }
    if (layer.complete) {
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    } else if (!layersFailedSaid_) {
        std::fprintf(stderr,
                     "final-shot: the interface cannot keep layers here (frame buffer "
                     "incomplete); it is drawn item by item\n");
        layersFailedSaid_ = true;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return layer.complete;
}

void UiPass::FreeLayer(Layer& layer) {
    if (layer.framebuffer != 0) glDeleteFramebuffers(1, &layer.framebuffer);
    if (layer.texture != 0) glDeleteTextures(1, &layer.texture);
    layer = Layer{};
    coverStale_ = true;
}

void UiPass::FreeLayers() {
    for (Layer& layer : layers_)
        FreeLayer(layer);
}

void UiPass::MarkDirty(int layer, const Box& box) {
    if (layer < 0 || box.Empty()) return;
    layers_[static_cast<std::size_t>(layer)].dirty.push_back(box);
    coverStale_ = true;
}

void UiPass::Plan(const std::vector<UiItem>& items) {
    counts_.clear();
    // First where each item goes in stacking order: kept items go into the current layer
    // unless something drawn straight on since that layer began lies under them, which then
    // has to stay under them: they open the next layer.
    int slot = 0, slots = 0;
    std::vector<Box> onTop;
    seenOf_.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const UiItem& item = items[i];
        Placed& p = placed_[i];
        const Key key{item.source, counts_[item.source]++};
        auto [it, added] = seen_.try_emplace(key);
        Seen& s = it->second;
        seenOf_[i] = &s;
        p.fresh = added;
        p.changed = !added && !SameLook(s.look, item);
        // A newcomer counts as still: a panel coming up is painted into its layer once.
        s.changes = added ? 0 : (s.changes << 1) | (p.changed ? 1u : 0u);
        const bool restless = std::popcount(s.changes & kRecent) >= 2;
        p.layer = -1;
        if (p.visible && !p.under && keep_ && usable_ && !restless) {
            const bool under = std::any_of(onTop.begin(), onTop.end(),
                                           [&](const Box& b) { return b.Overlaps(p.box); });
            if (!under) {
                p.layer = slot;
            } else if (slot + 1 < kMaxLayers) {
                ++slot;
                onTop.clear();
                p.layer = slot;
            }
            // else no layer is left above what it lies on: it is drawn straight on too.
        }
        p.slot = slot;
        if (p.visible && !p.under && p.layer < 0) onTop.push_back(p.box);
        if (p.layer >= 0) slots = std::max(slots, slot + 1);
    }

    // Then which kept frame buffer each layer is painted in: the one that holds most of its
    // items already, so that a layer opening or closing below repaints nothing above it.
    std::array<std::array<int, kMaxLayers>, kMaxLayers> votes{};
    for (std::size_t i = 0; i < items.size(); ++i)
        if (placed_[i].layer >= 0 && seenOf_[i]->layer >= 0)
            ++votes[static_cast<std::size_t>(placed_[i].layer)]
                   [static_cast<std::size_t>(seenOf_[i]->layer)];
    order_.fill(-1);
    std::array<bool, kMaxLayers> taken{};
    for (int round = 0; round < slots; ++round) {
        int bestSlot = -1, bestLayer = -1, best = -1;
        for (int l = 0; l < slots; ++l) {
            if (order_[static_cast<std::size_t>(l)] >= 0) continue;
            for (int t = 0; t < kMaxLayers; ++t)
                if (!taken[static_cast<std::size_t>(t)] &&
                    votes[static_cast<std::size_t>(l)][static_cast<std::size_t>(t)] > best) {
                    best = votes[static_cast<std::size_t>(l)][static_cast<std::size_t>(t)];
                    bestSlot = l;
                    bestLayer = t;
                }
        }
        order_[static_cast<std::size_t>(bestSlot)] = bestLayer;
        taken[static_cast<std::size_t>(bestLayer)] = true;
    }
    for (int l = 0; l < slots; ++l)
        if (!MakeLayer(order_[static_cast<std::size_t>(l)])) usable_ = false;
    if (!usable_) {
        // Without frame buffers to keep layers in, everything is drawn item by item.
        for (Placed& p : placed_)
            p.layer = -1;
        slots = 0;
    }
    slots_ = slots;

    // Last what has to be painted again: wherever an item came, went, changed its look, its
    // layer or its place in the stack.
    int lastIndex = -1;
    for (std::size_t i = 0; i < items.size(); ++i) {
        Placed& p = placed_[i];
        Seen& s = *seenOf_[i];
        if (p.layer >= 0) p.layer = order_[static_cast<std::size_t>(p.layer)];
        bool moved = false;
        if (!p.fresh) {
            if (s.index < lastIndex)
                moved = true;
            else
                lastIndex = s.index;
        }
        const bool restack = p.fresh || p.changed || moved || s.layer != p.layer;
        if (restack) {
            if (!p.fresh) MarkDirty(s.layer, s.box);
            MarkDirty(p.layer, p.box);
        }
        if (p.fresh || p.changed) s.look = items[i];
        s.box = p.box;
        s.layer = p.layer;
        s.index = static_cast<int>(i);
        s.frame = frame_;
    }
    // What is gone leaves its pixels to be painted over.
    for (auto it = seen_.begin(); it != seen_.end();) {
        if (it->second.frame != frame_) {
            MarkDirty(it->second.layer, it->second.box);
            it = seen_.erase(it);
        } else {
            ++it;
        }
    }
}

void UiPass::Repaint(const std::vector<UiItem>& items) {
    bool bound = false;
    for (int l = 0; l < kMaxLayers; ++l) {
        Layer& layer = layers_[static_cast<std::size_t>(l)];
        if (layer.framebuffer == 0) layer.dirty.clear();  // nothing kept there to mend
        if (layer.dirty.empty()) continue;
        // Overlapping boxes are painted once, as one.
        std::vector<Box>& boxes = layer.dirty;
        for (bool merged = true; merged;) {
            merged = false;
            for (std::size_t a = 0; a < boxes.size() && !merged; ++a)
                for (std::size_t b = a + 1; b < boxes.size() && !merged; ++b)
                    if (boxes[a].Overlaps(boxes[b])) {
                        boxes[a] = Box{
                            std::min(boxes[a].x0, boxes[b].x0), std::min(boxes[a].y0, boxes[b].y0),
                            std::max(boxes[a].x1, boxes[b].x1), std::max(boxes[a].y1, boxes[b].y1)};
                        boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(b));
                        merged = true;
                    }
        }
        if (!bound) {
            Begin();
            // Colour times alpha, and the share of what is behind that shows through.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
            glEnable(GL_SCISSOR_TEST);
            glClearColor(0, 0, 0, 0);
            bound = true;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, layer.framebuffer);
        for (const Box& box : boxes) {
            glScissor(box.x0, height_ - box.y1, box.x1 - box.x0, box.y1 - box.y0);
            glClear(GL_COLOR_BUFFER_BIT);
            for (std::size_t i = 0; i < items.size(); ++i)
                if (placed_[i].layer == l && placed_[i].box.Overlaps(box))
                    DrawItem(items[i], placed_[i]);
            stats_.repainted += box.Area();
        }
        boxes.clear();
    }
    if (bound) End();
}

void UiPass::Cover(const std::vector<UiItem>& items) {
    // Each layer shows only the cells its items touch, as few rects as rows of cells allow.
    const int columns = (width_ + kCell - 1) / kCell, rows = (height_ + kCell - 1) / kCell;
    cover_.clear();
    struct Run {
        int x0, x1, y0, y1;
    };
    std::vector<Run> open, next;
    auto emit = [&](const Run& r) {
        const float x0 = static_cast<float>(r.x0 * kCell), y0 = static_cast<float>(r.y0 * kCell);
        const float x1 = static_cast<float>(std::min(r.x1 * kCell, width_));
        const float y1 = static_cast<float>(std::min(r.y1 * kCell, height_));
        cover_.insert(cover_.end(), {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1});
        stats_.shown += static_cast<int>((x1 - x0) * (y1 - y0));
    };
    std::erase_if(opacity_,
                  [&](const auto& e) { return frame_ - e.second.lastUsed > kUnusedFrames; });
    for (Layer& layer : layers_)
        if (layer.framebuffer != 0 && frame_ - layer.lastUsed > kUnusedFrames) FreeLayer(layer);
    // Nothing came, went or changed in any layer: the cells are last frame's.
    if (!coverStale_) {
        stats_.kept = covered_.kept;
        stats_.layers = covered_.layers;
        stats_.shown = covered_.shown;
        return;
    }
    coverStale_ = false;
    for (Layer& layer : layers_)
        layer.count = 0;
    for (int slot = 0; slot < slots_; ++slot) {
        const int l = order_[static_cast<std::size_t>(slot)];
        Layer& layer = layers_[static_cast<std::size_t>(l)];
        layer.first = static_cast<int>(cover_.size() / 2);
        cells_.assign(static_cast<std::size_t>(columns * rows), 0);
        for (std::size_t i = 0; i < placed_.size(); ++i) {
            const Placed& p = placed_[i];
            if (p.layer != l) continue;
            ++stats_.kept;
            // A picture's fully transparent cells (a round button's corners) add nothing, nor
            // do the cells a rounded rect leaves out (past its corners, inside a frame).
            const Opacity* opacity = OpacityOf(items[i], p);
            const bool shaped = Rounded(items[i], p);
            for (int y = p.box.y0 / kCell; y < (p.box.y1 + kCell - 1) / kCell; ++y)
                for (int x = p.box.x0 / kCell; x < (p.box.x1 + kCell - 1) / kCell; ++x) {
                    std::uint8_t& cell = cells_[static_cast<std::size_t>(y * columns + x)];
                    if (cell != 0) continue;
                    const Box box{x * kCell, y * kCell, (x + 1) * kCell, (y + 1) * kCell};
                    if ((opacity == nullptr || ShowsIn(*opacity, p, items[i].rotation, box)) &&
                        (!shaped || OutlineShowsIn(items[i], p, box)))
                        cell = 1;
                }
        }
        ++stats_.layers;
        open.clear();
        for (int y = 0; y <= rows; ++y) {
            next.clear();
            for (int x = 0; y < rows && x < columns;) {
                if (cells_[static_cast<std::size_t>(y * columns + x)] == 0) {
                    ++x;
                    continue;
                }
                int end = x;
                while (end < columns && cells_[static_cast<std::size_t>(y * columns + end)] != 0)
                    ++end;
                auto same = std::find_if(open.begin(), open.end(),
                                         [&](const Run& r) { return r.x0 == x && r.x1 == end; });
                if (same != open.end()) {
                    next.push_back(Run{x, end, same->y0, y + 1});
                    open.erase(same);
                } else {
                    next.push_back(Run{x, end, y, y + 1});
                }
                x = end;
            }
            for (const Run& r : open)
                emit(r);
            std::swap(open, next);
        }
        layer.count = static_cast<int>(cover_.size() / 2) - layer.first;
    }
    covered_ = stats_;
    if (cover_ != uploaded_) {
        glBindBuffer(GL_ARRAY_BUFFER, coverVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(cover_.size() * sizeof(float)),
                     cover_.data(), GL_DYNAMIC_DRAW);
        uploaded_ = cover_;
    }
}

bool UiPass::Soft(const UiItem& item, const Placed& p, float sceneScale) const {
    // Magnified even at the 3D view's size, a smooth picture is drawn from the same texels
    // either way; only the screen-filling ones are worth it.
    if (!keep_ || !(sceneScale < 1.0f) || !p.visible || item.kind != UiItem::Kind::Image ||
        !item.texture.smooth || item.cornerRadius > 0.0f || item.rotation != 0.0f ||
        item.fill != FillMethod::None)
        return false;
    const float w = static_cast<float>(item.texture.width) / sceneScale;
    const float h = static_cast<float>(item.texture.height) / sceneScale;
    return p.size.x >= w && p.size.y >= h && p.box.Area() * 2 >= width_ * height_;
}

const UiPass::Opacity* UiPass::OpacityOf(const UiItem& item, const Placed& p) {
    const std::uint8_t* alpha = nullptr;
    std::uint64_t version = 0;
    int width = 0, height = 0, stride = 4;
    if (p.text) {
        // Words show only where their glyphs are: the box of a caption is mostly clear.
        alpha = p.glyphs;
        version = p.glyphSerial;
        width = static_cast<int>(p.size.x);
        height = static_cast<int>(p.size.y);
        stride = 1;
    } else if (const TextureRef& t = item.texture; item.kind == UiItem::Kind::Image && t) {
        // A radial fill only hides more of the picture, so its texels still bound what shows.
        alpha = t.rgba + 3;
        version = t.version;
        width = t.width;
        height = t.height;
    }
    if (alpha == nullptr || width <= 0 || height <= 0) return nullptr;
    Opacity& o = opacity_[p.text ? static_cast<const void*>(p.glyphs) : item.texture.key];
    o.lastUsed = frame_;
    if (o.alpha != alpha || o.version != version || o.width != width || o.height != height) {
        o.alpha = alpha;
        o.version = version;
        o.width = width;
        o.height = height;
        const auto row = static_cast<std::size_t>(width) + 1;
        o.sums.assign(row * (static_cast<std::size_t>(height) + 1), 0);
        for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y)
            for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x)
                o.sums[(y + 1) * row + x + 1] = (alpha[(y * static_cast<std::size_t>(width) + x) *
                                                       static_cast<std::size_t>(stride)] != 0
                                                     ? 1
                                                     : 0) +
                                                o.sums[y * row + x + 1] +
                                                o.sums[(y + 1) * row + x] - o.sums[y * row + x];
    }
    return &o;
}

bool UiPass::ShowsIn(const Opacity& o, const Placed& p, float rotation, const Box& box) {
    // The box in the picture's own unturned pixels, from its top-left corner: the bounds of
    // its corners turned back about the picture's centre.
    const Vec2 half = p.size * 0.5f, centre = p.at + half;
    const float turn = rotation * engine::math::kDeg2Rad;
    const float c = std::cos(turn), s = std::sin(turn);
    Vec2 low{1e30f}, high{-1e30f};
    for (const Vec2 corner :
         {Vec2{box.x0, box.y0}, Vec2{box.x1, box.y0}, Vec2{box.x0, box.y1}, Vec2{box.x1, box.y1}}) {
        const Vec2 d = corner - centre;
        const Vec2 local = Vec2{c * d.x - s * d.y, s * d.x + c * d.y} + half;
        low = glm::min(low, local);
        high = glm::max(high, local);
    }
    // The texels those pixels sample along one axis, one more each way for the filter.
    auto span = [](float from, float to, float size, int count) {
        const float scale = static_cast<float>(count) / size;
        const int lo = static_cast<int>(std::floor(from * scale)) - 1;
        const int hi = static_cast<int>(std::ceil(to * scale)) + 1;
        return std::pair{std::clamp(lo, 0, count), std::clamp(hi, 0, count)};
    };
    const auto [x0, x1] = span(low.x, high.x, p.size.x, o.width);
    const auto [y0, y1] = span(low.y, high.y, p.size.y, o.height);
    if (x1 <= x0 || y1 <= y0) return false;
    const auto row = static_cast<std::size_t>(o.width) + 1;
    auto at = [&](int x, int y) {
        return o.sums[static_cast<std::size_t>(y) * row + static_cast<std::size_t>(x)];
    };
    return at(x1, y1) - at(x0, y1) - at(x1, y0) + at(x0, y0) > 0;
}

bool UiPass::Rounded(const UiItem& item, const Placed& p) {
    // Turned ones are rare enough (none in the menus) to be left to their whole box.
    return !p.text && item.cornerRadius > 0.0f && (item.roundedCorners & 15) != 0 &&
           item.rotation == 0.0f;
}

bool UiPass::OutlineShowsIn(const UiItem& item, const Placed& p, const Box& box) {
    // As the shader reads it: the rounded rect's distance field, each pixel centre taking
    // 0.5 - d of its colour (and, in a frame, 0.5 + d + outline).
    const bool own = !(item.shapeSize.x > 0.0f && item.shapeSize.y > 0.0f);
    const Vec2 size = own ? p.size : item.shapeSize;
    const Vec2 centre = p.at + p.size * 0.5f + (own ? Vec2{0.0f} : item.shapeOffset);
    const Vec2 half = size * 0.5f;
    const float radius = std::min(item.cornerRadius, std::min(half.x, half.y));
    auto distance = [&](Vec2 at, float r) {
        const Vec2 q = glm::abs(at - centre) - (half - Vec2{r});
        return glm::length(glm::max(q, Vec2{0.0f})) + std::min(std::max(q.x, q.y), 0.0f) - r;
    };
    // The field grows with the distance from the centre along each axis, so over the box's
    // pixel centres it is least at the one nearest the centre and most at the farthest; a
    // square corner is the least round (the most covered), a rounded one the most.
    const Vec2 first{static_cast<float>(box.x0) + 0.5f, static_cast<float>(box.y0) + 0.5f};
    const Vec2 last{static_cast<float>(box.x1) - 0.5f, static_cast<float>(box.y1) - 0.5f};
    const bool anySquare = (item.roundedCorners & 15) != 15;
    const Vec2 nearest = glm::clamp(centre, first, last);
    if (distance(nearest, anySquare ? 0.0f : radius) >= 0.5f) return false;
    if (!(item.outline > 0.0f)) return true;
    const Vec2 farthest{
        std::abs(first.x - centre.x) > std::abs(last.x - centre.x) ? first.x : last.x,
        std::abs(first.y - centre.y) > std::abs(last.y - centre.y) ? first.y : last.y};
    return distance(farthest, radius) > -0.5f - item.outline;
}

void UiPass::DrawUnder(const std::vector<UiItem>& items, unsigned framebuffer, int sceneWidth,
                       int sceneHeight) {
    if (prepared_ != &items || placed_.size() != items.size()) return;
    bool begun = false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!placed_[i].under) continue;
        if (!begun) {
            Begin();
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
            // The window's pixels still place it: only the frame buffer is smaller.
            glViewport(0, 0, sceneWidth, sceneHeight);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            begun = true;
        }
        DrawItem(items[i], placed_[i]);
        ++stats_.under;
    }
    if (begun) {
        End();
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    }
    underDrawn_ = true;
}

void UiPass::Prepare(const std::vector<UiItem>& items, int width, int height,
                     TextureCache& textures, TextRenderer* text, float sceneScale) {
    ++frame_;
    stats_ = {};
    stats_.items = static_cast<int>(items.size());
    if (width != width_ || height != height_) {
        // Kept pixels of another window size fit nowhere: everything is painted afresh.
        FreeLayers();
        coverStale_ = true;
        seen_.clear();
        width_ = width;
        height_ = height;
    }
    placed_.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        Placed& p = placed_[i];
        Place(items[i], p, textures, text);
        if (!Soft(items[i], p, sceneScale)) continue;
        const Opacity* opacity = OpacityOf(items[i], p);
        p.under = opacity != nullptr &&
                  std::none_of(placed_.begin(), placed_.begin() + static_cast<std::ptrdiff_t>(i),
                               [&](const Placed& before) {
                                   return before.visible && !before.under &&
                                          before.box.Overlaps(p.box) &&
                                          ShowsIn(*opacity, p, 0.0f, before.box);
                               });
    }
    underDrawn_ = false;
    Plan(items);
    Repaint(items);
    Cover(items);
    prepared_ = &items;
}

void UiPass::Begin() {
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    current_ = nullptr;
    glBindVertexArray(quadVao_);
}

void UiPass::End() {
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

int UiPass::Draw(const std::vector<UiItem>& items, int width, int height, TextureCache& textures,
                 TextRenderer* text) {
    if (prepared_ != &items || placed_.size() != items.size() || width != width_ ||
        height != height_)
        Prepare(items, width, height, textures, text);
    prepared_ = nullptr;
    if (items.empty()) return 0;
    Begin();
    if (!underDrawn_) {
        // No 3D view was stretched after all: what was to go under the interface goes first.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        for (std::size_t i = 0; i < items.size(); ++i)
            if (placed_[i].under) DrawItem(items[i], placed_[i]);
    }
    int next = 0;  // the next kept layer to blend on, in stacking order
    auto blend = [&](int upTo) {
        for (; next <= upTo && next < slots_; ++next) {
            const Layer& layer =
                layers_[static_cast<std::size_t>(order_[static_cast<std::size_t>(next)])];
            if (layer.count == 0) continue;
            // Colour times alpha over what the window shows.
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            blit_.Use();
            glUniform1i(blit_.Uniform("uLayer"), 0);
            glUniform2f(blit_.Uniform("uScreen"), static_cast<float>(width_),
                        static_cast<float>(height_));
            current_ = &blit_;
            glBindTexture(GL_TEXTURE_2D, layer.texture);
            glBindVertexArray(coverVao_);
            glDrawArrays(GL_TRIANGLES, layer.first, layer.count);
            glBindVertexArray(quadVao_);
        }
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Placed& p = placed_[i];
        if (!p.visible || p.layer >= 0 || p.under) continue;
        blend(p.slot);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        DrawItem(items[i], p);
        ++stats_.drawn;
    }
    blend(slots_ - 1);
    End();
    return static_cast<int>(items.size());
}

void UiPass::DrawItem(const UiItem& item, const Placed& p) {
    DrawQuad(item, p.texture, p.at, p.size, p.text);
}

GlProgram* UiPass::Program(int look, std::string& error) {
    GlProgram& program = variants_[static_cast<std::size_t>(look & 7)];
    if (program.id() != 0) return &program;
    auto flag = [&](const char* name, int bit) {
        return std::string("#define ") + name + ((look & bit) != 0 ? " 1\n" : " 0\n");
    };
    const std::string defines =
        flag("TEXTURED", kTextured) + flag("CORNER", kCorner) + flag("RADIAL", kRadial);
    if (!program.Build("ui", kUiVertex, defines + kUiFragment, error)) return nullptr;
    return &program;
}

void UiPass::DrawQuad(const UiItem& item, unsigned texture, Vec2 position, Vec2 size, bool text) {
    const bool ownShape = !(item.shapeSize.x > 0.0f && item.shapeSize.y > 0.0f);
    const Vec2 shape = ownShape ? size : item.shapeSize;
    const Vec2 offset = ownShape ? Vec2{0.0f} : item.shapeOffset;
    const float corner = text || !(item.cornerRadius > 0.0f) || (item.roundedCorners & 15) == 0
                             ? 0.0f
                             : std::min(item.cornerRadius, std::min(shape.x, shape.y) * 0.5f);
    const bool radial = !text && item.fill == FillMethod::Radial;
    const int look =
        (texture != 0 ? kTextured : 0) | (corner > 0.0f ? kCorner : 0) | (radial ? kRadial : 0);
    std::string error;
    GlProgram* program = Program(look, error);
    if (program == nullptr) {
        if (!shaderErrorSaid_) std::fprintf(stderr, "final-shot: %s\n", error.c_str());
        shaderErrorSaid_ = true;
        return;
    }
    if (program != current_) {
        program->Use();
        glUniform1i(program->Uniform("uTexture"), 0);
        glUniform2f(program->Uniform("uScreen"), static_cast<float>(width_),
                    static_cast<float>(height_));
        current_ = program;
    }
    if (texture != 0) glBindTexture(GL_TEXTURE_2D, texture);
    glUniform4f(program->Uniform("uRect"), position.x, position.y, size.x, size.y);
    // Anticlockwise on a screen whose y grows downwards, as the frame's rotation reads.
    glUniform1f(program->Uniform("uRotation"), item.rotation * engine::math::kDeg2Rad);
    glUniform4f(program->Uniform("uColor"), item.color.r, item.color.g, item.color.b, item.color.a);
    if (corner > 0.0f) {
        auto radius = [&](int bit) { return (item.roundedCorners & bit) != 0 ? corner : 0.0f; };
        glUniform4f(program->Uniform("uShape"), offset.x, offset.y, shape.x * 0.5f, shape.y * 0.5f);
        glUniform4f(program->Uniform("uCorners"), radius(1), radius(2), radius(4), radius(8));
        glUniform1f(program->Uniform("uOutline"), item.outline);
    }
    glUniform3f(program->Uniform("uFill"), radial ? 1.0f : 0.0f, item.fillStart, item.fillEnd);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

}  // namespace desktop
