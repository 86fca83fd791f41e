/*
 * Runs props in small stepped worlds and checks what they do to the scene: switching objects off,
 * turning, throwing debris, painting a texture, muting a rotor, holding the pointer, walking. A
 * test builds its objects or loads a mission, changes one input (a store key, a stick, a panel,
 * damage), steps frames or seconds, then reads the result back from the objects. Some worlds hold
 * just the parts under test, while EnemyWorld brings up a numbered mission with its panels and
 * enemies. The order of calls matters, because a change made between steps shows only once the
 * frame that reads it has run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "EnemyWorld.h"
#include "TestWorld.h"
#include "enemies/Bullet.h"
#include "enemies/CharacterDamage.h"
#include "platform/engine/QualitySettings.h"
#include "platform/engine/World.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/ui/UiSystem.h"
#include "platform/shooter/ExplosiveBarrel.h"
#include "platform/touch/Controls.h"
#include "props/ActivateControl.h"
#include "props/DI_Controller.h"
#include "props/DeActivateObject.h"
#include "props/HeliSoundControl.h"
#include "props/Paint.h"
#include "props/RandomRotate.h"
#include "props/Rotate.h"
#include "props/rotation.h"
#include "scenes/SceneryBuilder.h"

namespace enemies_test {
namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
using testing_support::TestWorld;
using testing_support::TestWorldOptions;

// Counts the frames its object was updated in: an object switched off before its first
// update never counts one.
class FrameProbe : public engine::Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

TEST(SceneBehaviours, DeActivateObjectGoesOnceInTheFirstFrameOfTheFinalShotAndStaysGone) {
    TestWorld w;
    progress::ProgressStore store(w);
    store.SetInt(key::kFinalBulletFired, 1);  // left over from the last mission
    GameObject* prop = nullptr;
    {
        // Both objects are made inside one scope that closes before the first frame is stepped, so
        // neither sees a frame without the other.
        engine::World::BuildScope scope(w);
        prop = w.CreateObject("prop");
        prop->AddComponent<props::DeActivateObject>();
        w.CreateObject("LastBulletFire")->AddComponent<enemies::LastBulletFire>();
    }
    w.StepFrames(3);
    ASSERT_TRUE(prop->activeSelf()) << "a new level starts with the final shot unfired";
    store.SetInt(key::kFinalBulletFired, 1);
    w.StepFrames(1);
    EXPECT_FALSE(prop->activeSelf());
    // The flag is the prop's own record that it has acted, checked apart from the active state
    // because the steps below try to set it off again.
    EXPECT_TRUE(prop->GetComponent<props::DeActivateObject>()->once);
    // Dropping the key to 0 and raising it again gives a second rising edge. The prop must stay
    // off through both, so its state cannot simply mirror the key.
    store.SetInt(key::kFinalBulletFired, 0);
    w.StepFrames(2);
    store.SetInt(key::kFinalBulletFired, 1);
    w.StepFrames(2);
    EXPECT_FALSE(prop->activeSelf());
}

TEST(SceneBehaviours, ActivateControlKeepsItsPropInTheFirstLevelOnly) {
    // Level 0 is in the table to show that the test is for exactly level 1, not for levels up to
    // 1.
    const struct {
        int level;
        bool shown;
    } rows[] = {{1, true}, {2, false}, {30, false}, {0, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.level);
        TestWorld w;
        // The level is stored before the prop exists, so the value is already there whenever the
        // prop first reads it.
        progress::ProgressStore(w).SetInt(key::kLevelCount, row.level);
        GameObject* hint = nullptr;
        {
            engine::World::BuildScope scope(w);
            hint = w.CreateObject("hint");
            hint->AddComponent<props::ActivateControl>();
            hint->AddComponent<FrameProbe>();
        }
        w.StepFrames(2);
        EXPECT_EQ(hint->activeSelf(), row.shown);
        // For a hidden row the count must be exactly 0. The active state alone would also pass if
        // the prop ran for one frame and then went off, showing the hint for a moment.
        EXPECT_EQ(hint->GetComponent<FrameProbe>()->updates > 0, row.shown);
    }
}

TEST(SceneBehaviours, TheFirstMissionsHintsShowThereAndTheMarkersGoWithTheFinalShot) {
    EnemyWorld first(1);
    EXPECT_TRUE(first.Shown("HintArrows"));
    EXPECT_TRUE(first.Shown("ObjectiveMarker"));
    // The key is written straight to the store in place of a real final shot, and a single frame
    // has to be enough for both objects to go.
    first.Store().SetInt(key::kFinalBulletFired, 1);
    first.StepFrames(1);
    EXPECT_FALSE(first.Shown("HintArrows"));
    EXPECT_FALSE(first.Shown("ObjectiveMarker"));
    // The helicopter is the control: the final shot takes away the markers, not the whole scene.
    EXPECT_TRUE(first.Shown("Helicopter"));

    EnemyWorld second(2);
    EXPECT_FALSE(second.Shown("HintArrows"));
    EXPECT_TRUE(second.Shown("ObjectiveMarker"));
    EXPECT_EQ(second.Shared<engine::QualitySettings>().vSyncCount, 0);
}

// The objective marker hangs over the enemies, all of it above the head of a man standing
// at the highest of their posts: through a scope it never lies across the one it marks.
TEST(SceneBehaviours, TheObjectiveMarkerStaysAboveTheHeadsItMarks) {
    for (int mission : {1, 2, 10, 29}) {
        SCOPED_TRACE("mission " + std::to_string(mission));
        EnemyWorld w(mission);
        // Starts far below any real post so that the first enemy found replaces it.
        float highestFloor = -1e9f;
        for (enemies::CharacterDamage* enemy : w.FindObjectsOfType<enemies::CharacterDamage>())
            highestFloor = std::max(highestFloor, enemy->transform().position().y);
        // Fails when the mission has no enemies. Without it the floor would stay at -1e9 and the
        // height check below would pass wherever the marker hung.
        ASSERT_GT(highestFloor, -1e8f);
        GameObject* marker = w.Find("ObjectiveMarker");
        ASSERT_NE(marker, nullptr);
        int parts = 0;
        for (engine::MeshRenderer* r : marker->GetComponentsInChildren<engine::MeshRenderer>()) {
            const engine::Bounds b = r->worldBounds();
            // Centre minus half extent is the lowest point of the part. With the highest post at y
            // 3, that point has to lie above 5.5.
            EXPECT_GT(b.center.y - b.extents.y, highestFloor + 2.5f) << r->gameObject().name();
            ++parts;
        }
        // Also proves that the loop ran, since a marker without renderers would pass it unchecked.
        EXPECT_GE(parts, 2);  // the diamond and its beam
    }
}

// One second of frames at 30 and at 60 frames a second: Rotate turns by its speed each frame,
// rotation by 50 degrees each second.
TEST(SceneBehaviours, RotateTurnsPerFrameAndRotationPerSecond) {
    // Rotate at speed 2 gives 30 x 2 = 60 degrees or 60 x 2 = 120, while rotation gives 50 in both
    // rows. All are below 180, so the measured angle cannot wrap.
    const struct {
        int fps;
        float rotateDegrees, rotationDegrees;
    } rows[] = {{30, 60.0f, 50.0f}, {60, 120.0f, 50.0f}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.fps);
        TestWorldOptions options;
        options.frameTime = 1.0f / static_cast<float>(row.fps);
        TestWorld w(options);
        GameObject* rotor = w.CreateObject("rotor");
        rotor->AddComponent<props::Rotate>()->speed = 2;
        GameObject* marker = w.CreateObject("marker");
        marker->AddComponent<props::rotation>();
        w.StepFrames(row.fps);
        const engine::Transform& r = rotor->transform();
        // Measures how far up has swung about the object's own forward axis. The absolute value
        // leaves the direction of the turn untested.
        EXPECT_NEAR(std::fabs(engine::math::SignedAngle(engine::math::kUp, r.up(), r.forward())),
                    row.rotateDegrees, 0.1f);
        // Forward has not moved, so the whole turn was about that axis.
        EXPECT_NEAR(glm::length(r.forward() - engine::math::kForward), 0.0f, 1e-4f);
        const engine::Transform& m = marker->transform();
        EXPECT_NEAR(std::fabs(engine::math::SignedAngle(engine::math::kForward, m.forward(),
                                                        engine::math::kUp)),
                    row.rotationDegrees, 0.1f);
    }
}

// The barrels' debris, built from its real template: the blast throws four pieces, each shoved
// up and back by its own forces while its model tumbles, and each is gone five seconds later
// however far it flew.
TEST(SceneBehaviours, BarrelDebrisFliesTumblesAndIsGoneFiveSecondsLater) {
    TestWorld w;
    engine::PhysicsWorld::Of(w);
    // The barrel names its debris by a template string, so the templates are registered before the
    // blast needs them.
    scenes::SceneryBuilder::RegisterTemplates(w);
    GameObject* barrel = w.CreateObject("barrel");
    barrel->transform().SetPosition(Vec3{0.0f, 1.0f, 0.0f});
    auto* kit = barrel->AddComponent<shooter::ExplosiveBarrel>();
    kit->debrisTemplate = std::string(scenes::SceneryBuilder::kDebrisTemplate);
    kit->debrisPieces = scenes::SceneryBuilder::kDebrisPieces;
    kit->ApplyDamage(shooter::DamageInfo{1000.0f});
    // Steps just past the barrel's delay, so the pieces exist but are at most about 0.05 seconds
    // old when their start is recorded.
    w.StepSeconds(kit->chainDelay + 0.05);
    auto pieces = w.FindObjectsOfType<props::RandomRotate>();
    ASSERT_EQ(static_cast<int>(pieces.size()), scenes::SceneryBuilder::kDebrisPieces);

    props::RandomRotate& piece = *pieces[0];
    const Vec3 start = piece.transform().position();
    // Taken before the next step, as the shove is judged against the way the piece faced at the
    // start. The tumbling is read from the child, which turns separately from the piece.
    const Vec3 back = -piece.transform().forward();
    const engine::Quat tumbleStart = piece.child->transform().localRotation();
    for (int spin : {piece.x, piece.y, piece.z}) {
        EXPECT_GE(spin, 1);
        EXPECT_LE(spin, 179);
    }
    w.StepSeconds(0.3);
    const Vec3 moved = piece.transform().position() - start;
    EXPECT_GT(moved.y, 1.0f) << "the upward shove outweighs gravity";
    EXPECT_GT(glm::dot(moved, back), 0.5f);
    EXPECT_NE(piece.child->transform().localRotation(), tumbleStart);

    // This handle tests false once the object is gone, so it can be asked after the five seconds,
    // when the plain reference to the piece must no longer be used.
    engine::Ref<GameObject> flying = &piece.gameObject();
    // The piece is now about 0.05 + 0.3 + 4.5 = 4.85 seconds old, just short of five. The 0.3
    // seconds stepped further down take it to about 5.15.
    w.StepSeconds(4.5);
    ASSERT_TRUE(flying) << "still falling before its five seconds are up";
    EXPECT_LT(flying->transform().position().y, start.y - 20.0f) << "no ground under it";
    w.StepSeconds(0.3);
    EXPECT_FALSE(flying);
    EXPECT_TRUE(w.FindObjectsOfType<props::RandomRotate>().empty());
}

// A camera at the origin looking along +z at a 4 by 4 wall 5 units away whose 16 by 16 texture
// is black; the pointer is pressed over points of the wall.
class PaintWorld : public TestWorld {
public:
    PaintWorld() {
        ui = &AddSystem<engine::UiSystem>(*this);
        controls = &AddSystem<touch::Controls>(*this);
        engine::PhysicsWorld::Of(*this);
        GameObject* eye = CreateObject("Main Camera");
        eye->SetTag("MainCamera");
        camera = eye->AddComponent<engine::Camera>();
        wall = CreateObject("wall");
        wall->transform().SetPosition(Vec3{0.0f, 0.0f, 5.0f});
        wall->transform().SetLocalScale(Vec3{4.0f, 4.0f, 1.0f});
        auto* renderer = wall->AddComponent<engine::MeshRenderer>();
        renderer->SetShape(engine::PrimitiveShape::Quad);
        auto look = std::make_shared<engine::Material>("wall");
        look->mainTexture = std::make_shared<engine::Texture2D>(16, 16, Vec4{0, 0, 0, 1});
        renderer->SetSharedMaterial(look);
        // Shares the texture with the material, so the tests read the very texels the painter
        // writes.
        texture = look->mainTexture;
        const auto quad = engine::Mesh::Create(engine::PrimitiveShape::Quad);
        auto surface = std::make_shared<engine::CollisionMesh>();
        // The collision mesh takes its points, indices and texture coordinates from the same quad
        // shape that is drawn, so a hit on the wall maps to the texel seen there.
        surface->vertices = quad->positions;
        surface->indices = quad->indices;
        surface->uvs = quad->uvs;
        wall->AddComponent<engine::MeshCollider>()->SetMesh(surface);
        painter = CreateObject("painter")->AddComponent<props::Paint>();
    }

    // Presses (or only points) at a world point, in window pixels from the top left.
    void PointAt(const Vec3& world, bool pressed) {
        const Vec2 screen = ui->screenSize();
        const Vec3 at = camera->WorldToScreenPoint(world, screen);
        // Screen points count y from the bottom and the pointer counts from the top, hence the
        // flip: in a window 600 high, y 450 becomes 150.
        const Vec2 pixel{at.x, screen.y - at.y};
        controls->MouseMove(pixel, Vec2{0.0f});
        if (pressed) controls->MouseButtonDown(touch::MouseButton::Left, pixel);
        // The frame runs while the button is down and the release follows it, so the press is seen
        // for one frame and does not leak into the next call.
        StepFrames(1);
        controls->MouseButtonUp(touch::MouseButton::Left, pixel);
    }
    // Counts exact matches with white in all four channels; a texel that is merely lighter than
    // black is not counted.
    int WhiteTexels() const {
        int n = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                n += texture->GetPixel(x, y) == Vec4{1.0f};
        return n;
    }

    // The constructor fills these in with objects the world made, and this class deletes none of
    // them.
    engine::UiSystem* ui = nullptr;
    touch::Controls* controls = nullptr;
    engine::Camera* camera = nullptr;
    GameObject* wall = nullptr;
    std::shared_ptr<engine::Texture2D> texture;
    props::Paint* painter = nullptr;
};

TEST(SceneBehaviours, PaintWhitensTheTexelUnderThePointer) {
    PaintWorld w;
    // Over the wall's upper left quarter, as the camera sees it: u 0.225 and v 0.775, texture
    // column 3, row 12 (rows count from the bottom).
    const std::uint32_t before = w.texture->version();
    // The wall spans -2 to 2, so u = (-1.1 + 2) / 4 = 0.225 and 0.225 x 16 = 3.6, column 3.
    // Likewise v 0.775 gives 12.4, row 12.
    w.PointAt(Vec3{-1.1f, 1.1f, 5.0f}, true);
    EXPECT_EQ(w.texture->GetPixel(3, 12), Vec4{1.0f});
    EXPECT_EQ(w.WhiteTexels(), 1);
    EXPECT_GT(w.texture->version(), before) << "uploaded again";
    EXPECT_EQ(w.painter->tex, w.wall->GetComponent<engine::MeshRenderer>()->material().mainTexture);

    // Same point as the press that follows, so the button is the only difference between no paint
    // and paint.
    w.PointAt(Vec3{1.1f, -1.1f, 5.0f}, false);
    EXPECT_EQ(w.WhiteTexels(), 1) << "only a held pointer paints";
    w.PointAt(Vec3{1.1f, -1.1f, 5.0f}, true);
    EXPECT_EQ(w.texture->GetPixel(12, 3), Vec4{1.0f});
    // The wall ends at x = 2, so this ray misses it.
    w.PointAt(Vec3{6.0f, 0.0f, 5.0f}, true);
    EXPECT_EQ(w.WhiteTexels(), 2) << "a ray past the wall paints nothing";

    // The same wall with a box collider in place of its mesh: no texture coordinate, no paint.
    w.Destroy(w.wall->GetComponent<engine::MeshCollider>());
    w.wall->AddComponent<engine::BoxCollider>()->SetSize(Vec3{1.0f, 1.0f, 0.01f});
    w.StepFrames(1);
    // This point would fall on column 9, row 9, which is still black, so a painted texel would
    // raise the count to 3.
    w.PointAt(Vec3{0.3f, 0.3f, 5.0f}, true);
    EXPECT_EQ(w.WhiteTexels(), 2);
}

TEST(SceneBehaviours, TheHelicopterFallsSilentUnderThePauseAndTheRatingPanels) {
    EnemyWorld w(3);
    GameObject* heli = w.Find("Helicopter");
    ASSERT_NE(heli, nullptr);
    auto* rotor = heli->GetComponent<engine::AudioSource>();
    EXPECT_TRUE(rotor->isPlaying());
    const Vec3 from = heli->transform().position();
    w.StepSeconds(1.0);
    EXPECT_GT(glm::length(heli->transform().position() - from), 3.0f) << "it flies its circle";
    EXPECT_FALSE(rotor->mute());
    w.Press("OnPause");
    EXPECT_TRUE(rotor->mute());
    w.Press("OnPauseResume");
    EXPECT_FALSE(rotor->mute());
    // The rating panel is switched on directly rather than by a button, and the helicopter gets
    // one frame to notice it.
    w.Controller().rateU->SetActive(true);
    w.StepFrames(1);
    EXPECT_TRUE(rotor->mute());
}

// A helicopter missing a link keeps flying loud; the log says which link and what to do.
TEST(SceneBehaviours, AHelicopterMissingALinkSaysWhichOnce) {
    struct Case {
        bool withSource;
        const char* said;
    };
    // Neither world has a mission controller. With no source either, the message looked for is the
    // one about the source.
    const Case cases[] = {{true, "no mission controller"}, {false, "no audio source"}};
    for (const Case& c : cases) {
        TestWorld w;
        GameObject* heli = w.CreateObject("Helicopter");
        if (c.withSource) heli->AddComponent<engine::AudioSource>();
        heli->AddComponent<props::HeliSoundControl>();
        // Three frames, so a message repeated each frame would be counted three times and fail the
        // check for one.
        w.StepFrames(3);
        int said = 0;
        for (const std::string& m : w.messages())
            said += m.find(c.said) != std::string::npos;
        EXPECT_EQ(said, 1) << c.said;
    }
}

TEST(SceneBehaviours, ThePointerIsHeldWhilePlayingAndFreeUnderEveryPanel) {
    EnemyWorld w(3);
    touch::Controls* controls = touch::Controls::Of(w);
    // Held and free are not opposites: a pointer that is locked but visible fails both. Both
    // lambdas capture the controls pointer by reference, so they follow it when it is set to
    // another world.
    const auto held = [&] { return controls->pointerLocked() && !controls->pointerVisible(); };
    const auto free = [&] { return !controls->pointerLocked() && controls->pointerVisible(); };
    EXPECT_TRUE(held());
    w.Press("OnPause");
    EXPECT_TRUE(free()) << "the pause panel's buttons can be pressed";
    w.Press("OnPauseResume");
    EXPECT_TRUE(held());
    w.WinMission();
    EXPECT_TRUE(free()) << "the win panel";
    w.LoadSceneNow(scenes::GameScenes::kMenu);
    w.StepFrames(1);
    EXPECT_TRUE(free()) << "the menu";

    EnemyWorld lost(3);
    ASSERT_TRUE(lost.Shown("InGameUI"));
    lost.Player().ApplyDamage(1.0e6f);
    lost.StepSeconds(2.5);
    EXPECT_TRUE(lost.Shown("loosePan"));
    // Points the lambdas at the second world; otherwise the check below would still read the first
    // one's menu.
    controls = touch::Controls::Of(lost);
    EXPECT_TRUE(free()) << "the fail panel";
}

// A walker 3 units over a floor: it falls, lands, walks along its own forward (turned to +x)
// with the move stick and jumps while "Jump" is held.
TEST(SceneBehaviours, DI_ControllerFallsWalksAndJumps) {
    TestWorld w;
    auto& controls = w.AddSystem<touch::Controls>(w);
    engine::PhysicsWorld::Of(w);
    GameObject* floor = w.CreateObject("floor");
    // The box is 1 thick and centred at -0.5, which puts the floor's top at y 0.
    floor->transform().SetPosition(Vec3{0.0f, -0.5f, 0.0f});
    floor->AddComponent<engine::BoxCollider>()->SetSize(Vec3{100.0f, 1.0f, 100.0f});
    GameObject* walker = w.CreateObject("walker");
    // With a capsule 2 high, a centre at y 4 leaves the feet 3 above the floor. The 90 degree yaw
    // turns forward from +z to +x.
    walker->transform().SetPositionAndRotation(Vec3{0.0f, 4.0f, 0.0f},
                                               engine::math::Euler(0.0f, 90.0f, 0.0f));
    auto* capsule = walker->AddComponent<engine::CharacterController>();
    capsule->SetHeight(2.0f);
    capsule->SetRadius(0.4f);
    auto* di = walker->AddComponent<props::DI_Controller>();

    w.StepSeconds(0.3);
    EXPECT_LT(walker->transform().position().y, 3.5f);
    EXPECT_LT(di->moveDirection.y, -4.0f) << "gravity builds the fall";
    w.StepSeconds(1.0);
    ASSERT_TRUE(capsule->isGrounded());
    const float groundY = walker->transform().position().y;
    // Standing on y 0, the centre rests half the capsule's height up, at about 1.
    EXPECT_NEAR(groundY, 1.0f, 0.15f);

    constexpr std::uint64_t kStick = 7;
    controls.SetStick(touch::control::kMove, kStick, Vec2{0.0f, 1.0f});
    w.StepSeconds(1.0);
    const Vec3 walked = walker->transform().position();
    EXPECT_NEAR(walked.x, di->speed, 0.5f) << "six units a second along its forward, +x";
    EXPECT_NEAR(walked.z, 0.0f, 0.05f);
    EXPECT_NEAR(walked.y, groundY, 0.1f);

    // The stick is centred before the jump, so the rise is tested without walking.
    controls.SetStick(touch::control::kMove, kStick, Vec2{0.0f});
    controls.SetButtonHeld(touch::control::kJump, kStick, true);
    w.StepSeconds(0.25);
    EXPECT_GT(walker->transform().position().y, groundY + 1.0f);
    // Let go before landing, since a held button would start another jump and the walker might not
    // be grounded at the end.
    controls.SetButtonHeld(touch::control::kJump, kStick, false);
    w.StepSeconds(1.5);
    EXPECT_TRUE(capsule->isGrounded());
    EXPECT_NEAR(walker->transform().position().y, groundY, 0.1f);
}

}  // namespace
}  // namespace enemies_test
