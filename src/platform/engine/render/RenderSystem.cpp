/*
 * Keeps the lists of live renderers, cameras and lights and turns them into a RenderFrame on
 * request. BuildFrame orders the cameras and calls BuildView for each, which culls the renderers,
 * picks their meshes, gathers shadow casters and sorts what is left; DumpFrame prints the result
 * of that same path. The lists and the frame hold plain pointers without owning anything, so a
 * component must remove itself before it dies, and a frame must be used while its components,
 * meshes and materials still live.
 */
#include "platform/engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine/World.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/ShadowFit.h"

namespace engine {

namespace {

// A second Add of the same pointer changes nothing, so a renderer is not drawn twice. The search
// keeps the order of adding, which later breaks ties in the sorts.
template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

// The six planes of a view volume, each (normal, offset) with the inside positive.
std::array<Vec4, 6> FrustumPlanes(const Mat4& viewProjection) {
    // glm stores columns, so the transpose makes the rows of the matrix reachable as m[i]. A point
    // is in view when -w <= x <= w, and likewise for y and z; m[3] + m[0] is the left half of that
    // test written as a plane. The near plane m[3] + m[2] expects depths from -w to w.
    const Mat4 m = glm::transpose(viewProjection);
    std::array<Vec4, 6> planes = {m[3] + m[0], m[3] - m[0], m[3] + m[1],
                                  m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    // With normals of length 1, the plane test gives a distance in world units that SphereInside
    // can compare with a radius.
    for (Vec4& p : planes)
        p /= glm::length(Vec3(p));
    return planes;
}

// Rejects a sphere only when it lies wholly behind one plane. One just past a corner of the volume
// can still pass, which costs a draw but never loses a visible object.
bool SphereInside(const std::array<Vec4, 6>& planes, const Vec3& centre, float radius) {
    for (const Vec4& p : planes)
        if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
    return true;
}

std::string Colour(const Vec4& c) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f, %.2f)", c.r, c.g, c.b, c.a);
    return buf;
}

std::string Point(const Vec3& p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return buf;
}

std::string Number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// There is no default case, so a compiler that checks enum switches can point out a shading
// without a name; the last return covers values outside the enum.
const char* ShadingName(Shading s) {
    switch (s) {
        case Shading::Lit:
            return "lit";
        case Shading::Unlit:
            return "unlit";
        case Shading::Additive:
            return "additive";
        case Shading::Transparent:
            return "transparent";
        case Shading::Sky:
            return "sky";
    }
    return "?";
}

const char* ClearName(CameraClearFlags c) {
    switch (c) {
        case CameraClearFlags::Skybox:
            return "sky";
        case CameraClearFlags::SolidColor:
            return "colour";
        case CameraClearFlags::Depth:
            return "depth";
        case CameraClearFlags::Nothing:
            return "nothing";
    }
    return "?";
}

const char* LightName(LightType t) {
    switch (t) {
        case LightType::Directional:
            return "directional";
        case LightType::Point:
            return "point";
        case LightType::Spot:
            return "spot";
    }
    return "?";
}

}  // namespace

RenderSystem& RenderSystem::Of(World& world) {
    if (RenderSystem* existing = world.FindSystem<RenderSystem>()) return *existing;
    return world.AddSystem<RenderSystem>(world);
}

// Makes the mesh when first asked for and keeps it in the slot of the enum's value, which must
// therefore stay below the array's size of six.
const std::shared_ptr<Mesh>& RenderSystem::Primitive(PrimitiveShape shape) {
    auto& slot = primitives_[static_cast<size_t>(shape)];
    if (!slot) slot = Mesh::Create(shape);
    return slot;
}

void RenderSystem::Add(MeshRenderer* r) {
    AddOnce(renderers_, r);
}
void RenderSystem::Remove(MeshRenderer* r) {
    std::erase(renderers_, r);
}
void RenderSystem::Add(Camera* c) {
    AddOnce(cameras_, c);
}
void RenderSystem::Remove(Camera* c) {
    std::erase(cameras_, c);
}
void RenderSystem::Add(Light* l) {
    AddOnce(lights_, l);
}
void RenderSystem::Remove(Light* l) {
    std::erase(lights_, l);
}

