/*
 * Turns the live world into the plain lists of a RenderFrame (cameras, draws, lights, sky and UI),
 * so that the renderer needs nothing of the engine's objects. Collect drives each frame: after a
 * scene load it sets workers painting patterns and icons, then it gathers the scene, then the UI,
 * and last drops cache entries gone unused. Meshes, textures, materials, icons and patterns sit in
 * caches owned by the source, and the frame's references point into them. A reference therefore
 * holds only while its entry is neither refilled nor dropped. Keys and versions in the references
 * change when content does, which lets the receiver tell new data from old.
 */
#include "platform/desktop/WorldFrameSource.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/desktop/IconRaster.h"
#include "platform/engine/World.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/RenderSystem.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/ui/IconArt.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Label.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UiSystem.h"

namespace desktop {

namespace {

using engine::Vec3;
using engine::Vec4;

// Meshes, textures and icons not drawn for this many frames are let go.
constexpr std::int64_t kForgetAfter = 120;

// Every listed flag has its own case, with no default; Nothing leaves the switch and shares the
// final return with values outside the enum.
CameraClear ClearOf(engine::CameraClearFlags flags) {
    switch (flags) {
        case engine::CameraClearFlags::Skybox:
            return CameraClear::Sky;
        case engine::CameraClearFlags::SolidColor:
            return CameraClear::Color;
        case engine::CameraClearFlags::Depth:
            return CameraClear::DepthOnly;
        case engine::CameraClearFlags::Nothing:
            break;
    }
    return CameraClear::Nothing;
}

// Without a skybox material the sky colours and the exposure stay as SkyItem starts them, while
// ambient light and fog are still taken from the settings.
SkyItem SkyOf(const engine::RenderSettings& settings) {
    SkyItem sky;
    if (const engine::Material* m = settings.skybox.get()) {
        sky.zenith = Vec3(m->GetColor("_SkyTint"));
        sky.horizon = Vec3(m->GetColor("_HorizonColor"));
        sky.ground = Vec3(m->GetColor("_GroundColor"));
        sky.sun = Vec3(m->GetColor("_SunColor"));
        float exposure = m->GetFloat("_Exposure");
        // Zero, a negative number or NaN all fail the comparison and give 1, so a bad exposure
        // cannot black out the sky.
        sky.exposure = exposure > 0.0f ? exposure : 1.0f;
    }
    sky.ambient = Vec3(settings.ambientLight);
    sky.fogColor = Vec3(settings.fogColor);
    sky.fogDensity = settings.fogDensity;
    sky.fogStart = settings.fogStartDistance;
    sky.fogEnd = settings.fogEndDistance;
    // The density and distances above are copied even with fog off; the mode alone tells whether
    // they count.
    if (!settings.fog)
        sky.fog = FogMode::None;
    else if (settings.fogMode == engine::FogMode::Linear)
        sky.fog = FogMode::Linear;
    else if (settings.fogMode == engine::FogMode::Exponential)
        sky.fog = FogMode::Exponential;
    else
        sky.fog = FogMode::ExponentialSquared;
    return sky;
}

// Folds the two alignments into one number, row by row: Middle with Right is 1 * 3 + 2 = 5. The
// cast needs TextAlign to list its values in that order, top row first and left to right in each
// row.
TextAlign AlignOf(const engine::Label& label) {
    int column = label.horizontal == engine::HorizontalAlignment::Left     ? 0
                 : label.horizontal == engine::HorizontalAlignment::Center ? 1
                                                                           : 2;
    int row = label.vertical == engine::VerticalAlignment::Top      ? 0
              : label.vertical == engine::VerticalAlignment::Middle ? 1
                                                                    : 2;
    return static_cast<TextAlign>(row * 3 + column);
}

}  // namespace

// Registers with the render system as a viewer; the destructor takes that back, so the world has
// to outlive this object.
WorldFrameSource::WorldFrameSource(engine::World& world) : world_(world) {
    engine::RenderSystem::Of(world_).AddViewer();
}

WorldFrameSource::~WorldFrameSource() {
    // Looked up rather than assumed, as the system may be absent by now, and then there is nothing
    // to sign off from.
    if (auto* render = world_.FindSystem<engine::RenderSystem>()) render->RemoveViewer();
}

// Doubles from 32 until the shown size fits, stopping at 256: 64 stays 64, 100 gives 128, and 300
// gives 256 and is stretched. The few steps let an icon that grows or shrinks a little keep its
// picture.
int WorldFrameSource::IconSizeFor(float shownSize) {
    int size = 32;
    while (size < 256 && static_cast<float>(size) < shownSize)
        size *= 2;
    return size;
}

// Adds to the frame's lists and never empties them, so the caller hands in a frame whose lists are
// clear.
void WorldFrameSource::Collect(RenderFrame& frame, int width, int height) {
    // Counted up first: entries touched below are stamped with this number, and Forget measures
    // their age against it.
    ++collects_;
    // A scene just loaded: its patterns are started before its first frame wants them, its
    // icons once its layout has given them their sizes.
    const bool loaded = world_.scenes().loadCount() != warmedFor_;
    warmedFor_ = world_.scenes().loadCount();
    if (loaded) WarmPatterns();
    CollectScene(frame, width, height);
    if (loaded) WarmIcons();
    // Taken before the UI is gathered, so that pictures which are ready get used. Without waiting:
    // an icon wanted before its worker is done is painted on the spot by IconFor.
    TakeWarmedIcons(false);
    CollectUi(frame);
    Forget();
}

void WorldFrameSource::WarmIcons() {
    // Every icon of the new scene is painted ahead, shown or not: painted on first sight, a
    // panel or the damage shade coming up mid-play would stall that frame (the shade is a
    // full-screen picture). A worker paints them, so the load does not wait either.
    TakeWarmedIcons(true);  // the last scene's, if any are still on their way
    std::vector<IconKey> keys;
    for (const engine::Image* image : world_.FindObjectsOfType<engine::Image>(true)) {
        if (image->icon == engine::Icon::None) continue;
        const engine::RectTransform* rect = image->GetComponent<engine::RectTransform>();
        if (rect == nullptr) continue;
        const engine::Vec2 size = rect->screenRect().size;
        if (size.x <= 0.0f || size.y <= 0.0f) continue;
        // The size comes from the longer side, by the same rule CollectUi uses; with another rule
        // the picture painted ahead would sit under a key nobody asks for. One icon shown at 50
        // and at 100 pixels needs two pictures, 64 and 128.
        const IconKey key{image->icon, IconSizeFor(std::max(size.x, size.y))};
        if (!icons_.contains(key) && std::find(keys.begin(), keys.end(), key) == keys.end())
            keys.push_back(key);
    }
    if (keys.empty()) return;
    // The worker gets shapes and sizes of its own and touches neither the world nor the icon
    // cache, so no lock is needed.
    std::vector<std::pair<std::vector<engine::IconShape>, int>> work;
    for (const IconKey& key : keys)
        work.emplace_back(engine::IconArt(key.first), key.second);
    // Moved only once the work list is built from them. Both lists keep one order, so picture i
    // belongs to key i when TakeWarmedIcons pairs them.
    warming_.keys = std::move(keys);
    warming_.pictures = std::async(std::launch::async, [work = std::move(work)] {
        std::vector<Image> pictures;
        pictures.reserve(work.size());
        for (const auto& [shapes, size] : work)
            pictures.push_back(IconRaster::Paint(shapes, size));
        return pictures;
    });
}

// Starts one worker for each pattern the scene's untextured materials use; PatternFor collects the
// results when a draw first wants them.
void WorldFrameSource::WarmPatterns() {
    for (const engine::MeshRenderer* r : world_.FindObjectsOfType<engine::MeshRenderer>(true)) {
        const engine::Material* m = r->sharedMaterial().get();
        if (m == nullptr || m->mainTexture || m->pattern == engine::SurfacePattern::None) continue;
        const auto i = static_cast<std::size_t>(m->pattern);
        // Skips a pattern already painted or on its way, so many renderers sharing one pattern
        // start a single worker.
        if (!patterns_[i].rgba.empty() || patternsComing_[i].valid()) continue;
        // Captures the pattern's value and not the material, which may be gone before the painting
        // ends.
        patternsComing_[i] = std::async(std::launch::async, [pattern = m->pattern] {
            return engine::SurfacePainter::Paint(pattern);
        });
    }
}

// With wait set this blocks until the worker is done; otherwise it only looks and leaves
// unfinished work for a later frame.
void WorldFrameSource::TakeWarmedIcons(bool wait) {
    if (!warming_.pictures.valid()) return;
    if (!wait && warming_.pictures.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    // Taking the result leaves the future invalid, so later calls return at the first check until
    // WarmIcons starts another batch.
    std::vector<Image> pictures = warming_.pictures.get();
    // An icon painted at once because it was wanted early keeps that picture.
    for (std::size_t i = 0; i < pictures.size() && i < warming_.keys.size(); ++i)
        icons_.try_emplace(warming_.keys[i], std::move(pictures[i]));
    warming_.keys.clear();
}

void WorldFrameSource::CollectScene(RenderFrame& frame, int width, int height) {
    const engine::RenderFrame built = engine::RenderSystem::Of(world_).BuildFrame(
        {static_cast<float>(width), static_cast<float>(height)});
    frame.sky = SkyOf(built.settings);

    // Maps each renderer to its place in the frame's draws, shared by all cameras: an object seen
    // by three cameras is one draw with three bits set.
    std::unordered_map<const engine::MeshRenderer*, std::size_t> drawn;
    // A camera is one bit in the draws' masks, and shifting a 32-bit one by 32 or more is
    // undefined, so cameras past the 32nd are left out.
    for (std::size_t c = 0; c < built.cameras.size() && c < 32; ++c) {
        const engine::CameraView& view = built.cameras[c];
        const engine::Camera& camera = *view.camera;
        CameraItem item;
        item.position = camera.transform().position();
        item.rotation = camera.transform().rotation();
        item.fieldOfView = camera.fieldOfView;
        item.nearClip = camera.nearClipPlane;
        item.farClip = camera.farClipPlane;
        item.depth = camera.depth;
        item.viewport = camera.rect;
        item.clear = ClearOf(view.clear);
        item.clearColor = view.clearColor;
        item.cullingMask = camera.cullingMask;
        frame.cameras.push_back(item);

        // Each renderer is one item for every camera; one with nothing to draw is remembered
        // as such, so that it is neither looked at again nor drawn as some other shape.
        constexpr std::size_t kNothing = static_cast<std::size_t>(-1);
        // The place is noted before the item is pushed, so the push must follow with nothing added
        // in between. The first camera to list a renderer settles its mesh and look; later ones
        // only add their bits.
        auto slot = [&](const engine::DrawItem& d) {
            auto [it, added] = drawn.emplace(d.renderer, frame.draws.size());
            if (added) {
                if (std::optional<DrawItem> item = ItemFor(d))
                    frame.draws.push_back(*item);
                else
                    it->second = kNothing;
            }
            return it->second;
        };
        // Bit c stands for camera c of this frame: a renderer seen by cameras 0 and 2 ends with a
        // mask of 5.
        for (const engine::DrawItem& d : view.items) {
            const std::size_t at = slot(d);
            if (at == kNothing) continue;
            frame.draws[at].cameras |= 1u << c;
            if (d.reachesShadow) frame.draws[at].shadowCameras |= 1u << c;
        }
        // These get only the shadow bit, so a caster outside the view can throw its shadow into it
        // without being drawn there.
        for (const engine::DrawItem& d : view.shadowCasters) {
            const std::size_t at = slot(d);
            if (at != kNothing) frame.draws[at].shadowCameras |= 1u << c;
        }
    }

    for (const engine::LightItem& l : built.lights) {
        LightItem out;
        out.kind = l.light->type == engine::LightType::Directional ? LightKind::Directional
                   : l.light->type == engine::LightType::Point     ? LightKind::Point
                                                                   : LightKind::Spot;
        out.position = l.position;
        out.direction = l.direction;
        out.color = Vec3(l.light->color);
        out.intensity = l.light->intensity;
        out.range = l.light->range;
        out.spotAngle = l.light->spotAngle;
        out.nightOnly = l.light->nightOnly;
        out.cullingMask = l.light->cullingMask;
        frame.lights.push_back(out);
    }
}

// Builds the draw without camera bits, which CollectScene sets afterwards. Returns nothing when
// there is neither a shape nor a drawable mesh.
std::optional<DrawItem> WorldFrameSource::ItemFor(const engine::DrawItem& d) {
    DrawItem out;
    out.cameras = 0;
    out.shadowCameras = 0;
    out.object = reinterpret_cast<std::uintptr_t>(d.renderer);
    out.model = d.model;
    out.layer = d.renderer->gameObject().layer();
    // A mesh index above 0 wins even over a renderer's built-in shape; at index 0 the shape comes
    // first and the mesh is used only without one. The cast needs both shape enums to number their
    // values alike.
    if (d.meshIndex > 0)
        out.mesh = MeshFor(d.renderer->MeshAt(d.meshIndex));
    else if (auto shape = d.renderer->shape())
        out.shape = static_cast<Shape>(*shape);
    else
        out.mesh = MeshFor(d.renderer->mesh());
    // A mesh without a shape of its own that cannot be drawn (empty, or its arrays disagree)
    // shows nothing rather than the box the item would otherwise stand for.
    if (!out.mesh && (d.meshIndex > 0 || !d.renderer->shape())) return std::nullopt;
    // Set only when the shadow uses a different mesh from the view; otherwise it stays empty.
    if (d.reachesShadow && d.shadowMeshIndex != d.meshIndex && out.mesh)
        out.shadowMesh = MeshFor(d.renderer->MeshAt(d.shadowMeshIndex));
    const engine::Material& m = *d.material;
    const MaterialEntry& look = MaterialFor(d.renderer->sharedMaterial());
    out.color = look.color;
    out.texture = TextureFor(m.mainTexture);
    // A pattern only fills in for a missing texture. Its tile size divides no further than 0.01:
    // smaller or negative sizes become 1.
    if (!out.texture && m.pattern != engine::SurfacePattern::None) {
        out.texture = PatternFor(m.pattern);
        out.patterned = true;
        out.tile = m.patternSize > 0.01f ? m.patternSize : 1.0f;
    }
    out.rim = look.rim;
    out.emission = look.emission;
    out.gloss = look.gloss;
    // Lit keeps the item's starting values, and the other cases change only what differs.
    // Transparent surfaces stay lit; unlit, sky and additive ones do not.
    switch (m.shading()) {
        case engine::Shading::Lit:
            break;
        case engine::Shading::Unlit:
        case engine::Shading::Sky:
            out.lit = false;
            break;
        case engine::Shading::Additive:
            out.lit = false;
            out.blend = BlendMode::Additive;
            if (look.tinted) out.color = look.tint;
            break;
        case engine::Shading::Transparent:
            // Blended before the transparent queue: a decal lying on a surface.
            out.blend = m.renderQueue() < 3000 ? BlendMode::Decal : BlendMode::Alpha;
            break;
    }
    // Must come after the switch, since it reads the lighting and blending settled there: blended
    // or unlit surfaces throw no shadow.
    out.castsShadow = out.lit && out.blend == BlendMode::Opaque;
    return out;
}

// Takes the pixels from the first source that has them: those kept, the worker's, or a painting
// made here. Asking a worker that is still busy waits for it, which costs no more than starting
// over.
TextureRef WorldFrameSource::PatternFor(engine::SurfacePattern pattern) {
    const auto i = static_cast<std::size_t>(pattern);
    engine::SurfacePixels& pixels = patterns_[i];
    if (pixels.rgba.empty() && patternsComing_[i].valid()) pixels = patternsComing_[i].get();
    if (pixels.rgba.empty()) {
        pixels = engine::SurfacePainter::Paint(pattern);
        // Counts only patterns painted on the spot, not those the workers delivered.
        ++patternsPainted_;
    }
    TextureRef ref;
    // The slot's address is the identity and the version stays 1, because a pattern's pixels are
    // not changed once painted.
    ref.key = &pixels;
    ref.version = 1;
    ref.width = ref.height = pixels.size;
    ref.rgba = pixels.rgba.data();
    ref.mipmaps = true;
    return ref;
}

// Keeps the order of the engine's draw list, which is the order of stacking: later items lie over
// earlier ones.
void WorldFrameSource::CollectUi(RenderFrame& frame) {
    auto* ui = world_.FindSystem<engine::UiSystem>();
    if (ui == nullptr) return;
    for (const engine::UiDrawItem& d : ui->DrawList()) {
        UiItem item;
        item.source = d.graphic;
        item.position = d.screenRect.min;
        item.size = d.screenRect.size;
        item.color = d.color;
        item.rotation = d.rotation;
        if (const engine::Image* image = d.image) {
            item.kind = UiItem::Kind::Rect;
            if (image->icon != engine::Icon::None) {
                item.kind = UiItem::Kind::Image;
                item.texture =
                    IconFor(image->icon, IconSizeFor(std::max(item.size.x, item.size.y)));
            }
            // Trimmed after the icon was picked by the full size, so a bar running down keeps one
            // picture instead of asking for smaller ones. A radial fill leaves the rect whole and
            // passes its angles as shares of a turn: 90 degrees is 0.25.
            if (image->fillMethod == engine::FillMethod::Horizontal) {
                engine::Rect filled = image->FilledRect(d.screenRect);
                item.position = filled.min;
                item.size = filled.size;
            } else if (image->fillMethod == engine::FillMethod::Radial360) {
                item.fill = FillMethod::Radial;
                item.fillStart = image->radialStartDegrees() / 360.0f;
                item.fillEnd = image->radialEndDegrees() / 360.0f;
            }
            // Checked after the fill, so that a bar at zero is dropped too. Corners come last,
            // since RoundCorners compares the trimmed rect with the whole one.
            if (item.size.x <= 0.0f || item.size.y <= 0.0f) continue;
            if (image->cornerRadius > 0.0f && image->roundedCorners != 0) RoundCorners(d, item);
        } else if (const engine::Label* label = d.label) {
            if (label->text.empty()) continue;
            item.kind = UiItem::Kind::Text;
            item.text = label->text;
            // Brought from canvas units to screen pixels: size 20 on a canvas scaled by 1.5 is 30.
            item.fontSize = label->fontSize * d.canvasScale;
            item.align = AlignOf(*label);
            item.wrap = label->wrap;
        }
        frame.ui.push_back(std::move(item));
    }
}

void WorldFrameSource::RoundCorners(const engine::UiDrawItem& d, UiItem& item) {
    const engine::Graphic& g = *d.graphic;
    // A radius or outline that is infinite or NaN becomes 0 here instead of spreading through the
    // shader's arithmetic.
    item.cornerRadius = std::isfinite(g.cornerRadius) ? g.cornerRadius * d.canvasScale : 0.0f;
    item.roundedCorners = static_cast<std::uint8_t>(g.roundedCorners & 15u);
    item.outline = std::isfinite(g.outline) && g.outline > 0.0f ? g.outline * d.canvasScale : 0.0f;
    // A fill keeps to the outline of its whole rect, so a bar running down is cut off square
    // at its end rather than shrinking into a smaller rounded bar.
    engine::Rect shape = d.screenRect;
    // The graphic is cut by its parent's outline instead of its own; without a parent that has a
    // RectTransform its own rect still serves.
    if (g.parentCorners) {
        const engine::Transform* parent = g.transform().parent();
        const auto* rect = parent != nullptr
                               ? parent->gameObject().GetComponent<engine::RectTransform>()
                               : nullptr;
        if (rect != nullptr) shape = rect->screenRect();
    }
    // When the outline is the item's own rect, shape offset and size are left as they start.
    if (shape.min == item.position && shape.size == item.size) return;
    // The offset runs from the item's centre to the shape's. A bar from x 100, 200 wide and filled
    // over its left half, has its centre at 150 and the shape's at 200: offset 50, shape width
    // 200.
    item.shapeOffset = shape.center() - (item.position + item.size * 0.5f);
    item.shapeSize = shape.size;
}

// Reads a material's named properties once for each version and answers from the cache after that.
// The material must not be null.
const WorldFrameSource::MaterialEntry& WorldFrameSource::MaterialFor(
    const std::shared_ptr<engine::Material>& material) {
    MaterialEntry& e = materials_[material.get()];
    e.lastSeen = collects_;
    // Held while it is listed, so that a material made where a destroyed one was is never
    // taken for it.
    if (e.material == material && e.materialVersion == material->version()) return e;
    const engine::Material& m = *material;
    e.material = material;
    e.materialVersion = m.version();
    e.color = m.color();
    e.tinted = m.HasColor("_TintColor");
    e.tint = m.GetColor("_TintColor");
    // Cleared first, as the entry may still hold the rim of an earlier version.
    e.rim = Vec4{0.0f};
    if (m.HasColor("_RimColor")) {
        const Vec4 rim = m.GetColor("_RimColor");
        const float power = m.GetFloat("_RimPower");
        // Alpha is folded into the colour as strength, and the fourth number carries the power:
        // colour (1, 0.5, 0) with alpha 0.5 and power 0 gives (0.5, 0.25, 0, 3).
        e.rim = Vec4(Vec3(rim) * std::clamp(rim.a, 0.0f, 1.0f), power > 0.0f ? power : 3.0f);
    }
    e.emission = m.HasColor("_EmissionColor") ? Vec3(m.GetColor("_EmissionColor")) : Vec3{0.0f};
    e.gloss = std::clamp(m.GetFloat("_Glossiness"), 0.0f, 1.0f);
    return e;
}

// Copies a mesh into the renderer's layout once for each version. Null, empty and invalid meshes
// all give an empty reference, which ItemFor takes as nothing to draw.
MeshRef WorldFrameSource::MeshFor(const std::shared_ptr<engine::Mesh>& mesh) {
    if (!mesh || mesh->vertexCount() == 0) return {};
    MeshEntry& e = meshes_[mesh.get()];
    e.lastSeen = collects_;
    if (e.mesh != mesh || e.key == 0 || e.meshVersion != mesh->version()) {
        // Checked once for each version: the arrays change only with the version.
        e.mesh = mesh;
        e.meshVersion = mesh->version();
        // A fresh number for every refill, from a counter shared with textures, so an entry made
        // at a dropped one's address still shows a different version.
        e.key = nextKey_++;
        std::string why;
        // The verdict is cached with the version, so a broken mesh is warned about once and not
        // every frame.
        e.valid = mesh->Validate(&why);
        if (!e.valid) world_.log().Warning(why + "; it is not drawn until its arrays agree");
        e.vertices.clear();
        e.indices.clear();
        // Runs only for a valid mesh, since normals or uvs shorter than the positions would be
        // read past their end. Each vertex takes 8 floats: position, normal, uv.
        for (int i = 0; e.valid && i < mesh->vertexCount(); ++i) {
            const auto k = static_cast<std::size_t>(i);
            const Vec3& p = mesh->positions[k];
            const Vec3& n = mesh->normals[k];
            engine::Vec2 uv = mesh->uvs[k];
            e.vertices.insert(e.vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
        }
        // Engine meshes turn counter-clockwise about the normal by the right-hand rule; the
        // renderer's front faces turn the other way in the engine's left-handed space.
        if (e.valid) e.indices = mesh->indices;
        // Swapping two corners reverses a triangle, so 0, 1, 2 becomes 0, 2, 1. The bound leaves
        // one or two spare indices at the end untouched.
        for (std::size_t t = 0; t + 2 < e.indices.size(); t += 3)
            std::swap(e.indices[t + 1], e.indices[t + 2]);
    }
    if (!e.valid) return {};
    MeshRef ref;
    ref.key = &e;
    ref.version = e.key;
    ref.vertices = e.vertices.data();
    // What was copied, not what the mesh holds now: the two differ only if its arrays were
    // changed without a new version.
    ref.vertexCount = static_cast<int>(e.vertices.size() / 8);
    ref.indices = e.indices.data();
    ref.indexCount = static_cast<int>(e.indices.size());
    return ref;
}

// Unlike a mesh, the pixels are not copied: the reference points into the texture itself, which
// the entry's shared pointer keeps alive while it is listed.
TextureRef WorldFrameSource::TextureFor(const std::shared_ptr<engine::Texture2D>& texture) {
    if (!texture) return {};
    TextureEntry& e = textures_[texture.get()];
    e.lastSeen = collects_;
    if (e.texture != texture || e.key == 0 || e.textureVersion != texture->version()) {
        e.texture = texture;
        e.textureVersion = texture->version();
        e.key = nextKey_++;
    }
    TextureRef ref;
    ref.key = &e;
    ref.version = e.key;
    ref.width = texture->width();
    ref.height = texture->height();
    ref.rgba = texture->pixels().data();
    ref.smooth = texture->filterMode == engine::FilterMode::Bilinear;
    return ref;
}

// Paints only when this icon and size are not cached yet. The picture's address is its key, so the
// cache must not move its entries when it grows.
TextureRef WorldFrameSource::IconFor(engine::Icon icon, int size) {
    auto [it, added] = icons_.try_emplace({icon, size});
    if (added) it->second = IconRaster::Paint(engine::IconArt(icon), size);
    if (added) ++iconsPainted_;
    TextureRef ref;
    ref.key = &it->second;
    ref.version = 1;
    ref.width = ref.height = size;
    ref.rgba = it->second.rgba.data();
    return ref;
}

// An entry last used in collect 100 survives collect 220 and goes in 221. Running at the end of
// Collect, after this frame's entries were stamped, it cannot drop anything the new frame points
// to. Icons and patterns are not aged here.
void WorldFrameSource::Forget() {
    // Entries drawn in the last frames stay: a screenshot draws the last frame again.
    std::erase_if(meshes_,
                  [&](const auto& e) { return collects_ - e.second.lastSeen > kForgetAfter; });
    std::erase_if(textures_,
                  [&](const auto& e) { return collects_ - e.second.lastSeen > kForgetAfter; });
    std::erase_if(materials_,
                  [&](const auto& e) { return collects_ - e.second.lastSeen > kForgetAfter; });
}

}  // namespace desktop
