#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "platform/desktop/RenderFrame.h"
#include "platform/desktop/WorldFrameSource.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshBuilder.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UiSystem.h"

namespace {

using engine::Vec3;

std::shared_ptr<engine::Mesh> Ball(int sides) {
    engine::MeshBuilder b(sides > 8 ? "fine ball" : "coarse ball");
    b.Ellipsoid(Vec3{0.0f}, Vec3{0.5f}, sides);
    return b.Build();
}

// The renderer is handed the vertices of the mesh the engine chose for each camera: a far
// stand-in's, not the full mesh's.
TEST(WorldFrameSourceTest, AFarRendererIsDrawnWithItsStandInsVertices) {
    testing_support::TestWorld world;
    world.CreateObject("Camera")->AddComponent<engine::Camera>();
    auto fine = Ball(16), coarse = Ball(6);
    ASSERT_NE(fine->vertexCount(), coarse->vertexCount());
    auto material = std::make_shared<engine::Material>("paint");
    auto place = [&](const char* name, float distance) {
        auto* go = world.CreateObject(name);
        go->transform().SetPosition({0.0f, 0.0f, distance});
        auto* r = go->AddComponent<engine::MeshRenderer>();
        r->SetMesh(fine);
        r->AddFarMesh(coarse, 40.0f);
        r->SetSharedMaterial(material);
    };
    place("near", 5.0f);  // 125 pixels a metre at 720 pixels high
    place("far", 60.0f);  // 10
    desktop::WorldFrameSource source(world);
    desktop::RenderFrame frame;
    source.Collect(frame, 1280, 720);
    ASSERT_EQ(frame.draws.size(), 2u);
    std::vector<int> counts;
    for (const desktop::DrawItem& d : frame.draws) {
        ASSERT_TRUE(d.mesh);
        counts.push_back(d.mesh.vertexCount);
    }
    std::sort(counts.begin(), counts.end());
    EXPECT_EQ(counts, (std::vector<int>{coarse->vertexCount(), fine->vertexCount()}));
}

// Under the sun a near shape is drawn into the shadow map with the stand-in that suits the
// map's coarser texels; one already drawn with it needs no second mesh.
TEST(WorldFrameSourceTest, TheSunsMapDrawsTheStandInThatSuitsItsTexels) {
    testing_support::TestWorld world;
    world.CreateObject("Camera")->AddComponent<engine::Camera>();
    auto* sun = world.CreateObject("Sun")->AddComponent<engine::Light>();
    sun->type = engine::LightType::Directional;
    sun->transform().SetRotation(engine::math::Euler(50, -90, 0));
    auto fine = Ball(16), coarse = Ball(6);
    auto material = std::make_shared<engine::Material>("paint");
    for (float distance : {5.0f, 60.0f}) {
        auto* go = world.CreateObject(distance < 10.0f ? "near" : "far");
        go->transform().SetPosition({0.0f, 0.0f, distance});
        auto* r = go->AddComponent<engine::MeshRenderer>();
        r->SetMesh(fine);
        r->AddFarMesh(coarse, 40.0f);
        r->SetSharedMaterial(material);
    }
    desktop::WorldFrameSource source(world);
    desktop::RenderFrame frame;
    source.Collect(frame, 1280, 720);
    ASSERT_EQ(frame.draws.size(), 2u);
    for (const desktop::DrawItem& d : frame.draws) {
        ASSERT_TRUE(d.mesh);
        if (d.mesh.vertexCount == fine->vertexCount()) {
            ASSERT_TRUE(d.shadowMesh);
            EXPECT_EQ(d.shadowMesh.vertexCount, coarse->vertexCount());
        } else {
            EXPECT_EQ(d.mesh.vertexCount, coarse->vertexCount());
            EXPECT_FALSE(d.shadowMesh);
        }
    }
}

// What is read from a material and a mesh is kept from frame to frame, but a change of either
// shows in the very next frame: a colour, a rim, a glow, a mesh broken and mended.
TEST(WorldFrameSourceTest, AChangedMaterialOrMeshShowsInTheNextFrame) {
    testing_support::TestWorld world;
    world.CreateObject("Camera")->AddComponent<engine::Camera>();
    auto mesh = Ball(8);
    auto material = std::make_shared<engine::Material>("paint");
    auto* go = world.CreateObject("ball");
    go->transform().SetPosition({0.0f, 0.0f, 5.0f});
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->SetMesh(mesh);
    r->SetSharedMaterial(material);
    desktop::WorldFrameSource source(world);
    auto collect = [&] {
        desktop::RenderFrame frame;
        source.Collect(frame, 1280, 720);
        return frame.draws;
    };
    const engine::Vec4 red{0.8f, 0.1f, 0.1f, 1.0f};
    struct Step {
        const char* what;
        std::function<void()> change;
        bool drawn;
        engine::Vec4 color, rim;
        Vec3 emission;
        float gloss;
    } steps[] = {
        {"as made", [] {}, true, engine::Vec4{1.0f}, engine::Vec4{0.0f}, Vec3{0.0f}, 0.0f},
        {"painted red", [&] { material->SetColor(red); }, true, red, engine::Vec4{0.0f}, Vec3{0.0f},
         0.0f},
        {"a half-strength rim, glowing, glossy",
         [&] {
             material->SetColor("_RimColor", {1.0f, 0.5f, 0.0f, 0.5f});
             material->SetColor("_EmissionColor", {0.2f, 0.3f, 0.4f, 1.0f});
             material->SetFloat("_Glossiness", 0.7f);
         },
         true, red, engine::Vec4{0.5f, 0.25f, 0.0f, 3.0f}, Vec3{0.2f, 0.3f, 0.4f}, 0.7f},
        {"a tighter rim", [&] { material->SetFloat("_RimPower", 6.0f); }, true, red,
         engine::Vec4{0.5f, 0.25f, 0.0f, 6.0f}, Vec3{0.2f, 0.3f, 0.4f}, 0.7f},
        {"a broken value changes nothing", [&] { material->SetFloat("_Glossiness", NAN); }, true,
         red, engine::Vec4{0.5f, 0.25f, 0.0f, 6.0f}, Vec3{0.2f, 0.3f, 0.4f}, 0.7f},
        {"the mesh broken",
         [&] {
             mesh->indices.push_back(99999);
             mesh->indices.push_back(0);
             mesh->indices.push_back(1);
             mesh->MarkChanged();
         },
         false, red, engine::Vec4{0.0f}, Vec3{0.0f}, 0.0f},
        {"and mended",
         [&] {
             mesh->indices.resize(mesh->indices.size() - 3);
             mesh->MarkChanged();
         },
         true, red, engine::Vec4{0.5f, 0.25f, 0.0f, 6.0f}, Vec3{0.2f, 0.3f, 0.4f}, 0.7f},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        // Twice: the second frame reads what the first kept.
        for (int frame = 0; frame < 2; ++frame) {
            const auto draws = collect();
            // A broken mesh is no item at all: an item without a mesh stands for a box.
            ASSERT_EQ(draws.size(), step.drawn ? 1u : 0u);
            if (!step.drawn) continue;
            ASSERT_TRUE(draws[0].mesh);
            EXPECT_EQ(draws[0].mesh.vertexCount, mesh->vertexCount());
            EXPECT_EQ(draws[0].mesh.indexCount, static_cast<int>(mesh->indices.size()));
            EXPECT_EQ(draws[0].color, step.color);
            EXPECT_EQ(draws[0].rim, step.rim);
            EXPECT_EQ(draws[0].emission, step.emission);
            EXPECT_FLOAT_EQ(draws[0].gloss, step.gloss);
        }
    }
    // Said once for the broken version, not every frame it stayed broken.
    EXPECT_EQ(std::count_if(world.messages().begin(), world.messages().end(),
                            [](const std::string& m) {
                                return m.find("index 99999 is out of range") != std::string::npos;
                            }),
              1);
}

// Neither an empty mesh nor a far stand-in that cannot be drawn turns into a box; the near
// mesh beside them is still drawn, and the sun's map gets only what the view gets.
TEST(WorldFrameSourceTest, AMeshThatCannotBeDrawnShowsNothing) {
    testing_support::TestWorld world;
    world.CreateObject("Camera")->AddComponent<engine::Camera>();
    auto* sun = world.CreateObject("Sun")->AddComponent<engine::Light>();
    sun->type = engine::LightType::Directional;
    sun->transform().SetRotation(engine::math::Euler(50, -90, 0));
    auto material = std::make_shared<engine::Material>("paint");
    auto broken = Ball(6);
    broken->normals.pop_back();
    broken->MarkChanged();
    auto place = [&](const char* name, float distance, std::shared_ptr<engine::Mesh> mesh,
                     std::shared_ptr<engine::Mesh> far) {
        auto* go = world.CreateObject(name);
        go->transform().SetPosition({0.0f, 0.0f, distance});
        auto* r = go->AddComponent<engine::MeshRenderer>();
        r->SetMesh(std::move(mesh));
        if (far) r->AddFarMesh(std::move(far), 40.0f);
        r->SetSharedMaterial(material);
        return r;
    };
    place("empty", 5.0f, std::make_shared<engine::Mesh>(), nullptr);
    place("broken far", 60.0f, Ball(16), broken);
    const engine::MeshRenderer* whole = place("whole", 8.0f, Ball(8), nullptr);
    desktop::WorldFrameSource source(world);
    desktop::RenderFrame frame;
    source.Collect(frame, 1280, 720);
    ASSERT_EQ(frame.draws.size(), 1u);
    EXPECT_EQ(frame.draws[0].object, reinterpret_cast<std::uintptr_t>(whole));
    EXPECT_TRUE(frame.draws[0].mesh);
    EXPECT_TRUE(world.Logged("normals and texture coordinates must match the vertices"));
}

}  // namespace

