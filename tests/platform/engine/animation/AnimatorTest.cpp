/*
 * Checks the state machine that plays a clip for its current state and moves between states on
 * parameter values or exit times. A controller describes parameters, states and transitions, while
 * the Animator component holds the current state and the parameter values. A test therefore sets
 * the controller first, then parameters, then steps frames so that transitions can be taken. Some
 * tests use the enemy controller built below, one uses the engine's panel controller, and others
 * build their own, including a broken one.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/engine/animation/Animator.h"

using engine::AnimationClip;
using engine::AnimatorConditionMode;
using engine::AnimatorController;
using engine::AnimatorParameterType;
using engine::WrapMode;

namespace {

std::shared_ptr<const AnimationClip> Clip(std::string name, float length, WrapMode wrap) {
    return AnimationClip::Create({.name = std::move(name), .length = length, .wrapMode = wrap});
}

// An enemy's machine: idle until hit, hit back to idle, dying on a trigger from anywhere.
std::shared_ptr<const AnimatorController> EnemyController() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Enemy";
    c->parameters = {{.name = "Die", .type = AnimatorParameterType::Trigger},
                     {.name = "Speed", .type = AnimatorParameterType::Float},
                     {.name = "Hits", .type = AnimatorParameterType::Int}};
    engine::AnimatorLayerDef layer;
    // No default state is named, so the machine starts in the first one listed, Idle.
    layer.states = {{.name = "Idle", .clip = Clip("Idle", 1.0f, WrapMode::Loop)},
                    {.name = "Run", .clip = Clip("Run", 0.8f, WrapMode::Loop)},
                    {.name = "Flinch", .clip = Clip("Flinch", 0.5f, WrapMode::Once)},
                    {.name = "Dying", .clip = Clip("Dying", 1.2f, WrapMode::ClampForever)}};
    // The transition without a from applies whatever the current state is, which lets "Die" work
    // from Run. A condition that gives just a parameter holds once that trigger is set. Exit time
    // counts in clip lengths, so 1.0 on Flinch means after its full 0.5 s.
    layer.transitions = {
        {.to = "Dying", .conditions = {{.parameter = "Die"}}, .duration = 0.2f},
        {.from = "Idle",
         .to = "Run",
         .conditions = {{"Speed", AnimatorConditionMode::Greater, 0.5f}},
         .duration = 0.25f},
        {.from = "Run",
         .to = "Idle",
         .conditions = {{"Speed", AnimatorConditionMode::Less, 0.5f}},
         .duration = 0.25f},
        {.from = "Idle",
         .to = "Flinch",
         .conditions = {{"Hits", AnimatorConditionMode::Equals, 1.0f}},
         .duration = 0.0f},
        {.from = "Flinch", .to = "Idle", .hasExitTime = true, .exitTime = 1.0f, .duration = 0.1f},
    };
    c->layers.push_back(std::move(layer));
    return c;
}

class AnimatorTest : public ::testing::Test {
protected:
    testing_support::TestWorld world;
    engine::GameObject* object = world.CreateObject("Enemy");
    engine::Animator* animator = object->AddComponent<engine::Animator>();
};

TEST_F(AnimatorTest, ParametersDriveTheMachineIntoDying) {
    animator->SetController(EnemyController());
    EXPECT_EQ(animator->currentStateName(), "Idle");
    animator->SetFloat("Speed", 1.0f);
    world.StepFrames(1);
    // The target already counts as the current state while the 0.25 s blend is still under way.
    EXPECT_EQ(animator->currentStateName(), "Run");
    EXPECT_TRUE(animator->IsInTransition());
    world.StepSeconds(0.3);
    EXPECT_FALSE(animator->IsInTransition());

    animator->SetTrigger("Die");
    world.StepFrames(1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Dying"));
    // The trigger was spent: Dying does not restart itself.
    EXPECT_FALSE(animator->GetBool("Die"));
    world.StepSeconds(2.0);
    EXPECT_EQ(animator->currentStateName(), "Dying");
    // The clip lasts 1.2 s and is held at its end, yet normalized time runs on to about 2 / 1.2 =
    // 1.67.
    EXPECT_GT(animator->GetCurrentAnimatorStateInfo().normalizedTime, 1.0f);
}

TEST_F(AnimatorTest, ExitTimeReturnsAfterTheClipEnds) {
    animator->SetController(EnemyController());
    animator->SetInteger("Hits", 1);
    world.StepFrames(1);
    EXPECT_EQ(animator->currentStateName(), "Flinch");
    // Idle goes to Flinch whenever Hits equals 1, so the value has to change before Flinch ends or
    // the machine would go straight back.
    animator->SetInteger("Hits", 2);
    world.StepSeconds(0.45);
    EXPECT_EQ(animator->currentStateName(), "Flinch");
    // The checks at 0.45 s and 0.55 s lie on either side of the clip's 0.5 s.
    world.StepSeconds(0.1);
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, PanelCloseHidesThePanelAndReopensAfresh) {
    animator->SetController(AnimatorController::Panel());
    // For this controller false means open and true means closed.
    animator->SetBool("panel", false);
    world.StepSeconds(0.5);
    EXPECT_EQ(animator->currentStateName(), "Open");
    EXPECT_NEAR(object->transform().localScale().x, 1.0f, 1e-5);

    animator->SetBool("panel", true);
    world.StepFrames(1);
    EXPECT_EQ(animator->currentStateName(), "Close");
    EXPECT_TRUE(object->activeSelf());
    world.StepSeconds(0.2);
    // Nothing in the test deactivates the object; the controller does so when its Close state has
    // finished.
    EXPECT_FALSE(object->activeSelf());
    // The close's shrink is taken off with the reset.
    EXPECT_NEAR(object->transform().localScale().x, 1.0f, 1e-5);

    object->SetActive(true);
    animator->SetBool("panel", false);
    // No frame has been stepped since the object came back, so Open is the result of a reset and
    // not of a transition taken during an update.
    EXPECT_EQ(animator->currentStateName(), "Open");
    world.StepFrames(2);
    EXPECT_TRUE(object->activeSelf());
    EXPECT_LT(object->transform().localScale().x, 1.0f);  // popping in
}

TEST_F(AnimatorTest, BrokenControllersAreReportedNotRun) {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Broken";
    c->parameters = {{.name = "Hit", .type = AnimatorParameterType::Bool}};
    engine::AnimatorLayerDef layer;
    layer.states = {{.name = "Idle"}, {.name = "Strike"}};
    // This name matches no state; the machine reports it and starts in Idle, the first state,
    // instead.
    layer.defaultState = "Nowhere";
    // The faults, in order: a target that does not exist, neither a condition nor an exit time, a
    // numeric comparison on a Bool, and an undeclared parameter. They are reported by
    // SetController, before a frame is stepped.
    layer.transitions = {
        {.from = "Idle", .to = "Gone", .conditions = {{.parameter = "Hit"}}},
        {.from = "Idle", .to = "Strike"},
        {.from = "Idle",
         .to = "Strike",
         .conditions = {{"Hit", AnimatorConditionMode::Greater, 0.0f}}},
        {.from = "Idle", .to = "Strike", .conditions = {{.parameter = "Missing"}}},
    };
    c->layers.push_back(std::move(layer));
    animator->SetController(c);
    for (const char* fragment :
         {"default state 'Nowhere'", "names a state that does not exist",
          "neither a condition nor an exit time", "'Hit' the wrong way", "'Missing', which"})
        EXPECT_TRUE(world.Logged(fragment)) << fragment;

    // Hit is set so that a faulty transition, had it been kept, would have its chance to fire;
    // staying in Idle shows that none was taken.
    animator->SetBool("Hit", true);
    animator->SetFloat("Hit", 2.0f);
    animator->SetBool("Unknown", true);
    world.StepFrames(3);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_FALSE(animator->GetBool("Unknown"));
    EXPECT_TRUE(world.Logged("'Hit' has another type"));
    // The controller has one layer, so asking for layer 3 gives an empty info instead of failing.
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(3).name, "");
}

TEST_F(AnimatorTest, EventsReachTheObjectAndUnscaledModeRunsWhilePaused) {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Strike";
    c->parameters = {{.name = "Hit", .type = AnimatorParameterType::Bool}};
    engine::AnimatorLayerDef layer;
    // Fly has no clip and serves as a plain resting state until Hit is set.
    layer.states = {{.name = "Fly"},
                    {.name = "Hit",
                     .clip = AnimationClip::Create({.name = "Hit",
                                                    .length = 1.0f,
                                                    .wrapMode = WrapMode::Once,
                                                    .events = {{0.5f, "Wait_timeScale"}}})}};
    layer.transitions = {{.from = "Fly", .to = "Hit", .conditions = {{.parameter = "Hit"}}}};
    c->layers.push_back(std::move(layer));
    int calls = 0;
    struct Receiver : engine::Component {
        int* calls = nullptr;
        void Awake() override {
            Expose("Wait_timeScale", [this] { ++*calls; });
        }
    };
    // The pointer is filled in after AddComponent, when Awake may already have exposed the
    // handler. This works because the handler reads it when the event fires, and no frame has been
    // stepped yet.
    object->AddComponent<Receiver>()->calls = &calls;
    animator->SetController(c);
    animator->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
    // Game time stands still from here on, so the machine can advance only on unscaled time.
    world.time().SetTimeScale(0.0f);
    animator->SetBool("Hit", true);
    world.StepSeconds(2.0);
    EXPECT_EQ(animator->currentStateName(), "Hit");
    // Two seconds are twice the clip's length, but it plays once and no transition leads out of
    // Hit, so the event at 0.5 fires a single time.
    EXPECT_EQ(calls, 1);
}

}  // namespace
