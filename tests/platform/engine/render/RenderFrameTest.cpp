#include <gtest/gtest.h>

#include <map>
#include <string>

#include "TestWorld.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/RenderSystem.h"

using engine::Camera;
using engine::MeshRenderer;
using engine::PrimitiveShape;
using engine::RenderSystem;
using engine::Vec3;

namespace {

class RenderFrameTest : public ::testing::Test {
protected:
    // The camera keeps its default pose and settings. The tests rely on that: it sits at the
    // origin looking along +Z, so an object's z is its distance ahead.
    RenderFrameTest() {
        auto* go = world.CreateObject("Main Camera");
        go->SetTag("MainCamera");
        camera = go->AddComponent<Camera>();
        wood = std::make_shared<engine::Material>("Wood");
    }

    // The wood material is one object shared between callers. A test that needs another look
    // replaces it on the returned renderer with SetSharedMaterial, or changes a private copy
    // through material().
    MeshRenderer* Thing(const char* name, PrimitiveShape shape, Vec3 at) {
        auto* go = world.CreateObject(name);
        go->transform().SetPosition(at);
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetShape(shape);
        r->SetSharedMaterial(wood);
        return r;
    }

    // Builds a fresh frame on each call, so setting changes made just before are seen. An index
    // past the last camera gives an empty list, the same result as a camera that draws nothing.
    std::vector<std::string> Drawn(size_t cameraIndex = 0) {
        auto frame = render().BuildFrame();
        std::vector<std::string> names;
        if (cameraIndex >= frame.cameras.size()) return names;
        for (const auto& item : frame.cameras[cameraIndex].items)
            names.push_back(item.renderer->gameObject().name());
        return names;
    }

    RenderSystem& render() { return RenderSystem::Of(world); }

    testing_support::TestWorld world;
    Camera* camera = nullptr;
    std::shared_ptr<engine::Material> wood;
};

TEST_F(RenderFrameTest, OnlyWhatIsInsideTheViewIsDrawnNearestFirst) {
    Thing("Far crate", PrimitiveShape::Box, {0, 0, 20});
    Thing("Near crate", PrimitiveShape::Box, {0, 0, 5});
    Thing("Behind", PrimitiveShape::Box, {0, 0, -5});
    Thing("Off to the side", PrimitiveShape::Sphere, {50, 0, 5});
    Thing("Past the far clip", PrimitiveShape::Box, {0, 0, 2000});
    Thing("Edge", PrimitiveShape::Box, {0, 0, 0.5f});  // straddles the near plane
    auto* hidden = Thing("Hidden", PrimitiveShape::Box, {0, 1, 6});
    hidden->SetEnabled(false);
    auto* layered = Thing("Other layer", PrimitiveShape::Box, {0, -1, 6});
    layered->gameObject().SetLayer(13);
    // Clears bit 13 alone, so layer 13 is skipped and the other 31 layers still draw.
    camera->cullingMask = ~(1u << 13);
    // The objects were added in the order 20, 5, 0.5, so this order can only come from sorting by
    // distance.
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"Edge", "Near crate", "Far crate"}));

    // A far clip inside the near one blanks the camera, and restoring it brings all back.
    const float far = camera->farClipPlane;
    // The near plane is at 0.3 by default, so 0.01 leaves no depth range at all.
    camera->farClipPlane = 0.01f;
    EXPECT_TRUE(Drawn().empty());
    camera->farClipPlane = far;
    camera->cullingMask = ~0u;
    hidden->SetEnabled(true);
    // The three from before plus the hidden and the layered crate. The ones behind, to the side
    // and past the far clip stay out.
    EXPECT_EQ(Drawn().size(), 5u);
}