namespace {

// A rounded face's corners grow with the screen as the rest of the interface does, a band on
// it is cut to the face's outline, and a bar running down keeps the outline of its whole track
// instead of rounding its shortened end.
TEST(WorldFrameSourceTest, RoundedCornersScaleWithTheScreenAndCutBandsAndFillsToTheirFace) {
    struct Size {
        int width, height;
    };
    for (const Size screen : {Size{1280, 720}, Size{2340, 1080}, Size{2048, 1536}}) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        testing_support::TestWorld world;
        auto& ui = world.AddSystem<engine::UiSystem>(world);
        ui.SetScreenSize(
            engine::Vec2{static_cast<float>(screen.width), static_cast<float>(screen.height)});
        auto* canvasObject = world.CreateObject("canvas");
        auto* canvas = canvasObject->AddComponent<engine::Canvas>();
        canvasObject->AddComponent<engine::RectTransform>();
        auto widget = [&](const char* name, engine::GameObject* parent) {
            auto* go = world.CreateObject(name, &parent->transform());
            go->AddComponent<engine::RectTransform>();
            return go;
        };
        engine::GameObject* card = widget("card", canvasObject);
        card->GetComponent<engine::RectTransform>()->Place(
            engine::Vec2{0.0f}, engine::Vec2{100.0f, 100.0f}, engine::Vec2{200.0f, 60.0f},
            engine::Vec2{0.0f});
        auto* face = card->AddComponent<engine::Image>();
        face->cornerRadius = 10.0f;
        face->roundedCorners = engine::Graphic::kTopLeft | engine::Graphic::kTopRight;
        engine::GameObject* band = widget("band", card);
        band->GetComponent<engine::RectTransform>()->Place(
            engine::Vec2{0.0f}, engine::Vec2{0.0f}, engine::Vec2{200.0f, 6.0f}, engine::Vec2{0.0f});
        auto* bandImage = band->AddComponent<engine::Image>();
        bandImage->cornerRadius = 10.0f;
        bandImage->parentCorners = true;
        engine::GameObject* fill = widget("fill", card);
        fill->GetComponent<engine::RectTransform>()->Stretch();
        auto* bar = fill->AddComponent<engine::Image>();
        bar->cornerRadius = 30.0f;  // past half the face's height: a pill
        bar->fillMethod = engine::FillMethod::Horizontal;
        bar->SetFillAmount(0.25f);
        world.StepFrames(1);

        desktop::WorldFrameSource source(world);
        desktop::RenderFrame frame;
        source.Collect(frame, screen.width, screen.height);
        auto find = [&](const engine::Graphic* g) -> const desktop::UiItem* {
            for (const desktop::UiItem& item : frame.ui)
                if (item.source == g) return &item;
            return nullptr;
        };
        const float scale = canvas->scale();
        const desktop::UiItem* f = find(face);
        const desktop::UiItem* b = find(bandImage);
        const desktop::UiItem* r = find(bar);
        ASSERT_TRUE(f != nullptr && b != nullptr && r != nullptr);
        EXPECT_NEAR(f->cornerRadius, 10.0f * scale, 1e-3f);
        EXPECT_EQ(f->roundedCorners, 3);
        EXPECT_EQ(f->shapeSize, engine::Vec2{0.0f}) << "its own rect";
        // The band: its own small rect drawn, the face's rect rounded.
        EXPECT_NEAR(b->size.y, 6.0f * scale, 1e-3f);
        EXPECT_NEAR(b->cornerRadius, 10.0f * scale, 1e-3f);
        EXPECT_NEAR(b->shapeSize.x, f->size.x, 1e-3f);
        EXPECT_NEAR(b->shapeSize.y, f->size.y, 1e-3f);
        const engine::Vec2 faceCentre = f->position + f->size * 0.5f;
        const engine::Vec2 bandCentre = b->position + b->size * 0.5f;
        EXPECT_NEAR(b->shapeOffset.x, faceCentre.x - bandCentre.x, 1e-3f);
        EXPECT_NEAR(b->shapeOffset.y, faceCentre.y - bandCentre.y, 1e-3f);
        // The fill: a quarter of the track drawn, the whole track's outline.
        EXPECT_NEAR(r->size.x, f->size.x * 0.25f, 1e-3f);
        EXPECT_NEAR(r->shapeSize.x, f->size.x, 1e-3f);
        EXPECT_NEAR(r->position.x + r->size.x * 0.5f + r->shapeOffset.x, faceCentre.x, 1e-3f);
    }
}

