// Smoke and impact puffs as a player sees them: a soft round picture with no edge, shown on a
// disc that always faces the camera, growing and fading as it goes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ShooterTestScene.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/shooter/Effects.h"
#include "platform/shooter/Explosion.h"
#include "platform/shooter/GroundSurface.h"

namespace {

using engine::Vec3;

TEST(EffectsPuff, ThePictureThinsSmoothlyToNothingAtItsRim) {
    constexpr int kSize = 64;
    const auto picture = shooter::Effects::PuffPicture(kSize);
    ASSERT_EQ(picture->width(), kSize);
    auto alpha = [&](int x, int y) { return picture->GetPixel(x, y).a; };
    auto radius = [&](int x, int y) {
        const float dx = (x + 0.5f - kSize * 0.5f) / (kSize * 0.5f);
        const float dy = (y + 0.5f - kSize * 0.5f) / (kSize * 0.5f);
        return std::sqrt(dx * dx + dy * dy);
    };
    // The mean alpha of rings from the middle out: dense inside, falling ring by ring, and
    // nothing at the rim or beyond it (the corners).
    std::vector<double> sum(10, 0.0);
    std::vector<int> count(10, 0);
    float outside = 0.0f, steepest = 0.0f, nearRim = 0.0f;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float r = radius(x, y);
            if (r >= 1.0f) outside = std::max(outside, alpha(x, y));
            if (r >= 0.95f) nearRim = std::max(nearRim, alpha(x, y));
            if (r < 1.0f) {
                sum[std::min(9, int(r * 10.0f))] += alpha(x, y);
                ++count[std::min(9, int(r * 10.0f))];
            }
            if (x > 0) steepest = std::max(steepest, std::abs(alpha(x, y) - alpha(x - 1, y)));
            if (y > 0) steepest = std::max(steepest, std::abs(alpha(x, y) - alpha(x, y - 1)));
        }
    EXPECT_EQ(outside, 0.0f) << "the picture is not round";
    EXPECT_LT(nearRim, 0.02f) << "an edge shows at the rim";
    EXPECT_GT(sum[0] / count[0], 0.45) << "the middle is too thin to read as smoke";
    for (int ring = 1; ring < 10; ++ring)
        EXPECT_LT(sum[ring] / count[ring], sum[ring - 1] / count[ring - 1]) << "ring " << ring;
    // A solid disc steps by its whole alpha at its edge; a soft one by a few levels.
    EXPECT_LT(steepest, 0.12f);
    // Broken up into wisps, not one smooth blob: pixels at the same distance differ.
    float lowest = 1.0f, highest = 0.0f;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (std::abs(radius(x, y) - 0.3f) < 0.03f) {
                lowest = std::min(lowest, alpha(x, y));
                highest = std::max(highest, alpha(x, y));
            }
    EXPECT_GT(highest - lowest, 0.1f);
}

TEST(EffectsPuff, TheDiscFacesMinusZAndIsLitFromAbove) {
    const auto mesh = shooter::Effects::PuffMesh();
    std::string error;
    ASSERT_TRUE(mesh->Validate(&error)) << error;
    ASSERT_GT(mesh->triangleCount(), 6);
    for (int t = 0; t < mesh->triangleCount(); ++t) {
        const Vec3 a = mesh->positions[mesh->indices[3 * t]];
        const Vec3 b = mesh->positions[mesh->indices[3 * t + 1]];
        const Vec3 c = mesh->positions[mesh->indices[3 * t + 2]];
        // Counter-clockwise about the face's normal, which looks down -Z as the quad's does.
        const Vec3 face = glm::cross(b - a, c - a);
        EXPECT_LT(face.z, 0.0f) << "triangle " << t;
    }
    float topUp = 0.0f, bottomUp = 1.0f;
    for (int v = 0; v < mesh->vertexCount(); ++v) {
        const Vec3 p = mesh->positions[v];
        const Vec3 n = mesh->normals[v];
        EXPECT_LE(glm::length(engine::Vec2{p}), 0.5f + 1e-5f);
        EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
        // Towards the eye and up: never the dark back of a disc with the sun behind it.
        EXPECT_LT(n.z, 0.0f) << "vertex " << v;
        EXPECT_GT(n.y, 0.4f) << "vertex " << v;
        if (p.y > 0.45f) topUp = std::max(topUp, n.y);
        if (p.y < -0.45f) bottomUp = std::min(bottomUp, n.y);
        const engine::Vec2 uv = mesh->uvs[v];
        EXPECT_NEAR(uv.x, 0.5f + p.x, 1e-5f);
        EXPECT_NEAR(uv.y, 0.5f + p.y, 1e-5f);
    }
    EXPECT_GT(topUp, bottomUp + 0.1f) << "the top is lit no more than the bottom";
}

