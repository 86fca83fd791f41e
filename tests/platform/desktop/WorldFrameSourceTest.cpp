#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "TestWorld.h"
#include "platform/desktop/RenderFrame.h"
#include "platform/desktop/WorldFrameSource.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshBuilder.h"
#include "platform/engine/render/MeshRenderer.h"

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

}  // namespace