CameraView RenderSystem::BuildView(const Camera& camera, const Vec2& screen) const {
    CameraView view;
    view.camera = &camera;
    // The camera's rect is in fractions of the screen: (0.5, 0, 0.5, 1) on 1280 by 720 gives x
    // 640, y 0, width 640, height 720. A view without height takes an aspect of 1 instead of
    // dividing by zero.
    view.viewport = {camera.rect.x * screen.x, camera.rect.y * screen.y, camera.rect.z * screen.x,
                     camera.rect.w * screen.y};
    const float aspect = view.viewport.w > 0.0f ? view.viewport.z / view.viewport.w : 1.0f;
    view.view = camera.ViewMatrix();
    view.projection = camera.ProjectionMatrix(aspect);
    view.position = camera.transform().position();
    view.clear = camera.clearFlags;
    view.clearColor = camera.backgroundColor;
    // Such a camera still hands back its viewport, matrices and clear settings, with no items.
    if (!camera.drawsObjects()) return view;

    const auto planes = FrustumPlanes(view.projection * view.view);
    const Vec3 forward = camera.transform().forward();
    ShadowFit shadow;
    // Only the first directional light in the list is fitted, and only for cameras that clear to
    // the sky. Otherwise the fit stays invalid and nothing counts as a caster.
    if (camera.clearFlags == CameraClearFlags::Skybox)
        for (const Light* l : lights_)
            if (l->type == LightType::Directional) {
                shadow = ShadowFit::For(view.position, camera.transform().rotation(),
                                        camera.fieldOfView, aspect, camera.farClipPlane,
                                        l->transform().forward(), kShadowMapSize);
                break;
            }
    // The sun's map has the same texels a metre everywhere in its square.
    const float texelsPerMetre =
        shadow.valid ? static_cast<float>(kShadowMapSize) / (2.0f * shadow.radius) : 0.0f;
    // Pixels of the view's height that one metre spans at a distance of one metre.
    const float fov = std::clamp(camera.fieldOfView, 1.0f, 179.0f) * math::kDeg2Rad;
    // At 90 degrees and a height of 720 this is 720 / (2 * 1) = 360, so a metre seen from 10
    // metres away spans 36 pixels.
    const float pixelsPerMetreAtOne = view.viewport.w / (2.0f * std::tan(fov * 0.5f));
    for (const MeshRenderer* r : renderers_) {
        // Passing this test is what allows the material to be dereferenced below.
        if (!r->mesh() || !r->sharedMaterial()) continue;
        // Each layer is one bit of the mask: layer 3 is drawn when the bit of value 8 is set.
        if ((camera.cullingMask & (1u << r->gameObject().layer())) == 0) continue;
        const Bounds b = r->worldBounds();
        // Extents are half sizes, so their length is the radius of the sphere around the whole
        // box.
        const float radius = glm::length(b.extents);
        // The straight distance to the centre is used, not the depth along the view, so turning
        // the camera on the spot does not swap meshes. The lower limit avoids a division by zero
        // when the camera sits at the centre.
        const int meshIndex =
            r->farMeshes().empty()
                ? 0
                : r->MeshIndexAt(pixelsPerMetreAtOne /
                                 std::max(glm::length(b.center - view.position), 1e-3f));
        const Mesh* mesh = r->MeshAt(meshIndex).get();
        const Material& m = *r->sharedMaterial();
        // Whether it is in view or not: what the square cannot see is left out of the map, so
        // that turning within the square keeps the same casters in it.
        const bool caster = shadow.valid && m.shading() == Shading::Lit && m.renderQueue() < 2500 &&
                            shadow.Reaches(b.center, radius);
        // The map's density decides here, apart from the view's: a fit of radius 64 has 1024 / 128
        // = 8 texels a metre, so a far mesh with threshold 10 goes into the map even while the
        // view draws the full mesh.
        const int shadowIndex =
            caster && !r->farMeshes().empty() ? r->MeshIndexAt(texelsPerMetre) : 0;
        if (!SphereInside(planes, b.center, radius)) {
            // Out of view, but its shadow may still fall into it. The distance is left at 0
            // because this list is not sorted.
            if (caster)
                view.shadowCasters.push_back({r, r->MeshAt(shadowIndex).get(), &m,
                                              r->transform().localToWorldMatrix(), 0.0f,
                                              shadowIndex, true, shadowIndex});
            continue;
        }
        view.items.push_back({r, mesh, &m, r->transform().localToWorldMatrix(),
                              glm::dot(b.center - view.position, forward), meshIndex, caster,
                              shadowIndex});
    }
    // Queues 2000 at distances 5 and 3 and 3000 at 2 and 9 come out as 3, 5, 9, 2. The stable sort
    // keeps items that tie in the order their renderers were added, so they do not change places
    // between frames.
    std::stable_sort(view.items.begin(), view.items.end(),
                     [](const DrawItem& a, const DrawItem& b) {
                         const int qa = a.material->renderQueue(), qb = b.material->renderQueue();
                         if (qa != qb) return qa < qb;
                         // Opaque surfaces near first (hidden pixels are skipped), blended ones far
                         // first.
                         return qa < 2500 ? a.distance < b.distance : a.distance > b.distance;
                     });
    return view;
}