// The puffs in flight, found by their objects' names.
std::vector<engine::MeshRenderer*> Puffs(engine::World& world, const std::string& name) {
    std::vector<engine::MeshRenderer*> out;
    for (engine::MeshRenderer* r : world.FindObjectsOfType<engine::MeshRenderer>())
        if (r->gameObject().name() == name) out.push_back(r);
    return out;
}

TEST(EffectsPuff, SmokeAndDustFaceTheCameraWhereverItStandsAndGrowAsTheyFade) {
    shooter_test::ShooterWorld world;
    engine::GameObject* eye = world.CreateObject("Camera");
    eye->SetTag("MainCamera");
    eye->AddComponent<engine::Camera>();
    eye->transform().SetPosition(Vec3{0.0f, 1.6f, 0.0f});
    auto* fx = world.CreateObject("Effects")->AddComponent<shooter::Effects>();
    engine::GameObject* wall = world.Wall(Vec3{2.0f, 1.0f, 8.0f}, Vec3{6.0f, 2.0f, 0.2f});
    world.StepFrames(1);
    fx->MuzzleSmoke(Vec3{0.3f, 1.4f, 0.8f}, Vec3{0, 0, 1}, 0.1f);
    fx->ImpactEffects(*wall->GetComponent<engine::Collider>(), Vec3{4.0f, 1.0f, 7.9f}, false, false,
                      Vec3{0, 0, -1});
    world.StepFrames(1);
    const auto smoke = Puffs(world, "Smoke");
    const auto dust = Puffs(world, "Impact");
    ASSERT_EQ(smoke.size(), 1u);
    ASSERT_EQ(dust.size(), 1u);
    const float smokeStart = smoke[0]->transform().localScale().x;
    const float smokeAlpha = smoke[0]->material().color().a;
    struct Row {
        Vec3 eyeAt;
        Vec3 lookAt;
    };
    const Row rows[] = {{{0.0f, 1.6f, 0.0f}, {0.0f, 1.6f, 5.0f}},
                        {{-3.0f, 1.6f, 2.0f}, {4.0f, 1.0f, 7.9f}},
                        {{5.0f, 4.0f, 3.0f}, {0.0f, 0.0f, 0.0f}}};
    for (const Row& row : rows) {
        eye->transform().SetPosition(row.eyeAt);
        eye->transform().SetRotation(engine::math::LookRotation(row.lookAt - row.eyeAt));
        world.StepFrames(2);
        for (engine::MeshRenderer* puff : {smoke[0], dust[0]}) {
            SCOPED_TRACE(puff->gameObject().name() + " seen from " + std::to_string(row.eyeAt.x) +
                         "," + std::to_string(row.eyeAt.z));
            // The disc's face (-Z) turned straight at the eye, and upright.
            const Vec3 towardsEye = glm::normalize(row.eyeAt - puff->transform().position());
            EXPECT_GT(glm::dot(-puff->transform().forward(), towardsEye), 0.999f);
            EXPECT_NEAR(glm::dot(puff->transform().right(), engine::math::kUp), 0.0f, 1e-4f);
            EXPECT_GT(puff->transform().up().y, 0.0f);
            EXPECT_EQ(puff->mesh()->name, "soft puff");
            EXPECT_EQ(puff->material().shading(), engine::Shading::Transparent);
            ASSERT_NE(puff->material().mainTexture, nullptr);
        }
    }
    world.StepSeconds(0.4);  // about half the smoke's life
    EXPECT_GT(smoke[0]->transform().localScale().x, smokeStart * 1.5f);
    EXPECT_LT(smoke[0]->material().color().a, smokeAlpha * 0.8f);
    // Every puff shares one picture: it is painted once, not once a puff.
    EXPECT_EQ(smoke[0]->material().mainTexture, dust[0]->material().mainTexture);
}

