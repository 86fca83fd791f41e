/*
 * Tests the order in which a world calls component hooks and what its objects look like between
 * frames: waking, starting, updating, disabling and destroying, scene reloads, lookups by tag,
 * path and type, and messages by name. Most hook tests attach a Journal to an object, drive the
 * world with StepFrames or LoadSceneNow, and compare the strings collected in a local vector. That
 * vector has to be declared before the world, because locals are destroyed in reverse order and
 * the world's end still writes to it. Each test builds its own world, so nothing carries over from
 * one to the next. The last test checks type lookups against a plain walk over many random
 * changes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"

using engine::Component;
using engine::GameObject;
using engine::Ref;
using engine::Transform;
using testing_support::TestWorld;

namespace {

// Writes every hook it receives into a shared journal as "name:Hook".
class Journal : public Component {
public:
    explicit Journal(std::vector<std::string>* out) : out_(out) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    // The object's name goes in front of the hook, so one vector can show how the hooks of several
    // objects interleave.
    void Note(const char* hook) { out_->push_back(name() + ":" + hook); }
    // Borrowed, not owned: the vector must live longer than the component.
    std::vector<std::string>* out_;
};

// Gives the position of the first match, so a repeated hook is found at its earliest call; -1 when
// the entry is absent.
int IndexOf(const std::vector<std::string>& v, const std::string& s) {
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i] == s) return static_cast<int>(i);
    return -1;
}

}  // namespace

TEST(Lifecycle, SceneLoadWakesEveryObjectBeforeAnyStart) {
    std::vector<std::string> log;  // outlives the world, whose end still calls hooks
    TestWorld world;
    world.scenes().Register(0, "menu", [&](engine::World& w) {
        // Compared with the size on entry, not with zero, because the builder runs again on the
        // reload, when teardown may already have written to the log.
        const size_t before = log.size();
        for (const char* n : {"a", "b", "c"})
            w.CreateObject(n)->AddComponent<Journal>(&log);
        // Building is not waking: nothing may run while the scene is still half made.
        EXPECT_EQ(log.size(), before);
    });
    world.LoadSceneNow(0);
    // Awake and OnEnable run as a pair for one object before the next object wakes, and no Start
    // appears until a frame is stepped.
    EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable",
                                             "c:Awake", "c:OnEnable"}));
    world.StepFrames(1);
    // Six entries from the load plus three Starts and three Updates: Starts fill 6 to 8 and
    // Updates 9 to 11, so no object updates before the last one has started.
    EXPECT_EQ(log.size(), 12u);
    EXPECT_EQ(log[6], "a:Start");
    EXPECT_EQ(log[8], "c:Start");
    EXPECT_EQ(log[9], "a:Update");

    // Reloading tears the old scene down (disable, then destroy) before the new one wakes.
    log.clear();
    world.LoadSceneNow(0);
    EXPECT_LT(IndexOf(log, "a:OnDisable"), IndexOf(log, "a:OnDestroy"));
    EXPECT_LT(IndexOf(log, "c:OnDestroy"), IndexOf(log, "a:Awake"));
    // Three, not six: the reload replaced the first set of objects.
    EXPECT_EQ(world.objectCount(), 3);
}

TEST(Lifecycle, ObjectActivatedDuringAFrameStartsBeforeItsFirstUpdate) {
    std::vector<std::string> log;  // outlives the world, whose end still calls hooks
    TestWorld world;
    // Created before the activator and switched off before the Journal is added, so that adding it
    // calls no hook.
    GameObject* late = world.CreateObject("late");
    late->SetActive(false);
    late->AddComponent<Journal>(&log);
    EXPECT_TRUE(log.empty()) << "an inactive object is not woken";

    struct Activator : Component {
        Ref<GameObject> target;
        void Update() override {
            // Runs again in the second frame, when the target is already active; the log then
            // shows no second OnEnable, so setting the same state again calls nothing.
            if (target) target->SetActive(true);
        }
    };
    world.CreateObject("activator")->AddComponent<Activator>()->target = late;
    world.StepFrames(1);
    // The object wakes inside the activator's Update, but its own Start and Update wait for the
    // next frame.
    EXPECT_EQ(log, (std::vector<std::string>{"late:Awake", "late:OnEnable"}));
    world.StepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"late:Awake", "late:OnEnable", "late:Start",
                                             "late:Update"}));
}

TEST(Lifecycle, ActivationFollowsParents) {
    std::vector<std::string> log;  // outlives the world, whose end still calls hooks
    TestWorld world;
    GameObject* root = world.CreateObject("root");
    GameObject* mid = world.CreateObject("mid", &root->transform());
    GameObject* leaf = world.CreateObject("leaf", &mid->transform());
    leaf->AddComponent<Journal>(&log);
    world.StepFrames(1);
    // Drops the waking and first-frame hooks, so that each case below sees only what its own
    // change caused.
    log.clear();

    struct Case {
        GameObject* object;
        bool active;
        bool leafActive;
        std::vector<std::string> hooks;
    };
    // The rows build on one another and must stay in this order. An object is active in the
    // hierarchy only while it and all its ancestors are switched on: after the first two rows both
    // root and mid are off, so turning root on in the third still leaves the leaf off, and its
    // hook comes with mid in the fourth.
    const std::vector<Case> cases = {
        {root, false, false, {"leaf:OnDisable"}},
        {mid, false, false, {}},  // already inactive through root
        {root, true, false, {}},  // mid still holds it off
        {mid, true, true, {"leaf:OnEnable"}},
        {leaf, false, false, {"leaf:OnDisable"}},
        {leaf, true, true, {"leaf:OnEnable"}},
    };
    for (const Case& c : cases) {
        log.clear();
        c.object->SetActive(c.active);
        EXPECT_EQ(leaf->activeInHierarchy(), c.leafActive) << c.object->name() << " " << c.active;
        EXPECT_EQ(log, c.hooks) << c.object->name() << " " << c.active;
    }

    // Moving under an inactive parent deactivates; moving out again reactivates.
    GameObject* off = world.CreateObject("off");
    off->SetActive(false);
    log.clear();
    leaf->transform().SetParent(&off->transform());
    EXPECT_FALSE(leaf->activeInHierarchy());
    // A null parent makes the leaf a root object. Its own flag stayed on while it sat under the
    // inactive parent, so it becomes active again without a SetActive call.
    leaf->transform().SetParent(nullptr);
    EXPECT_TRUE(leaf->activeInHierarchy());
    EXPECT_EQ(log, (std::vector<std::string>{"leaf:OnDisable", "leaf:OnEnable"}));
}

TEST(Lifecycle, DisabledComponentGetsNoUpdateAndStartsWhenEnabled) {
    std::vector<std::string> log;  // outlives the world, whose end still calls hooks
    TestWorld world;
    auto* j = world.CreateObject("j")->AddComponent<Journal>(&log);
    j->SetEnabled(false);
    world.StepFrames(2);
    // Outside a scene load, adding the component wakes it at once, so Awake and OnEnable come
    // before the disabling. The two frames then add neither Start nor Update.
    EXPECT_EQ(log, (std::vector<std::string>{"j:Awake", "j:OnEnable", "j:OnDisable"}));
    j->SetEnabled(true);
    world.StepFrames(1);
    EXPECT_EQ(log.back(), "j:Update");
    // Entries 0 to 2 are the three above, enabling adds OnEnable at 3, and the next frame adds
    // Start at 4 and Update at 5.
    EXPECT_EQ(IndexOf(log, "j:Start"), 4);
}

TEST(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
    std::vector<std::string> log;  // outlives the world, whose end still calls hooks
    TestWorld world;
    GameObject* parent = world.CreateObject("parent");
    GameObject* child = world.CreateObject("child", &parent->transform());
    auto* journal = child->AddComponent<Journal>(&log);
    // Refs turn false once their target is destroyed, so they can be tested after the frame, when
    // the raw pointers must no longer be used.
    Ref<GameObject> parentRef = parent;
    Ref<GameObject> childRef = child;
    Ref<Journal> journalRef = journal;
    world.StepFrames(1);

    struct Destroyer : Component {
        Ref<GameObject> target;
        bool sawAlive = false;
        void Update() override {
            // The destroyer outlives its target and keeps updating in the later frames of this
            // test, where the ref is empty and there is nothing left to destroy.
            if (!target) return;
            world().Destroy(target.Get());
            sawAlive = static_cast<bool>(target);  // still there for the rest of the frame
        }
    };
    auto* d = world.CreateObject("destroyer")->AddComponent<Destroyer>();
    d->target = parent;
    log.clear();
    world.StepFrames(1);
    EXPECT_TRUE(d->sawAlive);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_FALSE(journalRef);
    // The child still gets its Update in the frame that destroys its parent; OnDisable and
    // OnDestroy follow it.
    EXPECT_EQ(log,
              (std::vector<std::string>{"child:Update", "child:OnDisable", "child:OnDestroy"}));
    EXPECT_EQ(world.Find("child"), nullptr);

    // A component alone can go too, leaving its object.
    GameObject* keeper = world.CreateObject("keeper");
    auto* lone = keeper->AddComponent<Journal>(&log);
    Ref<Journal> loneRef = lone;
    world.Destroy(lone);
    world.StepFrames(1);
    EXPECT_FALSE(loneRef);
    EXPECT_EQ(keeper->GetComponent<Journal>(), nullptr);

    // A delayed destroy waits in game time.
    Ref<GameObject> keeperRef = keeper;
    world.Destroy(keeper, 0.5f);
    // The two steps land on either side of the half second: 0.4 is too early, and 0.4 + 0.2 = 0.6
    // is past it.
    world.StepSeconds(0.4);
    EXPECT_TRUE(keeperRef);
    world.StepSeconds(0.2);
    EXPECT_FALSE(keeperRef);
}

namespace {
// A singleton that survives scene loads; a second copy destroys itself.
struct Keeper : Component {
    // The slot kept in the world's shared storage, one for each world. It holds a Ref, so a
    // destroyed keeper reads as empty and a later one can claim the place.
    struct Instance {
        Ref<Keeper> keeper;
    };
    void Awake() override {
        auto& shared = world().Shared<Instance>();
        if (shared.keeper && shared.keeper.Get() != this) {
            // Takes the whole object, children included, and returns before the slot is written,
            // so the first keeper stays registered.
            world().Destroy(&gameObject());
            return;
        }
        shared.keeper = this;
        world().DontDestroyOnLoad(&gameObject());
    }
};
}  // namespace

TEST(Lifecycle, PersistentObjectSurvivesReloadAndItsCopyDestroysItself) {
    TestWorld world;
    int built = 0;
    world.scenes().Register(0, "menu", [&](engine::World& w) {
        ++built;
        GameObject* k = w.CreateObject("ads");
        k->AddComponent<Keeper>();
        w.CreateObject("child", &k->transform());
        w.CreateObject("prop");
    });
    world.LoadSceneNow(0);
    Ref<Keeper> first = world.Shared<Keeper::Instance>().keeper;
    // Stops the test here if no keeper registered, since the ref is dereferenced further down.
    ASSERT_TRUE(first);
    world.LoadSceneNow(0);
    world.LoadSceneNow(0);
    EXPECT_EQ(built, 3);
    EXPECT_EQ(world.Shared<Keeper::Instance>().keeper, first);
    // The second and third loads each built another keeper. No frame is stepped in between, so the
    // copies are already gone from the lookup when LoadSceneNow returns.
    EXPECT_EQ(world.FindObjectsOfType<Keeper>().size(), 1u);
    EXPECT_NE(first->transform().Find("child"), nullptr) << "the kept object keeps its children";
    int props = 0;
    for (GameObject* go : world.AllObjects())
        props += go->name() == "prop";
    // Three loads made three props, but an unprotected object goes with its scene, leaving the
    // newest.
    EXPECT_EQ(props, 1);
}

TEST(Lifecycle, TwoWorldsShareNothing) {
    TestWorld a, b;
    a.CreateObject("enemy")->SetTag("Enemy");
    a.CreateObject("ads")->AddComponent<Keeper>();
    a.time().SetTimeScale(0.25f);
    a.StepFrames(3);
    EXPECT_EQ(b.FindWithTag("Enemy"), nullptr);
    EXPECT_FALSE(b.Shared<Keeper::Instance>().keeper);
    EXPECT_EQ(b.time().timeScale(), 1.0f);
    EXPECT_EQ(b.time().frameCount(), 0);
    // Both generators are at their first draw here. The extra draw below puts a one ahead, so the
    // last check compares its third number with b's second.
    EXPECT_EQ(a.random().NextU32(), b.random().NextU32()) << "same seed, separate generators";
    a.random().NextU32();
    EXPECT_NE(a.random().NextU32(), b.random().NextU32());
}

TEST(Lifecycle, FindsFollowCreationOrderAndSkipInactiveObjects) {
    TestWorld world;
    GameObject* first = world.CreateObject("e1");
    GameObject* second = world.CreateObject("e2");
    GameObject* third = world.CreateObject("e3");
    // Tagged in the order third, first, second, so that a lookup following tagging order would
    // give a different answer from one following creation order.
    third->SetTag("Enemy");
    first->SetTag("Enemy");
    second->SetTag("Enemy");
    EXPECT_EQ(world.FindWithTag("Enemy"), first);
    first->SetActive(false);
    EXPECT_EQ(world.FindWithTag("Enemy"), second);
    EXPECT_EQ(world.FindGameObjectsWithTag("Enemy"), (std::vector<GameObject*>{second, third}));
    second->SetTag("Untagged");
    EXPECT_EQ(world.FindGameObjectsWithTag("Enemy"), (std::vector<GameObject*>{third}));

    GameObject* canvas = world.CreateObject("Canvas");
    GameObject* panel = world.CreateObject("panel", &canvas->transform());
    world.CreateObject("label", &panel->transform());
    EXPECT_EQ(world.Find("Canvas/panel/label")->name(), "label");
    // A leading slash starts the path at the root objects, and panel is a child of Canvas, not a
    // root.
    EXPECT_EQ(world.Find("/panel/label"), nullptr);
    // A transform's Find starts from its own children, so the path leaves out Canvas itself.
    EXPECT_EQ(canvas->transform().Find("panel/label")->gameObject().name(), "label");
}

TEST(Lifecycle, ComponentQueriesWalkChildrenAndParents) {
    TestWorld world;
    struct Marker : Component {};
    struct Other : Component {};
    GameObject* root = world.CreateObject("root");
    GameObject* a = world.CreateObject("a", &root->transform());
    GameObject* b = world.CreateObject("b", &root->transform());
    GameObject* leaf = world.CreateObject("leaf", &a->transform());
    auto* onB = b->AddComponent<Marker>();
    auto* onLeaf = leaf->AddComponent<Marker>();
    root->AddComponent<Other>();

    EXPECT_EQ(root->GetComponentInChildren<Marker>(), onLeaf) << "depth first: a's subtree first";
    // Switching off a also makes the leaf below it inactive, so the default search passes over its
    // Marker and reaches b.
    a->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), onB);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true), onLeaf);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 2u);
    EXPECT_NE(leaf->GetComponentInParent<Other>(), nullptr) << "the root is still active";
    root->SetActive(false);
    EXPECT_EQ(leaf->GetComponentInParent<Other>(), nullptr);
    EXPECT_NE(leaf->GetComponentInParent<Other>(true), nullptr);
    root->SetActive(true);
    // Switching root back on does not revive a, whose own flag is still off, so the leaf's Marker
    // stays hidden.
    EXPECT_EQ(world.FindObjectOfType<Marker>(), onB);
}

TEST(Lifecycle, HandlersAreCalledByName) {
    TestWorld world;
    struct Menu : Component {
        int plays = 0;
        void OnPlay() { ++plays; }
        void Awake() override { Expose("OnPlay", &Menu::OnPlay); }
    };
    GameObject* go = world.CreateObject("menu");
    auto* menu = go->AddComponent<Menu>();
    // The handler is exposed in Awake, which ran when the component was added, so it answers
    // without a frame being stepped. The result tells whether a handler by that name was found.
    EXPECT_TRUE(go->SendMessage("OnPlay"));
    EXPECT_FALSE(go->SendMessage("OnQuit"));
    EXPECT_EQ(menu->plays, 1);
}

TEST(Lifecycle, AFailingHookIsReportedAndTheFrameGoesOn) {
    TestWorld world;
    struct Broken : Component {
        void Update() override { throw std::runtime_error("bad data"); }
    };
    struct Counter : Component {
        int n = 0;
        void Update() override { ++n; }
    };
    // Created ahead of the counter, so that the throw comes before the counter's Update in the
    // frame.
    world.CreateObject("broken")->AddComponent<Broken>();
    auto* counter = world.CreateObject("counter")->AddComponent<Counter>();
    world.StepFrames(2);
    EXPECT_EQ(counter->n, 2);
    EXPECT_TRUE(world.Logged("bad data"));
}

namespace {
// Round and Square derive from Shape, so a search for Shape must find both; Plain stands outside
// that family and must not turn up in it.
struct Shape : Component {};
struct Round : Shape {};
struct Square : Shape {};
struct Plain : Component {};

// The walk every object-and-component find once was: the index must give the same answer in
// the same order.
template <class T>
std::vector<T*> WalkFor(engine::World& world, bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* go : world.AllObjects()) {
        if (!includeInactive && !go->activeInHierarchy()) continue;
        // The cast also accepts derived types. The order is that of the objects, then of the
        // components within each, and a disabled component is left out just like one on an
        // inactive object.
        for (const auto& c : go->components())
            if (auto* t = dynamic_cast<T*>(c.get()))
                if (includeInactive || c->enabled()) out.push_back(t);
    }
    return out;
}
}  // namespace

TEST(Lifecycle, FindsByTypeMatchAWalkOverEveryObjectThroughAddsDestroysAndDeactivation) {
    TestWorld world;
    std::vector<GameObject*> objects;
    // Drawn from the world's own seeded generator, so a failing step comes up again on the next
    // run.
    auto& random = world.random();
    for (int step = 0; step < 400; ++step) {
        // The upper bound is exclusive, giving 0 to 7, one for each case below; creation takes two
        // of the eight.
        int action = random.Range(0, 8);
        GameObject* pick =
            objects.empty()
                ? nullptr
                : objects[static_cast<size_t>(random.Range(0, static_cast<int>(objects.size())))];
        switch (action) {
            case 0:
            case 1: {
                Transform* parent =
                    pick != nullptr && random.Range(0, 3) == 0 ? &pick->transform() : nullptr;
                objects.push_back(world.CreateObject("o" + std::to_string(step), parent));
                break;
            }
            case 2:  // a component added late to an old object sits with that object, not at the
                     // end
                if (pick) pick->AddComponent<Round>();
                break;
            case 3:
                if (pick) pick->AddComponent<Square>();
                break;
            case 4:
                if (pick) pick->AddComponent<Plain>();
                break;
            case 5:
                // Flips the object's own flag, so a child under an inactive parent can change
                // without becoming active.
                if (pick) pick->SetActive(!pick->activeSelf());
                break;
            case 6:
                if (pick && !pick->components().empty())
                    pick->components().back()->SetEnabled(!pick->components().back()->enabled());
                break;
            case 7:
                // Half the time the whole object goes, together with its children; otherwise just
                // its first component, if it has one.
                if (pick && random.Range(0, 2) == 0) {
                    world.Destroy(pick);
                } else if (pick && !pick->components().empty()) {
                    world.Destroy(pick->components().front().get());
                }
                break;
        }
        // Destruction waits for the end of a frame, so one is stepped before comparing.
        world.StepFrames(1);
        // Read afresh from the world, because destroying a parent also removes children whose
        // pointers would otherwise stay in the list.
        objects = world.AllObjects();
        for (bool inactive : {false, true}) {
            SCOPED_TRACE("step " + std::to_string(step) + (inactive ? " including inactive" : ""));
            ASSERT_EQ(world.FindObjectsOfType<Shape>(inactive), WalkFor<Shape>(world, inactive));
            ASSERT_EQ(world.FindObjectsOfType<Round>(inactive), WalkFor<Round>(world, inactive));
            ASSERT_EQ(world.FindObjectsOfType<Plain>(inactive), WalkFor<Plain>(world, inactive));
            auto shapes = WalkFor<Shape>(world, inactive);
            // The single lookup must return the first entry of the same walk, or null when there
            // is none.
            ASSERT_EQ(world.FindObjectOfType<Shape>(inactive),
                      shapes.empty() ? nullptr : shapes.front());
        }
    }
}
