/*
 * Builds solids, colour palettes and part models, and judges the results by geometry and pixels
 * instead of stored vertex lists. Solids are added to a MeshBuilder and become a mesh at Build;
 * two shared helpers then examine it, one following edges to find cracks, the other comparing each
 * triangle's winding with an inside point and the normals. The palette tests go from a colour to
 * its cell and back through the texture's pixels. The part model tests join both sides, reading
 * shape from bounds and positions and colour from texture coordinates.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <tuple>
#include <utility>

#include "platform/engine/render/ColorPalette.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshBuilder.h"
#include "platform/engine/render/PartModel.h"

using engine::Mat4;
using engine::Mesh;
using engine::MeshBuilder;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {

// A closed solid: every edge, by the points at its ends, is walked once each way, so no crack
// shows and every triangle turns the same way as its neighbours.
bool Closed(const Mesh& m, std::string* why) {
    // Vertices are matched by place, not index, since corners with different normals are separate
    // vertices at one point and would look like cracks. Rounding to 1/10000 of a unit absorbs
    // float error: x = 0.25 becomes 2500.
    auto key = [&](std::uint32_t i) {
        const Vec3 p = m.positions[i] * 1e4f;
        return std::make_tuple(std::lround(p.x), std::lround(p.y), std::lround(p.z));
    };
    // Keyed by direction, so a to b and b to a are counted apart; that is what reveals a flipped
    // neighbour.
    std::map<std::pair<decltype(key(0)), decltype(key(0))>, int> edges;
    for (size_t t = 0; t < m.indices.size(); t += 3)
        for (int e = 0; e < 3; ++e)
            ++edges[{key(m.indices[t + e]), key(m.indices[t + (e + 1) % 3])}];
    // A flipped triangle walks a shared edge the same way as its neighbour, giving a count of 2
    // and no way back. An edge from a point to itself is its own reverse, so it passes once but
    // fails when repeated.
    for (const auto& [edge, count] : edges) {
        auto back = edges.find({edge.second, edge.first});
        if (count != 1 || back == edges.end() || back->second != 1) {
            *why = "an edge is walked " + std::to_string(count) + " times one way and " +
                   std::to_string(back == edges.end() ? 0 : back->second) + " the other";
            return false;
        }
    }
    // A mesh without triangles has no edges and also ends here.
    return true;
}

// Every triangle faces away from centre and agrees with its vertices' normals.
void ExpectFacingOut(const Mesh& m, const Vec3& centre) {
    // The inside point must lie behind every face's plane, which holds for any point inside a
    // convex solid. The assertions return from this helper only, so the calling test runs on after
    // a failure.
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const std::uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
        const Vec3 face =
            glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        // The cross product's length is twice the triangle's area; this close to zero its
        // direction is rounding noise and says nothing about facing.
        if (glm::length(face) < 1e-9f) continue;  // a sliver at a pole
        const Vec3 mid = (m.positions[a] + m.positions[b] + m.positions[c]) / 3.0f;
        ASSERT_GT(glm::dot(face, mid - centre), 0.0f) << "triangle " << t / 3 << " faces in";
        for (std::uint32_t v : {a, b, c})
            ASSERT_GT(glm::dot(face, m.normals[v]), 0.0f)
                << "triangle " << t / 3 << " against its normal";
    }
}

TEST(MeshBuilderTest, EverySolidIsClosedFacesOutAndFillsItsSize) {
    struct Row {
        const char* name;
        std::function<void(MeshBuilder&)> add;
        Vec3 centre;  // inside the solid, for the facing check
        Vec3 lo, hi;  // its bounds
    };
    // Box, capsule and ellipsoid are centred on their point, while frustum and dome stand on it
    // and rise along +Y. The capsule's 2.0 includes its round ends, so it spans -1 to 1.
    const Row rows[] = {
        {"box",
         [](MeshBuilder& b) {
             // A box takes full sizes: 0.4 wide around x = 1 gives 0.8 to 1.2.
             b.Box(Vec3{1, 2, 3}, Vec3{0.4f, 0.6f, 0.2f});
         },
         Vec3{1, 2, 3}, Vec3{0.8f, 1.7f, 2.9f}, Vec3{1.2f, 2.3f, 3.1f}},
        {"wedge",
         [](MeshBuilder& b) {
             // Tapering must not shrink the bounds: they are still those of the whole unit cube.
             b.Box(Vec3{0.0f}, Vec3{1.0f}, Vec2{0.0f, 1.0f});
         },
         Vec3{0.0f, -0.2f, 0.0f}, Vec3{-0.5f}, Vec3{0.5f}},
        {"frustum", [](MeshBuilder& b) { b.Frustum(Vec3{0.0f}, 2.0f, 0.5f, 0.25f, 12); },
         Vec3{0, 1, 0}, Vec3{-0.5f, 0.0f, -0.5f}, Vec3{0.5f, 2.0f, 0.5f}},
        {"cone", [](MeshBuilder& b) { b.Frustum(Vec3{0.0f}, 1.0f, 0.5f, 0.0f, 8); },
         Vec3{0.0f, 0.2f, 0.0f}, Vec3{-0.5f, 0.0f, -0.5f}, Vec3{0.5f, 1.0f, 0.5f}},
        {"capsule", [](MeshBuilder& b) { b.Capsule(Vec3{0.0f}, 0.25f, 2.0f, 12); }, Vec3{0.0f},
         Vec3{-0.25f, -1.0f, -0.25f}, Vec3{0.25f, 1.0f, 0.25f}},
        {"dome", [](MeshBuilder& b) { b.Dome(Vec3{0.0f}, 0.5f, 12); }, Vec3{0.0f, 0.2f, 0.0f},
         Vec3{-0.5f, 0.0f, -0.5f}, Vec3{0.5f, 0.5f, 0.5f}},
        {"ellipsoid",
         [](MeshBuilder& b) {
             // These are radii, not full sizes, so they reappear unhalved in the expected bounds.
             b.Ellipsoid(Vec3{0.0f}, Vec3{0.1f, 0.3f, 0.2f}, 12);
         },
         Vec3{0.0f}, Vec3{-0.1f, -0.3f, -0.2f}, Vec3{0.1f, 0.3f, 0.2f}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MeshBuilder b(row.name);
        row.add(b);
        auto mesh = b.Build();
        std::string why;
        // Validation comes first and stops the test, because both helpers use the indices to read
        // positions unchecked.
        ASSERT_TRUE(mesh->Validate(&why)) << why;
        EXPECT_TRUE(Closed(*mesh, &why)) << why;
        ExpectFacingOut(*mesh, row.centre);
        // Bounds hold a middle and half sizes, so the corners are recovered by subtracting and
        // adding.
        const Vec3 lo = mesh->bounds().center - mesh->bounds().extents;
        const Vec3 hi = mesh->bounds().center + mesh->bounds().extents;
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(lo[axis], row.lo[axis], 2e-3f) << "axis " << axis;
            EXPECT_NEAR(hi[axis], row.hi[axis], 2e-3f) << "axis " << axis;
        }
        // The facing check accepts normals of any length, so unit length needs its own check.
        for (const Vec3& n : mesh->normals)
            ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
    }
}

TEST(MeshBuilderTest, AnEllipsoidOfAnySideCountReachesItsRadii) {
    // Each side count lays a ring of vertices at angle 0, on +X: the solid's extent there is
    // its widest ring's.
    for (int sides : {4, 5, 6, 7, 8, 10, 12, 14}) {
        MeshBuilder b("ball");
        b.Ellipsoid(Vec3{0.0f}, Vec3{0.1f, 0.3f, 0.2f}, sides);
        auto mesh = b.Build();
        std::string why;
        ASSERT_TRUE(Closed(*mesh, &why)) << sides << ": " << why;
        const Vec3 hi = mesh->bounds().center + mesh->bounds().extents;
        // A ring of 4 turned by half a step would reach only 0.1 * cos 45° = 0.071 here. Z is left
        // out since a ring need not have a vertex there: 5 even sides come no nearer than 72°, or
        // 0.19 of 0.2.
        EXPECT_NEAR(hi.x, 0.1f, 1e-5f) << sides;
        EXPECT_NEAR(hi.y, 0.3f, 1e-5f) << sides;
    }
}

// Mirroring reverses the winding of every triangle at once. Edges would still pair up, so only the
// facing check can notice it.
TEST(MeshBuilderTest, PlacementsMoveTurnAndMirrorWithoutTurningFacesInside) {
    struct Row {
        const char* name;
        Mat4 placement;
        Vec3 centre;
    };
    const Row rows[] = {
        {"moved and turned", MeshBuilder::Place(Vec3{2, 0, 1}, Vec3{30, 45, 10}), Vec3{2, 0, 1}},
        {"stretched", glm::scale(Mat4{1.0f}, Vec3{3.0f, 0.5f, 1.0f}), Vec3{0.0f}},
        {"mirrored", glm::scale(Mat4{1.0f}, Vec3{-1.0f, 1.0f, 1.0f}), Vec3{0.0f}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MeshBuilder b;
        // The placement applies to solids added after it. Both share one centre, so a single
        // inside point serves the merged mesh.
        b.SetPlacement(row.placement);
        b.Capsule(Vec3{0.0f}, 0.2f, 1.0f, 10);
        b.Box(Vec3{0.0f}, Vec3{0.3f, 0.3f, 0.3f}, Vec2{0.5f});
        auto mesh = b.Build();
        std::string why;
        ASSERT_TRUE(mesh->Validate(&why)) << why;
        ExpectFacingOut(*mesh, row.centre);
    }
}

TEST(MeshBuilderTest, SidesAreKeptInReachAndTheBuilderStartsAfreshAfterBuild) {
    MeshBuilder b("rod");
    b.Frustum(Vec3{0.0f}, 1.0f, 0.5f, 0.5f, 1);  // too few sides: a triangle prism
    auto prism = b.Build();
    // Each side gives two wall triangles and one in each cap: 3 sides make 6 + 3 + 3 = 12. The
    // request for 100000 sides below is held to 64, making 256.
    EXPECT_EQ(prism->triangleCount(), 3 * 2 + 3 + 3);
    EXPECT_EQ(b.triangleCount(), 0);
    b.Frustum(Vec3{0.0f}, 1.0f, 0.5f, 0.5f, 100000);
    auto many = b.Build();
    EXPECT_EQ(many->triangleCount(), 64 * 2 + 64 + 64);
    EXPECT_NE(prism, many);
    EXPECT_EQ(many->name, "rod");
}

TEST(MeshBuilderTest, EachSolidTakesTheTextureCoordinateSetBeforeIt) {
    MeshBuilder b;
    b.SetUv(Vec2{0.1f, 0.2f});
    b.Box(Vec3{0.0f}, Vec3{1.0f});
    // The count at this moment marks where the first solid's vertices end, which relies on Build
    // keeping them in the order they were added.
    const int first = b.vertexCount();
    b.SetUv(Vec2{0.7f, 0.9f});
    b.Ellipsoid(Vec3{2.0f, 0.0f, 0.0f}, Vec3{0.5f}, 8);
    auto mesh = b.Build();
    for (int i = 0; i < mesh->vertexCount(); ++i)
        ASSERT_EQ(mesh->uvs[size_t(i)], i < first ? Vec2(0.1f, 0.2f) : Vec2(0.7f, 0.9f)) << i;
}

TEST(ColorPaletteTest, ACellShowsItsColourAndAColourKeepsItsCell) {
    engine::ColorPalette palette;
    const Vec4 colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0.2f, 0.3f, 0.4f, 1}};
    Vec2 cells[3];
    for (int i = 0; i < 3; ++i)
        cells[i] = palette.Cell(colours[i]);
    EXPECT_EQ(palette.Cell(colours[1]), cells[1]);
    EXPECT_EQ(palette.size(), 3);
    auto texture = palette.MakeTexture("test");
    // Point sampling and clamping keep neighbouring cells from bleeding into a colour.
    EXPECT_EQ(texture->filterMode, engine::FilterMode::Point);
    EXPECT_EQ(texture->wrapMode, engine::TextureWrapMode::Clamp);
    for (int i = 0; i < 3; ++i) {
        // The cell's middle and a point near its edge both read the colour.
        for (Vec2 nudge : {Vec2{0.0f}, Vec2{0.45f / 8.0f, -0.45f / 8.0f}}) {
            // A cell is 1/8 wide, so its edge lies 0.0625 from the middle; the nudge of 0.05625
            // stays just inside.
            const Vec2 uv = cells[i] + nudge;
            const Vec4 got = texture->GetPixel(int(uv.x * float(texture->width())),
                                               int(uv.y * float(texture->height())));
            // One 8-bit step is allowed: 0.3 is 76.5 steps and cannot be stored exactly.
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(got[c], colours[i][c], 1.0f / 255.0f) << i;
        }
    }
}

TEST(ColorPaletteTest, PastItsSizeTheNearestColourStandsIn) {
    engine::ColorPalette palette;
    // Distinct reds 1/64 apart fill every cell, so the next new colour finds no room.
    for (int i = 0; i < engine::ColorPalette::kMaxColors; ++i)
        palette.Cell(Vec4{float(i) / 64.0f, 0.0f, 0.0f, 1.0f});
    // 10.1/64 lies between the tenth and eleventh steps and is nearer the tenth, so it must share
    // that cell without adding one.
    const Vec2 near = palette.Cell(Vec4{10.1f / 64.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(palette.size(), engine::ColorPalette::kMaxColors);
    EXPECT_EQ(near, palette.Cell(Vec4{10.0f / 64.0f, 0.0f, 0.0f, 1.0f}));
}

TEST(PartModelTest, PartsLieWhereAndAsLongAsTheySay) {
    using engine::ModelPart;
    using engine::PartShape;
    const Vec4 steel{0.2f, 0.2f, 0.2f, 1.0f}, wood{0.5f, 0.3f, 0.1f, 1.0f};
    // A barrel along +Z from 0.1 to 0.5 and a stock block behind, tapered at its front.
    const std::vector<ModelPart> parts{
        {PartShape::Tube, {0, 0, 0.3f}, {0.02f, 0.02f, 0.4f}, {}, 1.0f, steel},
        {PartShape::Box, {0, 0, -0.1f}, {0.04f, 0.08f, 0.2f}, {}, 0.5f, wood},
    };
    engine::PartModel model = engine::PartModel::Build("gun", parts);
    std::string why;
    ASSERT_TRUE(model.mesh->Validate(&why)) << why;
    const Vec3 lo = model.mesh->bounds().center - model.mesh->bounds().extents;
    const Vec3 hi = model.mesh->bounds().center + model.mesh->bounds().extents;
    // The tube ends at 0.3 + 0.4 / 2 = 0.5, and the box at -0.1 - 0.2 / 2 = -0.2.
    EXPECT_NEAR(hi.z, 0.5f, 1e-4f);
    EXPECT_NEAR(lo.z, -0.2f, 1e-4f);
    EXPECT_NEAR(hi.y, 0.04f, 1e-4f);  // the stock's back end is the tallest
    // The stock's front end is half its back end's height.
    float frontTop = -1.0f;
    // Only the stock has vertices at z = 0, as the barrel starts at 0.1. If none match, the start
    // value of -1 fails the check below.
    for (const Vec3& p : model.mesh->positions)
        if (std::abs(p.z - 0.0f) < 1e-4f && std::abs(p.x) > 0.005f)
            frontTop = std::max(frontTop, p.y);
    EXPECT_NEAR(frontTop, 0.02f, 1e-4f);
    ASSERT_NE(model.material, nullptr);
    ASSERT_NE(model.material->mainTexture, nullptr);
    // The two colours, and nothing else, are in the palette the mesh reads.
    std::set<std::pair<float, float>> cells;
    for (const Vec2& uv : model.mesh->uvs)
        cells.insert({uv.x, uv.y});
    EXPECT_EQ(cells.size(), 2u);
    float front = 0.0f, back = 0.0f;
    // Works from the part list alone and must agree with the built mesh's bounds along Z.
    engine::PartModel::Extent(parts, &front, &back);
    EXPECT_FLOAT_EQ(front, 0.5f);
    EXPECT_FLOAT_EQ(back, -0.2f);
}

TEST(PartModelTest, AFarStandInDropsSmallPartsButKeepsThePalette) {
    using engine::ModelPart;
    using engine::PartShape;
    const Vec4 steel{0.2f, 0.2f, 0.2f, 1.0f}, red{0.8f, 0.1f, 0.1f, 1.0f},
        wood{0.5f, 0.3f, 0.1f, 1.0f};
    const std::vector<ModelPart> parts{
        {PartShape::Tube, {0, 0, 0.3f}, {0.02f, 0.02f, 0.4f}, {}, 1.0f, steel},
        {PartShape::Sphere, {0, 0.03f, 0.1f}, {0.01f, 0.01f, 0.01f}, {}, 1.0f, red},  // a bead
        {PartShape::Box, {0, 0, -0.1f}, {0.04f, 0.08f, 0.2f}, {}, 1.0f, wood},
    };
    const engine::PartModel full = engine::PartModel::Build("gun", parts);
    // The last two arguments lower the side count to 4 and drop parts smaller than 0.02; the
    // barrel, exactly 0.02 thick, stays.
    const engine::PartModel far = engine::PartModel::Build("gun far", parts, {}, 4, 0.02f);
    EXPECT_LT(far.mesh->triangleCount(), full.mesh->triangleCount() / 2);
    const engine::Bounds& a = full.mesh->bounds();
    const engine::Bounds& b = far.mesh->bounds();
    // The bead reaches no higher than the stock's 0.04, so losing it must leave the bounds alone.
    EXPECT_LT(glm::length(a.center - b.center), 1e-4f);
    EXPECT_LT(glm::length(a.extents - b.extents), 1e-4f);
    // The bead is gone, and the wood still reads from the cell it has in the full model's
    // palette (the bead's colour keeps its place there).
    std::set<std::pair<float, float>> fullCells, farCells;
    for (const Vec2& uv : full.mesh->uvs)
        fullCells.insert({uv.x, uv.y});
    for (const Vec2& uv : far.mesh->uvs)
        farCells.insert({uv.x, uv.y});
    EXPECT_EQ(fullCells.size(), 3u);
    EXPECT_EQ(farCells.size(), 2u);
    // Wood is the third colour. If the dropped bead gave up its place, wood would move into the
    // bead's cell.
    for (const auto& cell : farCells)
        EXPECT_EQ(fullCells.count(cell), 1u);
    // Identical pixels mean that either model's texture suits both meshes.
    EXPECT_EQ(far.material->mainTexture->pixels(), full.material->mainTexture->pixels());
}

TEST(PartModelTest, ATintChangesThePaletteNotTheShape) {
    const std::vector<engine::ModelPart> parts{engine::ModelPart{}};
    engine::PartModel plain = engine::PartModel::Build("a", parts);
    engine::PartModel lifted =
        engine::PartModel::Build("a", parts, [](const Vec4& c) { return c * 2.0f; });
    EXPECT_EQ(plain.mesh->positions, lifted.mesh->positions);
    const Vec2 uv = plain.mesh->uvs.front();
    // One coordinate serves both models, because a tint recolours a cell without moving it.
    auto at = [&](const engine::PartModel& m) {
        const auto& t = *m.material->mainTexture;
        return t.GetPixel(int(uv.x * float(t.width())), int(uv.y * float(t.height())));
    };
    // Doubling also doubles the plain pixel's half-step rounding error; with the lifted pixel's
    // own half step that makes 1.5 steps, within the 2 allowed.
    EXPECT_NEAR(at(lifted).r, at(plain).r * 2.0f, 2.0f / 255.0f);
}

}  // namespace