// Held fire as the player sees it down the sights: a muzzle 0.9 m ahead and a little under the
// line of sight, shots at the gun's rate for three seconds, through a 45 degree zoom. What
// stands between the eye and the crosshair each frame is every puff whose picture the line of
// sight passes through, at that puff's alpha there. The smoke is a thin grey-brown, never
// white; the line of sight stays clear but for a thin veil and never for long; every puff is
// gone within the second; and a bigger gun leaves a bigger puff.
TEST(EffectsPuff, HeldFireLeavesThinGreyBrownPuffsThatKeepTheSightLineClear) {
    struct Gun {
        const char* name;
        float size;
        double every;  // seconds between shots
    };
    const Gun guns[] = {
        {"sub-machine gun", 0.022f, 0.075}, {"rifle", 0.032f, 0.1}, {"big rifle", 0.055f, 1.0}};
    float lastWidest = 0.0f;
    const auto picture = shooter::Effects::PuffPicture(64);
    for (const Gun& gun : guns) {
        SCOPED_TRACE(gun.name);
        shooter_test::ShooterWorld world;
        engine::GameObject* eye = world.CreateObject("Camera");
        eye->SetTag("MainCamera");
        eye->AddComponent<engine::Camera>()->fieldOfView = 45.0f;
        eye->transform().SetPosition(Vec3{0.0f, 1.6f, 0.0f});
        auto* fx = world.CreateObject("Effects")->AddComponent<shooter::Effects>();
        world.StepFrames(1);
        const Vec3 muzzle{0.0f, 1.55f, 0.9f};
        const double seconds = 3.0, every = gun.every;
        double nextShot = 0.0, now = 0.0;
        int frames = 0, veiled = 0, longestVeiled = 0, run = 0;
        float densest = 0.0f, widest = 0.0f;
        double meanCover = 0.0;
        while (now < seconds + 1.0) {
            if (now < seconds && now >= nextShot) {
                fx->MuzzleSmoke(muzzle, Vec3{0, 0, 1}, gun.size);
                nextShot += every;
            }
            world.StepFrames(1);
            now += world.time().deltaTime();
            float clear = 1.0f;
            for (engine::MeshRenderer* puff : Puffs(world, "Smoke")) {
                if (!puff->gameObject().activeInHierarchy()) continue;
                const engine::Vec4 c = puff->material().color();
                // Smoke of burnt powder: brown-grey, darker than a pale wall, never a light.
                EXPECT_LE(std::max({c.r, c.g, c.b}), 0.7f);
                EXPECT_GE(c.r, c.b);
                densest = std::max(densest, c.a);
                const float across = puff->transform().localScale().x;
                widest = std::max(widest, across);
                const Vec3 at =
                    eye->transform().InverseTransformPoint(puff->transform().position());
                if (at.z <= 0.0f) continue;
                // Where the line of sight meets the disc, in its picture's 0..1 square.
                const float u = 0.5f - at.x / across, v = 0.5f - at.y / across;
                if (u < 0.0f || u >= 1.0f || v < 0.0f || v >= 1.0f) continue;
                const float a =
                    c.a * picture->GetPixel(static_cast<int>(u * 64), static_cast<int>(v * 64)).a;
                clear *= 1.0f - a;
            }
            if (now >= seconds + 1.0 - 1e-6) {
                EXPECT_EQ(clear, 1.0f) << "smoke hangs on a second after the last shot";
                break;
            }
            if (now > seconds) continue;
            const float cover = 1.0f - clear;
            ++frames;
            meanCover += cover;
            EXPECT_LT(cover, 0.5f) << "at " << now << " s the smoke hides the crosshair";
            run = cover > 0.25f ? run + 1 : 0;
            veiled += cover > 0.25f;
            longestVeiled = std::max(longestVeiled, run);
        }
        ASSERT_GT(frames, 100);
        EXPECT_LT(meanCover / frames, 0.15) << "held fire leaves a veil over the sights";
        EXPECT_LT(veiled, frames / 5);
        EXPECT_LE(longestVeiled, 6) << "frames in a row with the crosshair veiled";
        EXPECT_LE(densest, 0.55f) << "a puff starts too thick";
        std::printf(
            "[ smoke ] %s: mean cover %.3f, %d of %d frames over a quarter, at most %d "
            "in a row, widest %.3f m\n",
            gun.name, meanCover / frames, veiled, frames, longestVeiled, widest);
        EXPECT_GT(widest, lastWidest) << "a bigger gun leaves a bigger puff";
        lastWidest = widest;
    }
}