TEST_F(RenderFrameTest, CamerasDrawInDepthOrderAndBlendedItemsFarFirst) {
    // Created before the weapon camera but with a greater depth, so creation order would give the
    // wrong sequence. The main camera stays at depth 0 and comes first.
    auto* follow = world.CreateObject("Follow cam")->AddComponent<Camera>();
    follow->depth = 2.0f;
    follow->clearFlags = engine::CameraClearFlags::Depth;
    auto* weapon = world.CreateObject("Weapon cam")->AddComponent<Camera>();
    weapon->depth = 1.0f;
    auto flash = std::make_shared<engine::Material>("Flash", engine::Shading::Additive);
    Thing("Crate", PrimitiveShape::Box, {0, 0, 4});
    Thing("Smoke near", PrimitiveShape::Quad, {0, 0, 3})->SetSharedMaterial(flash);
    Thing("Smoke far", PrimitiveShape::Quad, {0, 0, 8})->SetSharedMaterial(flash);
    auto frame = render().BuildFrame();
    ASSERT_EQ(frame.cameras.size(), 3u);
    EXPECT_EQ(frame.cameras[0].camera, camera);
    EXPECT_EQ(frame.cameras[1].camera, weapon);
    EXPECT_EQ(frame.cameras[2].camera, follow);
    // The crate at 4 comes before both quads although one of them is nearer, at 3. Solids go
    // first, then blended items from far to near, 8 before 3.
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"Crate", "Smoke far", "Smoke near"}));
    weapon->SetEnabled(false);
    EXPECT_EQ(render().BuildFrame().cameras.size(), 2u);
    EXPECT_EQ(Camera::main(world), camera);
}

TEST_F(RenderFrameTest, DumpListsSkyCamerasItemsAndLights) {
    render().SetSkybox(engine::Material::Sky("night", {0.02f, 0.03f, 0.1f, 1},
                                             {0.1f, 0.1f, 0.2f, 1}, {0.05f, 0.05f, 0.05f, 1},
                                             {0.8f, 0.8f, 1.0f, 1}));
    render().settings().fog = true;
    auto* crate = Thing("Crate", PrimitiveShape::Box, {0, 0, 5});
    // Asking for material() gives this renderer its own instance, hence 'Wood (Instance)' in the
    // dump. The next line must reach that same instance, as the dump expects both the colour and
    // the texture on it.
    crate->material().SetColor("_Color", {1, 0, 0, 1});
    crate->material().mainTexture = std::make_shared<engine::Texture2D>(64, 32);
    auto* sun = world.CreateObject("Sun")->AddComponent<engine::Light>();
    sun->type = engine::LightType::Directional;
    sun->intensity = 0.6f;
    const std::string dump = render().DumpFrame();
    // Each text is looked for anywhere in the dump, so the order of the lines and any further
    // output are not fixed here.
    for (const char* expected :
         {"1 camera(s), 1 light(s), sky 'night'", "fog (0.50, 0.50, 0.50, 1.00)",
          "camera 'Main Camera' depth 0 fov 60 clip 0.3..1000 clear sky", "1 item(s)",
          "draw 'Crate' box (12 triangles) material 'Wood (Instance)' lit _Color(1.00, 0.00, 0.00, "
          "1.00) texture 64x32 at (0.00, 0.00, 5.00)",
          "light 'Sun' directional (1.00, 1.00, 1.00, 1.00) intensity 0.6"})
        EXPECT_NE(dump.find(expected), std::string::npos) << expected << "\n" << dump;

    // The next scene starts with no sky and no fog of its own.
    render().SceneUnloading();
    EXPECT_EQ(render().settings().skybox, nullptr);
    EXPECT_FALSE(render().settings().fog);
}