RenderFrame RenderSystem::BuildFrame(const Vec2& screenSize) const {
    RenderFrame frame;
    frame.settings = settings_;
    std::vector<const Camera*> cameras(cameras_.begin(), cameras_.end());
    // Cameras of equal depth keep the order in which they were added. The sort works on a copy
    // because this method is const.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    for (const Camera* c : cameras)
        frame.cameras.push_back(BuildView(*c, screenSize));
    for (const Light* l : lights_)
        frame.lights.push_back({l, l->transform().position(), l->transform().forward()});
    return frame;
}

std::string RenderSystem::DumpFrame(const Vec2& screenSize) const {
    const RenderFrame frame = BuildFrame(screenSize);
    const RenderSettings& s = frame.settings;
    std::string out =
        "frame: " + std::to_string(frame.cameras.size()) + " camera(s), " +
        std::to_string(frame.lights.size()) + " light(s), sky " +
        (s.skybox ? "'" + s.skybox->name + "'" : std::string("none")) + ", ambient " +
        Colour(s.ambientLight) + ", fog " +
        (s.fog ? Colour(s.fogColor) + " density " + Number(s.fogDensity) : std::string("off")) +
        "\n";
    for (const CameraView& v : frame.cameras) {
        const Camera& c = *v.camera;
        out += "camera '" + c.gameObject().name() + "' depth " + Number(c.depth) + " fov " +
               Number(c.fieldOfView) + " clip " + Number(c.nearClipPlane) + ".." +
               Number(c.farClipPlane) + " clear " + ClearName(c.clearFlags) +
               (c.clearFlags == CameraClearFlags::SolidColor ? " " + Colour(c.backgroundColor)
                                                             : std::string()) +
               " at " + Point(v.position) + ", " + std::to_string(v.items.size()) + " item(s)\n";
        // Lists the items in drawing order; shadow casters outside the view are not printed. The
        // mesh name and triangle count are those of the mesh chosen for the distance, so a far
        // mesh shows up here.
        for (const DrawItem& item : v.items) {
            const Material& m = *item.material;
            out += "  draw '" + item.renderer->gameObject().name() + "' " + item.mesh->name + " (" +
                   std::to_string(item.mesh->triangleCount()) + " triangles) material '" + m.name +
                   "' " + ShadingName(m.shading());
            for (const auto& [property, colour] : m.colors())
                out += " " + property + Colour(colour);
            if (m.mainTexture)
                out += " texture " + std::to_string(m.mainTexture->width()) + "x" +
                       std::to_string(m.mainTexture->height());
            // The matrix's last column is its translation, so this is the object's origin, which
            // can differ from the bounds' centre used for culling and sorting.
            out += " at " + Point(Vec3(item.model[3])) + "\n";
        }
    }
    for (const LightItem& l : frame.lights) {
        const Light& light = *l.light;
        out += "light '" + light.gameObject().name() + "' " + LightName(light.type) + " " +
               Colour(light.color) + " intensity " + Number(light.intensity);
        if (light.type != LightType::Directional) out += " range " + Number(light.range);
        out += " at " + Point(l.position) + "\n";
    }
    return out;
}

}  // namespace engine
