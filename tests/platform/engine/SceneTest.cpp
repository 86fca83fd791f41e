/*
 * Checks how the engine world loads scenes, builds objects from templates and calls its systems
 * during a frame. A scene or template is registered as a function that fills the world, and it
 * runs later on request. The tests step a TestWorld by hand, then read its state, its log or the
 * order in which hooks were called.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"

using engine::Component;
using engine::GameObject;
using engine::Vec3;
using testing_support::TestWorld;

TEST(Scenes, BackgroundLoadLandsAFrameOrMoreLater) {
    TestWorld world;
    world.scenes().Register(0, "menu", [](engine::World& w) { w.CreateObject("hub"); });
    world.scenes().Register(1, "mission", [](engine::World& w) { w.CreateObject("canvas1"); });
    world.LoadSceneNow(0);
    EXPECT_EQ(world.scenes().activeIndex(), 0);
    EXPECT_EQ(world.scenes().activeName(), "menu");

    world.StepSeconds(3.0);
    auto load = world.scenes().LoadSceneAsync(1);
    // The first frame after the request leaves the old scene up; the second swaps the scenes and
    // sets isDone.
    world.StepFrames(1);
    EXPECT_FALSE(load->isDone);
    EXPECT_NE(world.Find("hub"), nullptr);
    world.StepFrames(1);
    EXPECT_TRUE(load->isDone);
    EXPECT_EQ(world.scenes().activeIndex(), 1);
    EXPECT_EQ(world.Find("hub"), nullptr);
    EXPECT_NE(world.Find("canvas1"), nullptr);
    // Three seconds had passed before the load, so a small value shows that this clock restarts
    // with the new scene.
    EXPECT_LT(world.time().timeSinceLevelLoad(), 0.05);

    world.scenes().LoadScene(7);
    world.StepFrames(1);
    EXPECT_TRUE(world.Logged("scene 7 is not registered"));
    EXPECT_EQ(world.scenes().activeIndex(), 1);
}

TEST(Scenes, TemplatesWakeOnceBuiltAndPlaced) {
    TestWorld world;
    struct Bullet : Component {
        Vec3 awakePosition{0.0f};
        bool sawChild = false;
        void Awake() override {
            // The factory adds this component before it creates the camera, and the position comes
            // from Instantiate, so Awake has to be held back until both are in place for these two
            // reads to succeed.
            awakePosition = transform().position();
            sawChild = transform().Find("camera") != nullptr;
        }
    };
    world.resources().Register("Bullet/Bullet", [](engine::World& w) {
        GameObject* root = w.CreateObject("Bullet");
        root->AddComponent<Bullet>();
        w.CreateObject("camera", &root->transform());
        return root;
    });
    GameObject* b = world.Instantiate("Bullet/Bullet", {1, 2, 3});
    ASSERT_NE(b, nullptr);
    auto* bullet = b->GetComponent<Bullet>();
    EXPECT_EQ(bullet->awakePosition, Vec3(1, 2, 3));
    EXPECT_TRUE(bullet->sawChild);

    EXPECT_EQ(world.Instantiate("Bullet/Missing"), nullptr);
    EXPECT_TRUE(world.Logged("Bullet/Missing"));
}

TEST(Scenes, SystemsHearTheFrameInOrder) {
    struct Recorder : engine::System {
        std::vector<std::string>* out;
        explicit Recorder(std::vector<std::string>* o) : out(o) {}
        void BeginFrame() override { out->push_back("begin"); }
        void FixedStep(float) override { out->push_back("fixed"); }
        void Render() override { out->push_back("render"); }
        void EndFrame() override { out->push_back("end"); }
        void SceneLoaded() override { out->push_back("loaded"); }
        void Shutdown() override { out->push_back("shutdown"); }
    };
    // Declared outside the inner block because Shutdown still writes to it while the world is
    // being destroyed.
    std::vector<std::string> out;
    {
        // A frame of 0.02 s owes exactly one fixed step, which puts a single "fixed" in the list
        // below.
        TestWorld world({.frameTime = 0.02f});
        world.AddSystem<Recorder>(&out);
        world.scenes().Register(0, "menu", [](engine::World&) {});
        world.LoadSceneNow(0);
        EXPECT_EQ(out, (std::vector<std::string>{"begin", "fixed", "render", "loaded", "end"}));
        // Adding a system type a second time hands back the instance already there.
        EXPECT_EQ(world.FindSystem<Recorder>(), &world.AddSystem<Recorder>(&out));
        out.clear();
    }
    EXPECT_EQ(out, std::vector<std::string>{"shutdown"});
}

TEST(Scenes, ASystemAddedDuringTheFrameJoinsFromItsNextHook) {
    struct Late : engine::System {
        int frames = 0;
        void BeginFrame() override { ++frames; }
    };
    struct Adder : engine::System {
        engine::World* world;
        explicit Adder(engine::World* w) : world(w) {}
        // Runs again in later frames, but the repeated add returns the same Late, so its count is
        // not reset.
        void Render() override { world->AddSystem<Late>(); }
    };
    TestWorld world;
    world.AddSystem<Adder>(&world);
    world.StepFrames(1);
    ASSERT_NE(world.FindSystem<Late>(), nullptr);
    EXPECT_EQ(world.FindSystem<Late>()->frames, 0) << "it was added after this frame's start";
    world.StepFrames(2);
    EXPECT_EQ(world.FindSystem<Late>()->frames, 2);
}