TEST_F(RenderFrameTest, FarStandInsAreDrawnWhereAMetreSpansFewPixels) {
    // Meshes are told apart by address, so two of them can share the box shape.
    auto full = engine::Mesh::Create(PrimitiveShape::Sphere);
    auto far = engine::Mesh::Create(PrimitiveShape::Box);
    auto distant = engine::Mesh::Create(PrimitiveShape::Box);
    auto* r = Thing("Soldier", PrimitiveShape::Box, {0, 0, 10});
    r->SetMesh(full);
    // Added out of order, with a replaced threshold and stand-ins that are refused.
    r->AddFarMesh(distant, 15.0f);
    r->AddFarMesh(engine::Mesh::Create(PrimitiveShape::Capsule), 40.0f);
    // The same threshold again replaces the capsule instead of adding a third entry. Null meshes
    // and thresholds of zero or below are refused, which leaves 40 and 15.
    r->AddFarMesh(far, 40.0f);
    r->AddFarMesh(nullptr, 30.0f);
    r->AddFarMesh(far, 0.0f);
    r->AddFarMesh(far, -5.0f);
    ASSERT_EQ(r->farMeshes().size(), 2u);

    // A 60 degree view 720 pixels high spans 623.5 / d pixels per metre at d metres; a 7
    // degree scope 5882 / d.
    struct Case {
        float distance, fov, screenHeight;
        const engine::Mesh* drawn;
    } cases[] = {
        {10.0f, 60.0f, 720.0f, full.get()},     // 62 px a metre
        {16.5f, 60.0f, 720.0f, far.get()},      // 38
        {20.0f, 60.0f, 1080.0f, full.get()},    // a taller screen: 47
        {40.0f, 60.0f, 720.0f, far.get()},      // 15.6
        {43.0f, 60.0f, 720.0f, distant.get()},  // 14.5
        {140.0f, 7.0f, 720.0f, full.get()},     // through the scope: 42
        {200.0f, 7.0f, 720.0f, far.get()},      // 29
        {500.0f, 7.0f, 720.0f, distant.get()},  // 11.8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.distance << " m, " << c.fov << " degrees, " << c.screenHeight << " px");
        r->transform().SetPosition({0, 0, c.distance});
        camera->fieldOfView = c.fov;
        const auto frame = render().BuildFrame({c.screenHeight * 16.0f / 9.0f, c.screenHeight});
        ASSERT_EQ(frame.cameras[0].items.size(), 1u);
        const engine::DrawItem& item = frame.cameras[0].items[0];
        EXPECT_EQ(item.mesh, c.drawn);
        // The index stored in the item must lead back to the same mesh through the renderer.
        EXPECT_EQ(r->MeshAt(item.meshIndex).get(), c.drawn);
    }

    // A shadow is drawn with the mesh that suits the sun's map, whose texels a metre are the
    // same all over it (about 6 in a 60 degree view, 3.4 through a 7 degree scope), seen or not.
    auto* sun = world.CreateObject("Sun")->AddComponent<engine::Light>();
    sun->type = engine::LightType::Directional;
    sun->transform().SetRotation(engine::math::Euler(50, -90, 0));  // from the right, down
    auto coarsest = engine::Mesh::Create(PrimitiveShape::Sphere);
    r->AddFarMesh(coarsest, 5.0f);
    struct Shadowed {
        // The points beside the wide view have x / z = 3, well past the half width of a 60 degree
        // 16:9 view, tan(30) * 16 / 9 = 1.03.
        Vec3 at;
        float fov;
        const engine::Mesh* seen;  // null: outside the view
        const engine::Mesh* shadow;
    } shadowed[] = {
        {{10.8f, 2, 3.6f}, 60.0f, nullptr, distant.get()},   // beside the view, near
        {{54.0f, 2, 18.0f}, 60.0f, nullptr, distant.get()},  // and far
        {{0, 0, 10.0f}, 60.0f, full.get(), distant.get()},   // in view
        {{10.8f, 2, 3.6f}, 7.0f, nullptr, coarsest.get()},   // beside a scope's view
        {{0, 0, 140.0f}, 7.0f, full.get(), coarsest.get()},  // in it
    };
    for (const Shadowed& c : shadowed) {
        SCOPED_TRACE(testing::Message() << c.at.z << " m ahead, " << c.fov << " degrees");
        r->transform().SetPosition(c.at);
        camera->fieldOfView = c.fov;
        const auto frame = render().BuildFrame({1280, 720});
        const auto& view = frame.cameras[0];
        // The soldier must be in exactly one list: among the items when in view, among the shadow
        // casters when it is outside but its shadow can matter.
        ASSERT_EQ(view.items.size() + view.shadowCasters.size(), 1u);
        const engine::DrawItem& item = view.items.empty() ? view.shadowCasters[0] : view.items[0];
        EXPECT_TRUE(item.reachesShadow);
        EXPECT_EQ(view.items.empty() ? nullptr : item.mesh, c.seen);
        EXPECT_EQ(r->MeshAt(item.shadowMeshIndex).get(), c.shadow);
        if (view.items.empty()) {
            // An unseen caster has no visible mesh to carry, so its main mesh is the shadow's.
            EXPECT_EQ(item.mesh, c.shadow);
        }
    }
}