// What a shot strikes decides its impact: the map's steel sparks like anything tagged metal,
// boards and unmarked walls throw up dust, enemies bleed, water splashes.
TEST(EffectsImpact, EachSurfaceStrikesAsWhatItIsMadeOf) {
    struct Row {
        const char* what;
        const char* tag;
        int layer;
        bool marked;
        shooter::Footing footing;
        shooter::Surface struck;
    };
    const Row rows[] = {
        {"a plain wall", "Untagged", shooter::layers::kWorld, false, shooter::Footing::Hard,
         shooter::Surface::Dust},
        {"a container (map steel)", "Untagged", shooter::layers::kWorld, true,
         shooter::Footing::Metal, shooter::Surface::Metal},
        {"boards", "Untagged", shooter::layers::kWorld, true, shooter::Footing::Wood,
         shooter::Surface::Dust},
        {"a tagged metal door", "Metal", shooter::layers::kWorld, false, shooter::Footing::Hard,
         shooter::Surface::Metal},
        {"an enemy", "Untagged", shooter::layers::kEnemy, false, shooter::Footing::Hard,
         shooter::Surface::Flesh},
        {"water", "Untagged", shooter::layers::kWater, false, shooter::Footing::Hard,
         shooter::Surface::Water},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        shooter_test::ShooterWorld world;
        auto* fx = world.CreateObject("Effects")->AddComponent<shooter::Effects>();
        engine::GameObject* wall = world.Wall(Vec3{0.0f, 1.0f, 5.0f}, Vec3{4.0f, 2.0f, 0.2f});
        wall->SetTag(row.tag);
        wall->SetLayer(row.layer);
        if (row.marked) wall->AddComponent<shooter::GroundSurface>()->footing = row.footing;
        world.StepFrames(1);
        fx->ImpactEffects(*wall->GetComponent<engine::Collider>(), Vec3{0.0f, 1.0f, 4.9f}, false,
                          false, Vec3{0, 0, -1});
        for (shooter::Surface s : {shooter::Surface::Dust, shooter::Surface::Flesh,
                                   shooter::Surface::Water, shooter::Surface::Metal})
            EXPECT_EQ(fx->impactsShown(s), s == row.struck ? 1 : 0) << int(s);
    }
}

}  // namespace