// The patterns of a scene's surfaces are painted ahead by workers, those of surfaces out of
// view too, so that turning to one in play stalls no frame; a surface made later is painted
// when it is first seen.
TEST(WorldFrameSourceTest, TheScenesPatternsArePaintedAheadNotWhenFirstSeen) {
    testing_support::TestWorld world;
    auto* eye = world.CreateObject("Camera");
    eye->AddComponent<engine::Camera>();
    auto wall = [&](const char* name, Vec3 at, engine::SurfacePattern pattern) {
        auto material = std::make_shared<engine::Material>(name);
        material->pattern = pattern;
        auto* go = world.CreateObject(name);
        go->transform().SetPosition(at);
        auto* r = go->AddComponent<engine::MeshRenderer>();
        r->SetMesh(Ball(8));
        r->SetSharedMaterial(material);
        return go;
    };
    wall("brick ahead", {0.0f, 0.0f, 5.0f}, engine::SurfacePattern::Brick);
    wall("concrete behind", {0.0f, 0.0f, -5.0f}, engine::SurfacePattern::Concrete);
    desktop::WorldFrameSource source(world);
    auto texturedDraws = [&] {
        desktop::RenderFrame frame;
        source.Collect(frame, 1280, 720);
        int n = 0;
        for (const desktop::DrawItem& d : frame.draws) {
            if (!d.patterned) continue;
            EXPECT_TRUE(d.texture) << "a patterned surface without its picture";
            EXPECT_GT(d.texture.width, 0);
            ++n;
        }
        return n;
    };
    EXPECT_EQ(texturedDraws(), 1);
    eye->transform().SetRotation(engine::math::Euler(0.0f, 180.0f, 0.0f));
    EXPECT_EQ(texturedDraws(), 1);
    EXPECT_EQ(source.patternsPaintedInFrames(), 0);

    // Made after the scene was set: nobody asked for its pattern ahead.
    wall("plaster later", {0.0f, 0.0f, -8.0f}, engine::SurfacePattern::Plaster);
    EXPECT_EQ(texturedDraws(), 2);
    EXPECT_EQ(source.patternsPaintedInFrames(), 1);
}

}  // namespace