TEST_F(RenderFrameTest, OnlyLitSolidsThatReachTheSunsSquareAreShadowCasters) {
    auto* sun = world.CreateObject("Sun")->AddComponent<engine::Light>();
    sun->type = engine::LightType::Directional;
    sun->transform().SetRotation(engine::math::Euler(50, -90, 0));
    auto glass = std::make_shared<engine::Material>("Glass", engine::Shading::Transparent);
    auto sign = std::make_shared<engine::Material>("Sign", engine::Shading::Unlit);
    Thing("Near crate", PrimitiveShape::Box, {0, 0, 10});
    Thing("Far crate", PrimitiveShape::Box, {0, 0, 600});
    Thing("Window", PrimitiveShape::Quad, {1, 1, 8})->SetSharedMaterial(glass);
    Thing("Sign", PrimitiveShape::Quad, {-1, 1, 8})->SetSharedMaterial(sign);
    Thing("Beside", PrimitiveShape::Box, {30, 0, -10});
    const auto frame = render().BuildFrame({1280, 720});
    // Keyed by name, so draw order does not matter. The suffix keeps the two lists apart, and an
    // object landing in the wrong list shows up as a wrong key.
    std::map<std::string, bool> casts;
    for (const engine::DrawItem& d : frame.cameras[0].items)
        casts[d.renderer->gameObject().name()] = d.reachesShadow;
    for (const engine::DrawItem& d : frame.cameras[0].shadowCasters)
        casts[d.renderer->gameObject().name() + " (unseen)"] = d.reachesShadow;
    // The crate at 600 is inside the 1000 far clip, so it is drawn, yet it lies beyond the shadow
    // square. The box at z -10 is behind the camera and appears as a caster alone.
    const std::map<std::string, bool> expected = {{"Near crate", true},
                                                  {"Far crate", false},
                                                  {"Window", false},
                                                  {"Sign", false},
                                                  {"Beside (unseen)", true}};
    EXPECT_EQ(casts, expected);
}

TEST_F(RenderFrameTest, ScreenPointsAndRaysAgree) {
    // Off the origin and turned, so a mistake in the translation or the rotation cannot cancel
    // out.
    camera->transform().SetPosition({1, 2, 3});
    camera->transform().SetRotation(engine::math::Euler(0, 90, 0));  // looking down +X
    const engine::Vec2 screen{1280, 720};
    auto centre = camera->ScreenPointToRay({640, 360}, screen);
    EXPECT_NEAR(glm::distance(centre.direction, Vec3(1, 0, 0)), 0.0f, 1e-5);
    for (engine::Vec2 pixel :
         {engine::Vec2{0, 0}, engine::Vec2{1000, 600}, engine::Vec2{13, 700}}) {
        auto ray = camera->ScreenPointToRay(pixel, screen);
        // Any positive distance along the ray should give the same pixel; 7 is just one such
        // point.
        Vec3 back = camera->WorldToScreenPoint(ray.origin + ray.direction * 7.0f, screen);
        EXPECT_NEAR(back.x, pixel.x, 1e-2);
        EXPECT_NEAR(back.y, pixel.y, 1e-2);
        // A point behind the camera could project onto the same pixel, so the depth's sign is
        // checked too.
        EXPECT_GT(back.z, 0.0f);
        // The renderer's matrices put the same point on the same pixel.
        auto view = render().BuildFrame(screen).cameras[0];
        engine::Vec4 clip =
            view.projection * view.view * engine::Vec4(ray.origin + ray.direction * 7.0f, 1.0f);
        // Dividing by w gives -1..1, which is scaled to 0..1280: an x of 0 lands on 640. Height is
        // mapped the same way without a flip, so pixel y grows upwards.
        EXPECT_NEAR((clip.x / clip.w + 1.0f) * 0.5f * 1280.0f, pixel.x, 1e-1);
        EXPECT_NEAR((clip.y / clip.w + 1.0f) * 0.5f * 720.0f, pixel.y, 1e-1);
    }
}

}  // namespace
