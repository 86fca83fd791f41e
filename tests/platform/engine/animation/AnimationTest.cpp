/*
 * Checks the clip player, a component that advances named clip states with the frames, blends
 * their motion onto its object and fires their events. AddClip hands back the state whose speed,
 * time or layer a test sets before Play; frames are then stepped and the time, weight or number of
 * handler calls compared. Motion is laid over the object's own pose and taken off again, not
 * written as an absolute pose. Events reach components through the name under which a handler was
 * exposed. With 60 frames a second, expected values follow from the frame counts.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/engine/animation/Animation.h"

using engine::Animation;
using engine::AnimationClip;
using engine::Vec3;
using engine::WrapMode;

namespace {

// Counts the calls of the handlers an animation event can name.
class EventCounter : public engine::Component {
public:
    int hits = 0;
    int others = 0;
    void Awake() override {
        Expose("OnHit", [this] { ++hits; });
        // No clip here names this handler, so a count above zero would mean that an event had
        // reached a handler it does not name.
        Expose("OnOther", [this] { ++others; });
    }
};

// Keys and events default to none, which leaves a clip that has timing but moves nothing.
std::shared_ptr<const AnimationClip> Clip(std::string name, float length, WrapMode wrap,
                                          std::vector<engine::TransformKey> keys = {},
                                          std::vector<engine::AnimationEventDef> events = {}) {
    return AnimationClip::Create({.name = std::move(name),
                                  .length = length,
                                  .wrapMode = wrap,
                                  .keys = std::move(keys),
                                  .events = std::move(events)});
}

// Members are initialised in the order they are declared, and the later ones need the earlier: the
// world creates the object, and the object creates the player.
class AnimationTest : public ::testing::Test {
protected:
    testing_support::TestWorld world;
    engine::GameObject* object = world.CreateObject("Weapon");
    Animation* animation = object->AddComponent<Animation>();
};

TEST_F(AnimationTest, ClipTimingFollowsSpeedWrapAndFrames) {
    // The rows that end a clip step just past the edge. 120 frames are 2 s, and 80 frames at speed
    // -1.5 go back 2 s, where rounding could decide the result, so they use 121 and 81.
    struct Row {
        WrapMode wrap;
        float speed;
        float startNormalized;
        int frames;
        float normalized;
        bool playing;
    };
    // A 2 s clip, 60 frames a second.
    const Row rows[] = {
        {WrapMode::ClampForever, 1.0f, 0.0f, 30, 0.25f, true},
        {WrapMode::ClampForever, 2.0f, 0.0f, 30, 0.5f, true},
        {WrapMode::ClampForever, -1.5f, 1.0f, 30, 0.625f, true},
        {WrapMode::ClampForever, 1.0f, 0.0f, 180, 1.5f, true},  // held, time runs on
        {WrapMode::Loop, 1.0f, 0.0f, 150, 1.25f, true},
        {WrapMode::Once, 1.0f, 0.0f, 60, 0.5f, true},
        {WrapMode::Once, 1.0f, 0.0f, 121, 0.0f, false},  // ended and rewound
        {WrapMode::Once, -1.5f, 1.0f, 81, 0.0f, false},  // ran back past the start
    };
    // At speed -1.5, 30 frames go back 0.5 * 1.5 = 0.75 s from the end, leaving 1.25 of 2 s, or
    // 0.625. The looping row reaches 2.5 / 2 = 1.25, because normalized time counts finished
    // passes and does not wrap.
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "speed " << row.speed << " frames " << row.frames);
        animation->Stop();
        // The rows reuse the name with another wrap mode, so the state is taken from this call and
        // not kept from the row before.
        auto* state = animation->AddClip(Clip("Run", 2.0f, row.wrap));
        state->SetSpeed(row.speed);
        // Play keeps a time that was set beforehand; the rows that start at 1.0 depend on this
        // order.
        state->SetNormalizedTime(row.startNormalized);
        ASSERT_TRUE(animation->Play("Run"));
        world.StepFrames(row.frames);
        EXPECT_NEAR(state->normalizedTime(), row.normalized, 1e-4);
        EXPECT_EQ(animation->IsPlaying("Run"), row.playing);
    }
}

TEST_F(AnimationTest, CrossFadeShiftsWeightAndStopsTheOldClip) {
    animation->AddClip(Clip("Idle", 1.0f, WrapMode::Loop));
    animation->AddClip(Clip("Fire", 1.0f, WrapMode::Loop));
    // A layer of its own keeps this clip running through the Play and CrossFade calls below, which
    // concern clips on the default layer.
    animation->AddClip(Clip("Overlay", 1.0f, WrapMode::Loop))->SetLayer(1);
    animation->Play("Overlay");
    animation->Play("Idle");
    animation->CrossFade("Fire", 0.5f);
    struct Row {
        int frames;
        float idle, fire;
        bool idlePlaying;
    };
    // The fade lasts 30 frames and the counts add up: 15 is half way, 24 gives 0.8, and at 31 the
    // fade is over and Idle has been stopped.
    const Row rows[] = {{15, 0.5f, 0.5f, true},
                        {9, 0.2f, 0.8f, true},
                        {7, 0.0f, 1.0f, false},
                        {30, 0.0f, 1.0f, false}};
    for (const Row& row : rows) {
        world.StepFrames(row.frames);
        EXPECT_NEAR((*animation)["Idle"]->weight(), row.idle, 1e-4);
        EXPECT_NEAR((*animation)["Fire"]->weight(), row.fire, 1e-4);
        EXPECT_EQ(animation->IsPlaying("Idle"), row.idlePlaying);
    }
    // Another layer is left alone by a same-layer fade, stopped by a stop-all play.
    EXPECT_TRUE(animation->IsPlaying("Overlay"));
    animation->Play("Idle", engine::PlayMode::StopAll);
    EXPECT_FALSE(animation->IsPlaying("Overlay"));
    EXPECT_FALSE(animation->IsPlaying("Fire"));
}

TEST_F(AnimationTest, CurveKicksTheObjectOnTopOfOtherMotionAndSettles) {
    // The first and last keys carry no offset, so the motion starts and ends at rest.
    animation->AddClip(Clip("Fire", 0.2f, WrapMode::Once,
                            {{.time = 0.0f},
                             {.time = 0.1f, .position = {0, 0, -0.1f}, .eulerAngles = {-8, 0, 0}},
                             {.time = 0.2f}}));
    object->transform().SetLocalPosition({1, 2, 3});
    animation->Play("Fire");
    world.StepFrames(6);  // 0.1 s: the top of the kick
    // The resting z of 3 plus the kick of -0.1.
    EXPECT_NEAR(object->transform().localPosition().z, 2.9f, 1e-4);
    // A pitch of -8 may read as 352; DeltaAngle turns it back into a signed difference.
    EXPECT_NEAR(engine::math::DeltaAngle(0.0f, object->transform().localEulerAngles().x), -8.0f,
                1e-2);
    // Something else moves the weapon meanwhile: the kick rides on top of it.
    object->transform().SetLocalPosition(object->transform().localPosition() + Vec3{0.5f, 0, 0});
    world.StepFrames(20);
    EXPECT_FALSE(animation->IsPlaying("Fire"));
    // x ends at 1 + 0.5. The clip takes off its own offset when it ends; putting back a pose saved
    // at the start would lose the move made meanwhile.
    EXPECT_NEAR(glm::distance(object->transform().localPosition(), Vec3{1.5f, 2, 3}), 0.0f, 1e-5);
    EXPECT_NEAR(engine::math::Angle(object->transform().localRotation(), engine::math::kIdentity),
                0.0f, 1e-2);
}

TEST_F(AnimationTest, EventsFireOncePerPassEitherWay) {
    auto* counter = object->AddComponent<EventCounter>();
    struct Row {
        WrapMode wrap;
        float speed;
        float eventAt;
        float seconds;
        int hits;
    };
    // A 1 s clip stepped 60 frames a second.
    const Row rows[] = {
        {WrapMode::Loop, 1.0f, 0.5f, 3.1f, 3},
        {WrapMode::Loop, 1.0f, 1.0f, 3.1f, 3},  // the end of each pass, not the very start
        {WrapMode::Loop, 1.0f, 0.0f, 2.5f, 3},  // the start of each pass
        {WrapMode::Once, 1.0f, 1.0f, 3.0f, 1},
        {WrapMode::ClampForever, 1.0f, 0.5f, 3.0f, 1},
        {WrapMode::PingPong, 1.0f, 0.25f, 1.9f, 2},  // out and back
        {WrapMode::Loop, -1.0f, 0.5f, 1.9f, 2},      // backwards
    };
    // In the PingPong row the event at 0.25 is passed at 0.25 s on the way out and at 1.75 s on
    // the way back, so 1.9 s gives two hits. The backwards loop passes 0.5 after 0.5 s and again
    // after 1.5 s.
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "event at " << row.eventAt << " speed " << row.speed);
        animation->Stop();
        counter->hits = 0;
        // The object has no handler for "Missing"; such an event must neither stop the clip nor
        // change the count of hits.
        auto* state = animation->AddClip(
            Clip("Swing", 1.0f, row.wrap, {}, {{row.eventAt, "OnHit"}, {0.9f, "Missing"}}));
        state->SetSpeed(row.speed);
        animation->Play("Swing");
        world.StepSeconds(row.seconds);
        EXPECT_EQ(counter->hits, row.hits);
    }
    EXPECT_EQ(counter->others, 0);
}

TEST_F(AnimationTest, HandlerMayRestartClipsAndUnknownNamesAreReported) {
    animation->AddClip(Clip("Reload", 0.5f, WrapMode::Once, {}, {{1.0f, "OnHit"}}));
    animation->AddClip(Clip("Ready", 0.5f, WrapMode::Once));
    struct Chain : engine::Component {
        void Awake() override {
            // Runs while the player is firing Reload's event, so the player must allow its clips
            // to be started and faded in the middle of its own update.
            Expose("OnHit", [this] { GetComponent<Animation>()->CrossFade("Ready", 0.1f); });
        }
    };
    object->AddComponent<Chain>();
    animation->Play("Reload");
    world.StepSeconds(0.6);
    // Ready starts at about 0.5 s and lasts 0.5 s, so it is still running at 0.6 s.
    EXPECT_TRUE(animation->IsPlaying("Ready"));
    EXPECT_FALSE(animation->Play("Sprint"));
    EXPECT_FALSE(animation->CrossFade("Sprint", 0.2f));
    EXPECT_TRUE(world.Logged("has no clip 'Sprint'"));
}

TEST_F(AnimationTest, PlaysAutomaticallyAndFreezesWhenDisabled) {
    animation->SetPlayAutomatically(true);
    auto* fresh = world.CreateObject("Camera");
    // Kept inactive during setup, so that the clip is already there when activation starts
    // automatic play.
    fresh->SetActive(false);
    auto* player = fresh->AddComponent<Animation>();
    player->AddClip(Clip("Idle", 1.0f, WrapMode::Loop));
    fresh->SetActive(true);
    EXPECT_TRUE(player->IsPlaying("Idle"));
    world.StepFrames(30);
    player->SetEnabled(false);
    world.StepFrames(30);
    // The time stays at the 0.5 s reached before disabling; running on for the other 30 frames
    // would have brought it to 1.0.
    EXPECT_NEAR((*player)["Idle"]->time(), 0.5f, 1e-4);
}

TEST(AnimationClipTest, BadDefinitionsAreReportedAndBroughtIntoRange) {
    testing_support::TestWorld world;
    auto clip =
        AnimationClip::Create({.name = "Broken",
                               .length = -1.0f,
                               .wrapMode = WrapMode::Default,
                               .keys = {{.time = 0.4f, .scale = Vec3{0.0f}}, {.time = 0.0f}},
                               .events = {{2.0f, "Late"}}},
                              &world.log());
    // The negative length gives way to the time of the latest key, 0.4 s, although that key is
    // listed first; the keys are put in time order as well.
    EXPECT_FLOAT_EQ(clip->length(), 0.4f);
    EXPECT_EQ(clip->wrapMode(), WrapMode::Once);
    EXPECT_FLOAT_EQ(clip->keys().front().time, 0.0f);
    // The key's zero scale is replaced by a positive one.
    EXPECT_GT(clip->keys().back().scale.x, 0.0f);
    // An event placed at 2.0, past the end, is pulled back to the end of the clip.
    EXPECT_FLOAT_EQ(clip->events().front().normalizedTime, 1.0f);
    EXPECT_TRUE(world.Logged("'Broken'"));
}

}  // namespace
