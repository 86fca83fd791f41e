/*
 * Checks engine tasks, which are coroutines that a component starts and the world resumes from its
 * frame loop, together with timed calls made through Invoke. StartTask runs a task at once up to
 * its first wait; after that, the awaited object decides in which frame, and at which point of it,
 * the task goes on. A task ends by finishing, by throwing, by being stopped, or when its component
 * is destroyed or its object deactivated. Several tests share Sequencer, whose log shows how far a
 * task has come.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "TestWorld.h"

using engine::Component;
using engine::GameObject;
using engine::Task;
using engine::TaskHandle;
using engine::WaitEndOfFrame;
using engine::WaitNextFrame;
using engine::WaitRealSeconds;
using engine::WaitSeconds;
using engine::WaitUntil;
using testing_support::TestWorld;

namespace {

// Offers coroutines for the ways a task can run: a timed wait, an endless loop, a nested call and
// a failure. All but the failing one record their progress in steps, so a test can compare the log
// after stepping frames.
struct Sequencer : Component {
    std::vector<std::string> steps;
    double finishedAt = -1.0;

    Task WaitGame(double seconds) {
        steps.push_back("begin");
        co_await WaitSeconds(seconds);
        // Read from the unscaled clock, since the wait itself runs on game time and the test needs
        // the real seconds it took.
        finishedAt = world().time().unscaledTime();
        steps.push_back("end");
    }
    Task Forever() {
        for (;;) {
            steps.push_back("tick");
            co_await WaitNextFrame{};
        }
    }
    Task Inner() {
        steps.push_back("inner");
        co_await WaitSeconds(0.5);
        steps.push_back("inner done");
    }
    Task Outer() {
        steps.push_back("outer");
        co_await Inner();
        steps.push_back("outer done");
    }
    Task Failing() {
        co_await WaitNextFrame{};
        throw std::runtime_error("boom");
    }
};

}  // namespace

TEST(Tasks, WaitInGameSecondsFollowsTheTimeScale) {
    struct Case {
        float scale;
        double realSecondsToFinish;  // < 0: must not finish
    };
    // Two game seconds take 2 / 0.1 = 20 real seconds at scale 0.1; at scale 0 they never pass.
    for (const Case& c : {Case{1.0f, 2.0}, Case{0.1f, 20.0}, Case{0.0f, -1.0}}) {
        TestWorld world;
        world.time().SetTimeScale(c.scale);
        auto* s = world.CreateObject("s")->AddComponent<Sequencer>();
        s->StartTask(s->WaitGame(2.0));
        EXPECT_EQ(s->steps, std::vector<std::string>{"begin"}) << "runs at once to its first wait";
        if (c.realSecondsToFinish > 0) {
            world.StepSeconds(c.realSecondsToFinish + 0.05);
            ASSERT_EQ(s->steps.size(), 2u) << "scale " << c.scale;
            EXPECT_NEAR(s->finishedAt, c.realSecondsToFinish, world.frameTime() * 1.01)
                << "scale " << c.scale;
        } else {
            world.StepSeconds(60.0);
            EXPECT_EQ(s->steps.size(), 1u) << "at scale 0 game time stands still";
            world.time().SetTimeScale(1.0f);
            // No game time ran during the 60 seconds at scale 0, so the full 2 seconds are still
            // owed here.
            world.StepSeconds(2.05);
            EXPECT_EQ(s->steps.size(), 2u) << "and the wait resumes with the scale";
        }
    }
}

TEST(Tasks, RealSecondsIgnoreTheTimeScale) {
    TestWorld world;
    world.time().SetTimeScale(0.0f);
    struct Waiter : Component {
        bool done = false;
        Task Run() {
            co_await WaitRealSeconds(1.0);
            done = true;
        }
    };
    auto* w = world.CreateObject("w")->AddComponent<Waiter>();
    w->StartTask(w->Run());
    world.StepSeconds(0.9);
    EXPECT_FALSE(w->done);
    // This makes 0.9 + 0.2 = 1.1 real seconds, past the wait of 1.0 although the scale is 0
    // throughout.
    world.StepSeconds(0.2);
    EXPECT_TRUE(w->done);
}

TEST(Tasks, TaskEndsWithItsObjectButNotWithADisabledComponent) {
    TestWorld world;
    GameObject* go = world.CreateObject("s");
    auto* s = go->AddComponent<Sequencer>();
    TaskHandle h = s->StartTask(s->Forever());
    world.StepFrames(2);
    // One tick comes from StartTask itself and one from each of the two frames.
    EXPECT_EQ(s->steps.size(), 3u);

    s->SetEnabled(false);
    world.StepFrames(2);
    EXPECT_EQ(s->steps.size(), 5u) << "a disabled component's tasks go on";
    EXPECT_TRUE(s->IsTaskRunning(h));

    go->SetActive(false);
    // No frame is stepped in between: deactivating the object stops its tasks on the spot, and the
    // handle shows it.
    EXPECT_FALSE(s->IsTaskRunning(h));
    go->SetActive(true);
    world.StepFrames(2);
    EXPECT_EQ(s->steps.size(), 5u) << "reactivating does not revive a stopped task";
    EXPECT_EQ(world.tasks().runningCount(), 0);

    // Starting on an inactive object is refused.
    go->SetActive(false);
    EXPECT_FALSE(s->StartTask(s->Forever()).valid());
    EXPECT_TRUE(world.Logged("inactive"));
}

TEST(Tasks, TaskEndsWhenItsComponentIsDestroyed) {
    TestWorld world;
    GameObject* go = world.CreateObject("s");
    auto* s = go->AddComponent<Sequencer>();
    s->StartTask(s->Forever());
    world.StepFrames(1);
    world.Destroy(s);
    world.StepFrames(1);
    // The count is read after one more frame, by which time the removal of the component must have
    // ended its task.
    EXPECT_EQ(world.tasks().runningCount(), 0);
    world.StepFrames(3);  // nothing may touch the freed component
}

TEST(Tasks, StopByHandleAndStopAll) {
    TestWorld world;
    auto* s = world.CreateObject("s")->AddComponent<Sequencer>();
    TaskHandle a = s->StartTask(s->Forever());
    TaskHandle b = s->StartTask(s->WaitGame(1.0));
    // No frame has been stepped, so b is still in its one-second wait and must not be affected by
    // stopping a.
    s->StopTask(a);
    EXPECT_FALSE(s->IsTaskRunning(a));
    EXPECT_TRUE(s->IsTaskRunning(b));
    s->StopAllTasks();
    EXPECT_EQ(world.tasks().runningCount(), 0);
    TaskHandle c = s->StartTask(s->Forever());
    // If c lands in the slot that a had, comparing slots alone would make the old handle look
    // alive again; the generation keeps the two apart.
    EXPECT_NE(c, a) << "a reused slot gets a new generation";
    EXPECT_FALSE(s->IsTaskRunning(a));
}

TEST(Tasks, AwaitedTaskRunsInsideItsCallerAndFailuresAreReported) {
    TestWorld world;
    auto* s = world.CreateObject("s")->AddComponent<Sequencer>();
    s->StartTask(s->Outer());
    // Inner starts within the same StartTask call as Outer, so both entries are there before a
    // frame is stepped.
    EXPECT_EQ(s->steps, (std::vector<std::string>{"outer", "inner"}));
    // Inner's wait of 0.5 s holds up Outer as well, so "outer done" can only follow "inner done".
    world.StepSeconds(0.55);
    EXPECT_EQ(s->steps, (std::vector<std::string>{"outer", "inner", "inner done", "outer done"}));
    EXPECT_EQ(world.tasks().runningCount(), 0);

    // The throw comes after the first wait and so happens inside StepFrames. It must reach the log
    // and end the task, not escape into the test.
    s->StartTask(s->Failing());
    world.StepFrames(2);
    EXPECT_TRUE(world.Logged("boom"));
    EXPECT_EQ(world.tasks().runningCount(), 0);
}

TEST(Tasks, FramePhasesOrderUpdateTasksAndEndOfFrame) {
    TestWorld world;
    std::vector<std::string> order;
    struct Phases : Component {
        std::vector<std::string>* order = nullptr;
        bool flag = false;
        void Update() override { order->push_back("Update"); }
        void LateUpdate() override { order->push_back("LateUpdate"); }
        Task NextThenEnd() {
            co_await WaitNextFrame{};
            order->push_back("task");
            co_await WaitEndOfFrame{};
            order->push_back("end of frame");
            co_await WaitUntil{[this] { return flag; }};
            order->push_back("until");
        }
    };
    auto* p = world.CreateObject("p")->AddComponent<Phases>();
    // Must be set before the first step, because Update and LateUpdate write through this pointer.
    p->order = &order;
    world.StepFrames(1);
    p->StartTask(p->NextThenEnd());
    order.clear();
    world.StepFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"Update", "task", "LateUpdate", "end of frame"}));
    order.clear();
    // The flag is still false in this frame, so the wait holds. It is set before the next one,
    // where the condition is met between Update and LateUpdate.
    world.StepFrames(1);
    p->flag = true;
    world.StepFrames(1);
    EXPECT_EQ(order,
              (std::vector<std::string>{"Update", "LateUpdate", "Update", "until", "LateUpdate"}));
}

TEST(Tasks, RepeatingCallGoesOnWhileItsObjectIsInactive) {
    TestWorld world;
    struct Ticker : Component {
        int ticks = 0;
        int once = 0;
        void Tick() { ++ticks; }
        void Once() { ++once; }
    };
    GameObject* go = world.CreateObject("t");
    auto* t = go->AddComponent<Ticker>();
    t->InvokeRepeating(&Ticker::Tick, 0.5f, 0.25f);
    t->Invoke(&Ticker::Once, 1.0f);
    // A task would stop here, but timed calls keep their schedule while the object stays inactive.
    go->SetActive(false);
    world.StepSeconds(1.01);  // calls at 0.5, 0.75, 1.0
    EXPECT_EQ(t->ticks, 3);
    EXPECT_EQ(t->once, 1);
    EXPECT_TRUE(t->IsInvoking(&Ticker::Tick));
    // A one-shot call leaves the schedule once it has run, while the repeating one stays until it
    // is cancelled.
    EXPECT_FALSE(t->IsInvoking(&Ticker::Once));
    t->CancelInvoke(&Ticker::Tick);
    world.StepSeconds(1.0);
    EXPECT_EQ(t->ticks, 3);

    // Calls end with their component.
    t->InvokeRepeating(&Ticker::Tick, 0.0f, 0.1f);
    world.Destroy(go);
    world.StepSeconds(1.0);
    EXPECT_EQ(world.timedCalls().count(), 0);
}