// Enemy fire passing the player: a streak of its full width a hand's breadth from the eye
// would cover a slice of the screen for a frame. It leaves the muzzle tail first; wherever it
// passes it looks no wider than a thin line, it is gone right by the eye and whole farther
// off, and it keeps its warm colour.
TEST(EffectsTracer, AStreakPassingTheEyeStaysAThinLineAndFadesRightByIt) {
    shooter_test::ShooterWorld world;
    engine::GameObject* eye = world.CreateObject("Camera");
    eye->SetTag("MainCamera");
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->fieldOfView = 60.0f;
    eye->transform().SetPosition(Vec3{0.0f, 1.6f, 0.0f});
    auto* fx = world.CreateObject("Effects")->AddComponent<shooter::Effects>();
    world.StepFrames(1);
    constexpr float kLines = 720.0f;
    struct Row {
        float passesAt;  // metres beside the eye
        bool seen;
        bool fullWidth;
    };
    const Row rows[] = {{0.05f, false, false}, {0.3f, false, false}, {1.0f, true, false},
                        {3.0f, true, false},   {20.0f, true, true},  {60.0f, true, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE("passing " + std::to_string(row.passesAt) + " m from the eye");
        // Fired from 40 m ahead back along the view, passing beside the eye.
        const Vec3 from{row.passesAt, 1.6f, 40.0f};
        fx->BulletTracers(Vec3{0.0f, 0.0f, -1.0f}, from, 80.0f, 0.0f, false);
        shooter::Tracer* tracer = nullptr;
        for (shooter::Tracer* t : world.FindObjectsOfType<shooter::Tracer>())
            if (t->travelled == 0.0f &&
                std::abs(t->transform().position().x - row.passesAt) < 1e-3f)
                tracer = t;
        ASSERT_NE(tracer, nullptr);
        // It leaves the muzzle tail first.
        const Vec3 tail = tracer->transform().position() + Vec3{0, 0, tracer->length * 0.5f};
        EXPECT_LT(glm::length(tail - from), 1e-4f);
        world.StepFrames(2);
        ASSERT_TRUE(tracer->isActiveAndEnabled());
        // Its middle level with the eye, as it is for a frame on its way past.
        tracer->transform().SetPosition(Vec3{row.passesAt, 1.6f, 0.0f});
        tracer->LateUpdate();
        const float nearest = row.passesAt;
        const float width = tracer->transform().localScale().x;
        const float pixels =
            width / (2.0f * nearest * std::tan(30.0f * engine::math::kDeg2Rad)) * kLines;
        auto* r = tracer->GetComponent<engine::MeshRenderer>();
        const engine::Vec4 tint = r->material().GetColor("_TintColor");
        EXPECT_LE(pixels, 5.0f) << "a bar, not a line";
        EXPECT_EQ(tint.a > 0.0f, row.seen);
        if (row.fullWidth) {
            EXPECT_FLOAT_EQ(width, 0.045f);
            EXPECT_NEAR(tint.a, 0.7f, 1e-4f);
        }
        EXPECT_GT(tint.r, tint.b) << "tracer fire glows warm";
        world.StepSeconds(0.5);
    }
}

namespace {

// A grenade or a barrel going off, as a player sees it: a hot flash and a ball of fire that
// burn out within a second, sparks and scorched bits thrown up, and dark smoke that hangs on
// over the spot, rises and spreads, then clears. None of it draws on the world's random
// numbers, so the look of a blast cannot change the fight that follows it.
TEST(EffectsBlast, FireBurnsOutWhileDarkSmokeHangsOnRisesAndClears) {
    shooter_test::ShooterWorld world, twin;
    for (shooter_test::ShooterWorld* w : {&world, &twin}) {
        engine::GameObject* eye = w->CreateObject("Camera");
        eye->SetTag("MainCamera");
        eye->AddComponent<engine::Camera>();
        eye->transform().SetPosition(Vec3{0.0f, 1.6f, -12.0f});
        w->CreateObject("Effects")->AddComponent<shooter::Effects>();
        w->StepFrames(1);
    }
    const Vec3 at{1.0f, 0.0f, 2.0f};
    shooter::Explosion::Detonate(world, at, shooter::Explosion::Settings{});
    world.StepFrames(1);
    twin.StepFrames(1);
    EXPECT_EQ(world.random().NextU32(), twin.random().NextU32());

    const auto fire = Puffs(world, "Fire");
    const auto smoke = Puffs(world, "BlastSmoke");
    ASSERT_GE(fire.size(), 4u);
    ASSERT_GE(smoke.size(), 4u);
    EXPECT_GE(Puffs(world, "Spark").size(), 8u);
    EXPECT_GE(Puffs(world, "Chip").size(), 5u);
    for (engine::MeshRenderer* f : fire) {
        // Added onto the view in its tint (an additive draw's colour): from orange to a near
        // white flash, never the grey an untinted one shows.
        ASSERT_EQ(f->material().shading(), engine::Shading::Additive);
        EXPECT_EQ(f->mesh()->name, "soft puff");
        const engine::Vec4 c = f->material().GetColor("_TintColor");
        EXPECT_GE(c.r, 0.8f);
        EXPECT_GT(c.r, c.g);
        EXPECT_GT(c.g, c.b + 0.15f);
        EXPECT_GT(c.a, 0.5f);
    }
    float smokeHeight = 0.0f, smokeSize = 0.0f;
    for (engine::MeshRenderer* s : smoke) {
        EXPECT_EQ(s->material().shading(), engine::Shading::Transparent);
        const engine::Vec4 c = s->material().color();
        EXPECT_LT(std::max({c.r, c.g, c.b}), 0.25f);
        EXPECT_GT(c.a, 0.4f);
        EXPECT_GT(s->transform().position().y, at.y);
        smokeHeight += s->transform().position().y / static_cast<float>(smoke.size());
        smokeSize += s->transform().localScale().x / static_cast<float>(smoke.size());
    }

    world.StepSeconds(1.2);
    EXPECT_TRUE(Puffs(world, "Fire").empty());
    const auto lingering = Puffs(world, "BlastSmoke");
    ASSERT_EQ(lingering.size(), smoke.size());
    float laterHeight = 0.0f, laterSize = 0.0f;
    for (engine::MeshRenderer* s : lingering) {
        laterHeight += s->transform().position().y / static_cast<float>(lingering.size());
        laterSize += s->transform().localScale().x / static_cast<float>(lingering.size());
    }
    EXPECT_GT(laterHeight, smokeHeight + 0.4f);
    EXPECT_GT(laterSize, smokeSize * 1.5f);

    world.StepSeconds(5.0);
    for (const char* name : {"Fire", "BlastSmoke", "Spark", "Chip"})
        EXPECT_TRUE(Puffs(world, name).empty()) << name;
}

}  // namespace
