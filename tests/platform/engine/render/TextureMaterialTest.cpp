#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/Texture2D.h"

using engine::Texture2D;
using engine::Vec4;

namespace {

TEST(TextureTest, PixelsAreReadWrittenAndUploadedAgain) {
    Texture2D tex(4, 2, Vec4{0.0f, 0.0f, 0.0f, 1.0f});
    const auto version = tex.version();
    EXPECT_TRUE(tex.SetPixel(3, 1, Vec4{1.0f}));
    EXPECT_EQ(tex.GetPixel(3, 1), Vec4{1.0f});
    EXPECT_EQ(tex.GetPixel(2, 1), Vec4(0, 0, 0, 1));
    EXPECT_EQ(tex.version(), version);  // not uploaded until applied
    tex.Apply();
    EXPECT_GT(tex.version(), version);
    // Bytes as uploaded: row 1 starts after four pixels of row 0.
    EXPECT_EQ(tex.pixels()[(1 * 4 + 3) * 4], 255);

    struct Row {
        int x, y;
        bool written;
    };
    for (const Row& row : {Row{-1, 0, false}, Row{4, 0, false}, Row{0, 2, false}, Row{0, 0, true}})
        EXPECT_EQ(tex.SetPixel(row.x, row.y, Vec4{0.5f, 2.0f, -1.0f, 1.0f}), row.written);
    // Channels are clamped and stored in 8 bits.
    EXPECT_NEAR(tex.GetPixel(0, 0).r, 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(tex.GetPixel(0, 0).g, 1.0f);
    EXPECT_EQ(tex.GetPixel(0, 0).b, 0.0f);
    // Outside reads wrap, or clamp.
    EXPECT_EQ(tex.GetPixel(-1, 1), tex.GetPixel(3, 1));
    tex.wrapMode = engine::TextureWrapMode::Clamp;
    EXPECT_EQ(tex.GetPixel(10, 5), tex.GetPixel(3, 1));
    // Between pixel centres a bilinear read blends its neighbours.
    Texture2D ramp(2, 1, Vec4{0.0f});
    ramp.wrapMode = engine::TextureWrapMode::Clamp;
    ramp.SetPixel(1, 0, Vec4{1.0f});
    EXPECT_NEAR(ramp.GetPixelBilinear(0.5f, 0.5f).r, 0.5f, 1e-6);
    EXPECT_NEAR(ramp.GetPixelBilinear(0.25f, 0.5f).r, 0.0f, 1e-6);
    EXPECT_EQ(Texture2D(0, 100000).width(), 1);
    EXPECT_EQ(Texture2D(0, 100000).height(), Texture2D::kMaxSize);
}

TEST(MaterialTest, NamedColoursAndPerRendererCopies) {
    testing_support::TestWorld world;
    auto shared = std::make_shared<engine::Material>("Gun metal");
    EXPECT_EQ(shared->color(), Vec4{1.0f});
    EXPECT_FALSE(shared->HasColor("_TintColor"));
    EXPECT_EQ(shared->GetColor("_TintColor"), Vec4{0.0f});
    engine::Material flash("Flash", engine::Shading::Additive);
    EXPECT_EQ(flash.GetColor("_TintColor"), Vec4{0.5f});
    EXPECT_EQ(flash.renderQueue(), 3000);

    auto* a = world.CreateObject("Barrel")->AddComponent<engine::MeshRenderer>();
    auto* b = world.CreateObject("Stock")->AddComponent<engine::MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    // Shading one renderer leaves the shared material and the other renderer as they were.
    a->material().SetColor("_Color", Vec4{0.4f, 0.4f, 0.4f, 1.0f});
    EXPECT_EQ(a->material().color(), Vec4(0.4f, 0.4f, 0.4f, 1.0f));
    EXPECT_EQ(shared->color(), Vec4{1.0f});
    EXPECT_EQ(b->sharedMaterial(), shared);
    EXPECT_NE(a->sharedMaterial(), shared);
    // Asking again gives the same copy.
    engine::Material* copy = &a->material();
    EXPECT_EQ(&a->material(), copy);
    // Non-finite colours are refused.
    copy->SetColor("_Color", Vec4{NAN});
    EXPECT_EQ(copy->color(), Vec4(0.4f, 0.4f, 0.4f, 1.0f));
}

}  // namespace
