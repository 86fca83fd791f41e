// The weapon's one state, a tick at a time: first the transitions on their own (state and event
// in, state and effect out), then the real weapon in a player's hands, brought into a state by
// real input and given one more tick.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "WeaponScene.h"
#include "platform/shooter/WeaponAiming.h"
#include "weapons/WeaponState.h"

namespace weapons {
// Failures name the state.
void PrintTo(const WeaponState& s, std::ostream* out) {
    *out << ActivityName(s.activity) << (s.pose == Pose::Raised ? ", raised" : ", sprinting");
}
}  // namespace weapons

namespace {

using weapons::Activity;
using weapons::Next;
using weapons::Pose;
using weapons::WeaponBehavior;
using weapons::WeaponEffect;
using weapons::WeaponEvent;
using weapons::WeaponState;
using weapons_test::WeaponWorld;

// The activities the pose test below walks through. The list is kept by hand, so an activity added
// to the enum also has to be added here, or that test passes without trying it.
constexpr Activity kActivities[] = {Activity::Ready,     Activity::Firing,  Activity::Burst,
                                    Activity::Reloading, Activity::Pulling, Activity::Released,
                                    Activity::Throwing,  Activity::Melee};
// The events paired with those activities: 8 activities, 2 poses and 15 events give 240
// combinations. As above, a new event is tried only once it is listed.
constexpr WeaponEvent kEvents[] = {
    WeaponEvent::Lower,       WeaponEvent::Raise,      WeaponEvent::Shot,
    WeaponEvent::ShotSettled, WeaponEvent::BurstStart, WeaponEvent::BurstEnd,
    WeaponEvent::ReloadStart, WeaponEvent::ReloadEnd,  WeaponEvent::PullStart,
    WeaponEvent::Release,     WeaponEvent::ThrowDue,   WeaponEvent::PullCancel,
    WeaponEvent::MeleeStart,  WeaponEvent::MeleeEnd,   WeaponEvent::FireModeSwitch};

// Calls Next directly, with no world or weapon, so a failure here lies in the transition rules and
// not in input or timing.
TEST(WeaponStateMachine, EachEventTakesTheStateWhereTheTableSays) {
    using A = Activity;
    using E = WeaponEvent;
    // One rule: the activity before, the event, and the activity and effect expected after. Where
    // `to` equals `from` the event does not change the activity, though it may still ask for an
    // effect, as BurstEnd does during a reload.
    struct Row {
        A from;
        E event;
        A to;
        WeaponEffect effect;
    };
    // A selection of pairs, not the full grid: Released with Shot, for instance, has no row, so a
    // changed rule for such a pair goes unnoticed here. Add a row along with a new rule.
    const Row rows[] = {
        // Shots: a string starts and settles; a burst, a blow and a pull keep their own shots.
        {A::Ready, E::Shot, A::Firing, WeaponEffect::None},
        {A::Firing, E::Shot, A::Firing, WeaponEffect::None},
        {A::Throwing, E::Shot, A::Firing, WeaponEffect::None},  // the grenade has gone
        {A::Burst, E::Shot, A::Burst, WeaponEffect::None},
        {A::Melee, E::Shot, A::Melee, WeaponEffect::None},
        {A::Pulling, E::Shot, A::Pulling, WeaponEffect::None},
        {A::Firing, E::ShotSettled, A::Ready, WeaponEffect::None},
        {A::Burst, E::ShotSettled, A::Burst, WeaponEffect::None},
        // Bursts start only from rest, and every end counts the shots from 0 again.
        {A::Ready, E::BurstStart, A::Burst, WeaponEffect::None},
        {A::Firing, E::BurstStart, A::Burst, WeaponEffect::None},
        {A::Reloading, E::BurstStart, A::Reloading, WeaponEffect::None},
        {A::Burst, E::BurstEnd, A::Ready, WeaponEffect::ClearBurstCount},
        {A::Reloading, E::BurstEnd, A::Reloading, WeaponEffect::ClearBurstCount},
        // A reload ends a burst; a blow excludes a reload.
        {A::Ready, E::ReloadStart, A::Reloading, WeaponEffect::ClearBurstCount},
        {A::Burst, E::ReloadStart, A::Reloading, WeaponEffect::ClearBurstCount},
        {A::Firing, E::ReloadStart, A::Reloading, WeaponEffect::ClearBurstCount},
        {A::Melee, E::ReloadStart, A::Melee, WeaponEffect::None},
        {A::Reloading, E::ReloadEnd, A::Ready, WeaponEffect::None},
        {A::Melee, E::ReloadEnd, A::Melee, WeaponEffect::None},
        // The grenade: pull, release, throw due, thrown (the Shot above).
        {A::Ready, E::PullStart, A::Pulling, WeaponEffect::None},
        {A::Throwing, E::PullStart, A::Pulling, WeaponEffect::None},  // a new pull drops it
        {A::Melee, E::PullStart, A::Melee, WeaponEffect::None},
        {A::Pulling, E::Release, A::Released, WeaponEffect::None},
        {A::Ready, E::Release, A::Ready, WeaponEffect::None},
        {A::Released, E::ThrowDue, A::Throwing, WeaponEffect::None},
        {A::Pulling, E::ThrowDue, A::Pulling, WeaponEffect::None},  // not before the release
        {A::Pulling, E::PullCancel, A::Ready, WeaponEffect::None},
        {A::Released, E::PullCancel, A::Ready, WeaponEffect::None},
        {A::Throwing, E::PullCancel, A::Throwing, WeaponEffect::None},  // a due throw stays
        // Quick blows.
        {A::Ready, E::MeleeStart, A::Melee, WeaponEffect::None},
        {A::Reloading, E::MeleeStart, A::Melee, WeaponEffect::None},
        {A::Melee, E::MeleeEnd, A::Ready, WeaponEffect::None},
        {A::Firing, E::MeleeEnd, A::Firing, WeaponEffect::None},
        // Switching the fire mode drops a burst or a due throw, and always restarts the count.
        {A::Burst, E::FireModeSwitch, A::Ready, WeaponEffect::ClearBurstCount},
        {A::Throwing, E::FireModeSwitch, A::Ready, WeaponEffect::ClearBurstCount},
        {A::Reloading, E::FireModeSwitch, A::Reloading, WeaponEffect::ClearBurstCount},
        {A::Pulling, E::FireModeSwitch, A::Pulling, WeaponEffect::ClearBurstCount},
    };
    for (const Row& row : rows) {
        // A row names no pose because its outcome must be the same in both, so it runs once raised
        // and once sprinting.
        for (Pose pose : {Pose::Raised, Pose::Sprinting}) {
            SCOPED_TRACE(::testing::Message()
                         << ActivityName(row.from) << (pose == Pose::Raised ? "/raised" : "/low")
                         << " on " << EventName(row.event));
            const auto t = Next(WeaponState{row.from, pose}, row.event);
            // Comparing the names makes a failure readable, where the bare enum would print as a
            // number. It relies on different activities having different names.
            EXPECT_STREQ(ActivityName(t.next.activity), ActivityName(row.to));
            EXPECT_EQ(t.next.pose, pose) << "the pose goes its own way";
            EXPECT_EQ(t.effect, row.effect);
        }
    }
}

// The pose follows Lower and Raise alone, whatever the weapon is doing, and leaving the sprint
// pose is what starts the recovery; no other event touches the pose or asks for a recovery.
TEST(WeaponStateMachine, ThePoseIsASecondCoordinateOfTheState) {
    for (Activity a : kActivities) {
        for (Pose pose : {Pose::Raised, Pose::Sprinting}) {
            for (WeaponEvent e : kEvents) {
                SCOPED_TRACE(::testing::Message()
                             << ActivityName(a) << " " << int(pose) << " " << EventName(e));
                // Next gets a newly built state for each combination, so no result depends on the
                // order of the loops.
                const auto t = Next(WeaponState{a, pose}, e);
                if (e == WeaponEvent::Lower || e == WeaponEvent::Raise) {
                    EXPECT_EQ(t.next.activity, a);
                    EXPECT_EQ(t.next.pose,
                              e == WeaponEvent::Lower ? Pose::Sprinting : Pose::Raised);
                    // Comparing two truth values checks both directions: Raise from the sprint
                    // pose must ask for the recovery, while Lower, or Raise on a weapon already
                    // raised, must not. Otherwise raising a raised weapon would start its recovery
                    // over again.
                    EXPECT_EQ(t.effect == WeaponEffect::Recover,
                              e == WeaponEvent::Raise && pose == Pose::Sprinting);
                } else {
                    EXPECT_EQ(t.next.pose, pose);
                    EXPECT_NE(t.effect, WeaponEffect::Recover);
                }
            }
        }
    }
}

// What a weapon held by the player was before a tick, to tell what the tick did.
struct Before {
    // Rounds in the magazine, rounds in reserve (`tuning.ammo`) and the weapon's shot count. The
    // test fills this struct by position, so the order of the fields matters.
    int bullets, reserve, shots;
    float time;
};

// One scenario for the real weapon: `into` brings it to `from`, `input` sets up a single tick, and
// afterwards the state must be `to` and `effect` checks the figures. An empty `effect` means that
// the state alone is checked.
struct Tick {
    const char* name;
    int primary;                                               // the drawn gun
    // Returns the weapon the row is about, which need not be the gun selected by `primary`: the
    // grenade rows return the grenade.
    std::function<WeaponBehavior*(WeaponWorld&)> into;         // real input up to the state
    WeaponState from;                                          // the state that input gives
    std::function<void(WeaponWorld&, WeaponBehavior&)> input;  // this tick's input
    WeaponState to;
    std::function<void(WeaponWorld&, WeaponBehavior&, const Before&)> effect;
};

// Adds no input: the weapon is taken as the new world hands it over, at rest and raised.
WeaponBehavior* Rifle(WeaponWorld& w) {
    return w.Drawn();
}

// Sprint and the forward stick stay held on return, so the weapon is still in the sprint pose when
// the tested tick begins. A row that wants the sprint to end has to let go of them itself.
WeaponBehavior* Sprinting(WeaponWorld& w) {
    w.Hold("Sprint", true);
    w.controls->SetStick("Move", 1, engine::Vec2{0.0f, 1.0f});
    w.StepSeconds(0.5);
    return w.Drawn();
}

// The magazine is brought down to 5 before the tap so that there is room for a reload. The caller
// checks for Reloading straight afterwards, with no further frame in between.
WeaponBehavior* Reloading(WeaponWorld& w) {
    WeaponBehavior* gun = w.Drawn();
    gun->bulletsLeft = 5;
    w.Tap("Reload");
    return gun;
}

// Needs a gun in burst mode, which is why its rows use primary 3. The trigger is held for one
// frame and then let go, so the rest of the burst has to go on without it.
WeaponBehavior* Bursting(WeaponWorld& w) {
    w.Hold("Fire", true);
    w.StepFrames(1);
    w.Hold("Fire", false);
    return w.Drawn();
}

// Sets the stock to 3 so that the grenade rows do not depend on how many grenades a new world
// gives.
WeaponBehavior* GrenadeDrawn(WeaponWorld& w) {
    w.arsenal.grenade->tuning.ammo = 3;
    return w.Draw(w.pc->weaponManager->grenadeWeapon);
}

// Holds the trigger 0.1 s longer than the pull takes, so that letting go on the next tick counts
// as a release. The trigger is still held on return, which keeps the weapon in Pulling.
WeaponBehavior* PullingGrenade(WeaponWorld& w) {
    WeaponBehavior* grenade = GrenadeDrawn(w);
    w.Hold("Fire", true);
    w.StepSeconds(grenade->tuning.pullTime + 0.1);
    return grenade;
}

// For the rows where elapsed time or a finished count has to change the state without any new
// input.
void Nothing(WeaponWorld&, WeaponBehavior&) {}

TEST(WeaponStateMachine, OneTickOfTheWeaponInThePlayersHands) {
    using A = Activity;
    const WeaponState ready{A::Ready, Pose::Raised};
    const Tick ticks[] = {
        {"a held trigger fires",
         1,
         Rifle,
         ready,
         [](WeaponWorld& w, WeaponBehavior&) { w.Hold("Fire", true); },
         {A::Firing, Pose::Raised},
         [](WeaponWorld&, WeaponBehavior& g, const Before& b) {
             EXPECT_EQ(g.bulletsLeft, b.bullets - 1);
             EXPECT_EQ(g.shotsFired(), b.shots + 1);
         }},
        {"a string settles a fifth of a second after its last shot",
         1,
         [](WeaponWorld& w) {
             WeaponBehavior* gun = w.Drawn();
             gun->Fire();
             // Dates the shot back by 0.19 s, just short of the 0.2 s after which a string
             // settles. The state is still Firing when it is checked, and one frame longer than
             // 0.01 s then carries it over the limit.
             gun->shootStartTime = gun->now() - 0.19f;
             return gun;
         },
         {A::Firing, Pose::Raised},
         Nothing,
         ready,
         [](WeaponWorld&, WeaponBehavior& g, const Before& b) {
             EXPECT_EQ(g.shotsFired(), b.shots);
         }},
        {"the trigger raises a sprinting gun, and the shot waits for the recovery",
         1,
         Sprinting,
         {A::Ready, Pose::Sprinting},
         [](WeaponWorld& w, WeaponBehavior&) { w.Hold("Fire", true); },
         ready,
         [](WeaponWorld&, WeaponBehavior& g, const Before& b) {
             // A recovery time equal to the current time shows that the recovery began in this
             // very tick. The unchanged magazine shows that the held trigger has not fired yet.
             EXPECT_FLOAT_EQ(g.recoveryTime, g.now());
             EXPECT_EQ(g.bulletsLeft, b.bullets);
         }},
        {"stopping raises the gun",
         1,
         Sprinting,
         {A::Ready, Pose::Sprinting},
         [](WeaponWorld& w, WeaponBehavior&) {
             // Both halves of what Sprinting() left held are undone here, the button and the
             // stick.
             w.Hold("Sprint", false);
             w.controls->SetStick("Move", 1, engine::Vec2{0.0f, 0.0f});
         },
         ready,
         [](WeaponWorld&, WeaponBehavior& g, const Before&) {
             EXPECT_FLOAT_EQ(g.recoveryTime, g.now());
         }},
        {"the reload button starts a reload",
         1,
         [](WeaponWorld& w) {
             w.Drawn()->bulletsLeft = 10;
             return w.Drawn();
         },
         ready,
         [](WeaponWorld& w, WeaponBehavior&) { w.Hold("Reload", true); },
         {A::Reloading, Pose::Raised},
         [](WeaponWorld&, WeaponBehavior& g, const Before& b) {
             EXPECT_EQ(g.bulletsLeft, b.bullets);  // the rounds go in at the end
         }},
        {"hiding the weapon early in a reload abandons it",
         1,
         Reloading,
         {A::Reloading, Pose::Raised},
         [](WeaponWorld& w, WeaponBehavior&) { w.pc->movement->hideWeapon = true; },
         ready,
         [](WeaponWorld&, WeaponBehavior& g, const Before& b) {
             // Neither the magazine nor the reserve may move: an abandoned reload must not take
             // rounds from one without adding them to the other.
             EXPECT_EQ(g.bulletsLeft, b.bullets);
             EXPECT_EQ(g.tuning.ammo, b.reserve);
         }},
        {"a blow stops a reload",
         1,
         Reloading,
         {A::Reloading, Pose::Raised},
         [](WeaponWorld& w, WeaponBehavior&) { w.Hold("Melee", true); },
         {A::Melee, Pose::Raised},
         [](WeaponWorld&, WeaponBehavior& g, const Before& b) {
             EXPECT_EQ(g.bulletsLeft, b.bullets);
             EXPECT_EQ(g.tuning.ammo, b.reserve);
             // A blow counts as a shot fired although it spends no round, so the shot count cannot
             // be used to work out the ammunition used.
             EXPECT_EQ(g.shotsFired(), b.shots + 1);
         }},
        {"a blow spends no round",
         1,
         Rifle,
         ready,
         [](WeaponWorld& w, WeaponBehavior&) { w.Hold("Melee", true); },
         {A::Melee, Pose::Raised},
         [](WeaponWorld&, WeaponBehavior& g, const Before& b) {
             EXPECT_EQ(g.bulletsLeft, b.bullets);
             EXPECT_EQ(g.shotsFired(), b.shots + 1);
         }},
        {"a blow ends after its time",
         1,
         [](WeaponWorld& w) {
             WeaponBehavior* gun = w.Drawn();
             w.Tap("Melee");
             // Puts the start of the blow one full attack time into the past, so the next tick
             // finds it over without stepping through the real time.
             gun->lastMeleeTime = gun->now() - gun->tuning.meleeAttackTime;
             return gun;
         },
         {A::Melee, Pose::Raised},
         Nothing,
         ready,
         nullptr},
        {"a press in burst mode starts a burst",
         3,
         Rifle,
         ready,
         [](WeaponWorld& w, WeaponBehavior&) { w.Hold("Fire", true); },
         {A::Burst, Pose::Raised},
         [](WeaponWorld&, WeaponBehavior& g, const Before& b) {
             EXPECT_EQ(g.bulletsLeft, b.bullets - 1);
             EXPECT_EQ(g.burstShotsFired, 1);
         }},
        {"a burst ends once its shots are out",
         3,
         [](WeaponWorld& w) {
             WeaponBehavior* gun = Bursting(w);
             // Stops on the frame in which the last shot goes out, while the state is still Burst,
             // leaving the end of the burst to the tested tick. The limit of 120 frames keeps a
             // stalled burst from hanging the run.
             for (int f = 0; f < 120 && gun->burstShotsFired < gun->tuning.burstShots; ++f)
                 w.StepFrames(1);
             return gun;
         },
         {A::Burst, Pose::Raised},
         Nothing,
         ready,
         [](WeaponWorld&, WeaponBehavior& g, const Before& b) {
             // The count is back at 0 through the ClearBurstCount effect, and the unchanged
             // magazine shows that the closing tick fires no extra round.
             EXPECT_EQ(g.burstShotsFired, 0);
             EXPECT_EQ(g.bulletsLeft, b.bullets);
         }},
        {"switching the fire mode drops a burst",
         3,
         Bursting,
         {A::Burst, Pose::Raised},
         [](WeaponWorld& w, WeaponBehavior&) { w.Hold("FireMode", true); },
         ready,
         [](WeaponWorld&, WeaponBehavior& g, const Before& b) {
             // The count is cleared, and the shots the burst still had to fire are dropped without
             // being spent.
             EXPECT_EQ(g.burstShotsFired, 0);
             EXPECT_EQ(g.bulletsLeft, b.bullets);
             EXPECT_FALSE(g.tuning.burstFire) << "burst to automatic";
         }},
        {"the trigger pulls the grenade's pin",
         1,
         GrenadeDrawn,
         ready,
         [](WeaponWorld& w, WeaponBehavior&) { w.Hold("Fire", true); },
         {A::Pulling, Pose::Raised},
         [](WeaponWorld&, WeaponBehavior& g, const Before&) {
             EXPECT_FLOAT_EQ(g.pullTimer, g.now());
             // The hold strength already rises in the tick that starts the pull.
             EXPECT_GT(g.fireHoldMult, 0.0f);
         }},
        {"letting go after the pull releases",
         1,
         PullingGrenade,
         {A::Pulling, Pose::Raised},
         [](WeaponWorld& w, WeaponBehavior&) { w.Hold("Fire", false); },
         {A::Released, Pose::Raised},
         [](WeaponWorld&, WeaponBehavior& g, const Before& b) {
             EXPECT_FLOAT_EQ(g.releaseTimer, g.now());
             // Letting go is not yet the throw: the shot is counted once the release time has
             // passed, as the next row shows.
             EXPECT_EQ(g.shotsFired(), b.shots);
         }},
        {"the throw leaves when the release is over",
         1,
         [](WeaponWorld& w) {
             WeaponBehavior* grenade = PullingGrenade(w);
             w.Hold("Fire", false);
             w.StepFrames(1);
             // Dates the release back by its whole length, so the throw falls due on the next
             // tick.
             grenade->releaseTimer = grenade->now() - grenade->tuning.releaseTime;
             return grenade;
         },
         {A::Released, Pose::Raised},
         Nothing,
         {A::Firing, Pose::Raised},
         [](WeaponWorld&, WeaponBehavior& g, const Before& b) {
             // The tick goes through two transitions, ThrowDue from Released to Throwing and then
             // Shot from Throwing to Firing, which is why the row expects Firing. The hold
             // strength is back at 0 for the next pull.
             EXPECT_EQ(g.shotsFired(), b.shots + 1);
             EXPECT_EQ(g.fireHoldMult, 0.0f);
         }},
        {"the weapon manager drops a pull",
         1,
         PullingGrenade,
         {A::Pulling, Pose::Raised},
         [](WeaponWorld& w, WeaponBehavior& g) {
             w.Hold("Fire", false);
             // The cancel takes effect before the tick sees the trigger let go. Without it the
             // same input would lead to Released, as in the row on letting go, and a throw would
             // follow.
             g.CancelWeaponPull();
         },
         ready,
         [](WeaponWorld&, WeaponBehavior& g, const Before& b) {
             EXPECT_EQ(g.shotsFired(), b.shots);
             EXPECT_EQ(g.fireHoldMult, 0.0f);
         }},
    };
    for (const Tick& t : ticks) {
        SCOPED_TRACE(t.name);
        // A new world for each row, so held buttons, spent rounds and back-dated timers do not
        // reach the next one.
        WeaponWorld w(t.primary);
        WeaponBehavior* gun = t.into(w);
        ASSERT_NE(gun, nullptr);
        // Makes sure the setup really reached its state, as the outcome would otherwise say
        // nothing about the transition. A failed ASSERT leaves the whole test, so the rows after
        // it do not run.
        ASSERT_EQ(gun->state(), t.from) << ActivityName(gun->state().activity);
        // Taken after the setup and before the input, because an input may act on the weapon
        // directly, as the row with CancelWeaponPull does.
        const Before before{gun->bulletsLeft, gun->tuning.ammo, gun->shotsFired(), gun->now()};
        t.input(w, *gun);
        w.StepFrames(1);
        EXPECT_STREQ(ActivityName(gun->state().activity), ActivityName(t.to.activity));
        EXPECT_EQ(gun->state().pose, t.to.pose);
        if (t.effect) t.effect(w, *gun, before);
        // The flags the outside reads by their old names tell the same state, and the aiming
        // component's reload flag, which the rest of the player kit reads, keeps in step.
        EXPECT_EQ(bool(gun->canShoot), t.to.pose == Pose::Raised);
        EXPECT_EQ(bool(gun->meleeActive), t.to.activity == A::Melee);
        // No row ends in Throwing, so this checks that the flag is down after every tick,
        // including the one in which the grenade leaves.
        EXPECT_EQ(bool(gun->doReleaseFire), t.to.activity == A::Throwing);
        EXPECT_EQ(bool(gun->pullAnimState), t.to.activity == A::Pulling);
        EXPECT_EQ(w.pc->aiming->reloading, t.to.activity == A::Reloading);
    }
}

// The outside may set a quick blow by its old flag, as the enemies' backstab rule is staged;
// the blow's state ends by its own rule.
TEST(WeaponStateMachine, TheMeleeFlagSetFromOutsideIsTheState) {
    // Writing the flag changes the state at once, in both directions and without a tick in
    // between.
    WeaponWorld w;
    WeaponBehavior* gun = w.Drawn();
    gun->meleeActive = true;
    EXPECT_EQ(gun->state().activity, Activity::Melee);
    gun->meleeActive = false;
    EXPECT_EQ(gun->state().activity, Activity::Ready);
    gun->meleeActive = true;
    w.StepFrames(1);  // no blow was timed: its time is long over
    EXPECT_FALSE(gun->meleeActive);
}

// Lowered in the sprint pose, the weapon goes on reloading (where the movement allows it) and
// still strikes a quick blow: the two coordinates of the state go their own ways, and the
// reload fills the magazine while the weapon stays lowered. (Pressing reload during a sprint
// stops the sprint, so that reload starts before it.)
TEST(WeaponStateMachine, TheSprintPoseGoesOnBesideAReloadAndABlow) {
    // `pressedBeforeSprinting` sets the order of button and sprint, and `during` is the activity
    // expected beside the sprint pose.
    struct Case {
        const char* name;
        const char* button;
        bool pressedBeforeSprinting;
        Activity during;
    };
    const Case cases[] = {
        {"a reload allowed while sprinting", "Reload", true, Activity::Reloading},
        {"a quick blow", "Melee", false, Activity::Melee},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WeaponWorld w;
        WeaponBehavior* gun = w.Drawn();
        w.pc->movement->reloadWhileSprinting = true;
        gun->bulletsLeft = 5;
        // Read before the reload starts, so that the rounds it takes can be counted at the end.
        const int reserve = gun->tuning.ammo;
        // Holds the button for exactly one frame: enough to start the action, with its end left to
        // the longer step below.
        auto press = [&] {
            w.Hold(c.button, true);
            w.StepFrames(1);
            w.Hold(c.button, false);
        };
        if (c.pressedBeforeSprinting) press();
        // This runs half a second, so a reload started before it must take longer than that to be
        // still going at the check below.
        Sprinting(w);
        if (!c.pressedBeforeSprinting) {
            // The parentheses around the expected state are needed: the preprocessor would
            // otherwise split the macro's arguments at the comma inside the braces.
            ASSERT_EQ(gun->state(), (WeaponState{Activity::Ready, Pose::Sprinting}));
            press();
        }
        EXPECT_EQ(gun->state(), (WeaponState{c.during, Pose::Sprinting}))
            << ActivityName(gun->state().activity);
        EXPECT_FALSE(gun->canShoot);
        // A full reload time from here is more than enough for the reload, which has been running
        // since before the sprint. The blow has to be shorter than that too. Sprint stays held, so
        // the pose must not change.
        w.StepSeconds(gun->tuning.reloadTime);
        EXPECT_EQ(gun->state(), (WeaponState{Activity::Ready, Pose::Sprinting}))
            << ActivityName(gun->state().activity);
        const bool reloaded = c.during == Activity::Reloading;
        EXPECT_EQ(gun->bulletsLeft, reloaded ? gun->tuning.bulletsPerClip : 5);
        // The reserve pays just for the rounds added: with a magazine of 30 and 5 left in it, 25
        // leave the reserve. After a blow both figures stay as they were.
        EXPECT_EQ(gun->tuning.ammo,
                  reloaded ? reserve - (gun->tuning.bulletsPerClip - 5) : reserve);
    }
}

}  // namespace
