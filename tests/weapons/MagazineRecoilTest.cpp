// The magazine and the recoil as values of their own, a round and a shot at a time.

#include <gtest/gtest.h>

#include <cmath>

#include "weapons/Magazine.h"
#include "weapons/Recoil.h"

namespace {

using weapons::Magazine;
using weapons::Recoil;

// Rounds fired one by one, then a reload: the reload takes only what is missing, and no more
// than the spare rounds hold.
TEST(Magazine, ARoundAtATimeAndAReloadTakesOnlyWhatIsMissing) {
    struct Case {
        int capacity, fired, reserve;
        int leftAfter, reserveAfter;
    };
    const Case cases[] = {
        {30, 18, 100, 30, 82},  // 12 left, reserve plenty
        {30, 18, 10, 22, 0},    // the reserve runs out part-way
        {30, 30, 0, 0, 0},      // nothing to reload from
        {5, 1, 90, 5, 89},      // a sniper's single round
        {30, 0, 50, 30, 50},    // full: nothing moves
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.capacity << " " << c.fired << " " << c.reserve);
        Magazine m{c.capacity, c.capacity, c.reserve};
        EXPECT_TRUE(m.full());
        for (int shot = 1; shot <= c.fired; ++shot) {
            m.Spend();
            EXPECT_EQ(m.left, c.capacity - shot);
            EXPECT_EQ(m.missing(), shot);
            EXPECT_EQ(m.reserve, c.reserve) << "firing takes nothing from the reserve";
        }
        EXPECT_EQ(m.empty(), c.fired == c.capacity);
        m.Reload();
        EXPECT_EQ(m.left, c.leftAfter);
        EXPECT_EQ(m.reserve, c.reserveAfter);
        EXPECT_EQ(m.left + m.reserve, c.capacity - c.fired + c.reserve) << "no round is lost";
    }
}

// Shot by shot through a string: the spray and the climb stay at their first size for the
// allowed shots, then grow; lying down steadies the climb; without the growth both stay 1.
TEST(Recoil, AStringGrowsOnlyAfterTheAllowedShots) {
    Recoil r;
    r.useRecoilIncrease = true;
    r.shotsBeforeRecoil = 4;
    r.aimDirRecoilIncrease = 2.0f;
    r.viewKickIncrease = 1.5f;
    for (int shots = 0; shots <= 8; ++shots) {
        SCOPED_TRACE(shots);
        const float sprayWant = shots <= 4 ? 1.2f : std::pow(static_cast<float>(shots - 3), 0.6f);
        const float climbWant = shots <= 4 ? 1.2f : std::pow(static_cast<float>(shots - 3), 0.8f);
        EXPECT_FLOAT_EQ(r.SprayGrowth(shots), sprayWant);
        EXPECT_FLOAT_EQ(r.ClimbGrowth(shots, false), climbWant);
        EXPECT_FLOAT_EQ(r.ClimbGrowth(shots, true), 0.5f);
    }
    EXPECT_NEAR(r.SprayGrowth(5), 1.516f, 1e-3f);
    EXPECT_NEAR(r.SprayGrowth(6), 1.933f, 1e-3f);
    r.useRecoilIncrease = false;
    EXPECT_FLOAT_EQ(r.SprayGrowth(20), 1.0f);
    EXPECT_FLOAT_EQ(r.ClimbGrowth(20, true), 1.0f);
}

TEST(Recoil, TheKickFollowsTheStance) {
    Recoil r;
    r.kickUp = 2.0f;
    r.kickSide = 1.0f;
    struct Case {
        bool steadied, crouchedMoving;
        float factor;
    };
    const Case cases[] = {
        {true, false, 1.0f}, {true, true, 1.0f}, {false, false, 1.75f}, {false, true, 2.75f}};
    for (const Case& c : cases) {
        const engine::Vec2 kick = r.Amounts(c.steadied, c.crouchedMoving);
        EXPECT_FLOAT_EQ(kick.x, 2.0f * c.factor);
        EXPECT_FLOAT_EQ(kick.y, 1.0f * c.factor);
    }
}

// Whether a reload would do anything, and whether the trigger can only click, by the rounds
// in the magazine and in the reserve.
TEST(Magazine, ReloadableAndDryFollowTheRounds) {
    struct Case {
        int left, capacity, reserve;
        bool reloadable, dry;
    };
    const Case cases[] = {
        {12, 30, 100, true, false},   // part-spent, plenty in reserve
        {0, 30, 1, true, false},      // one spare round is enough to start
        {30, 30, 100, false, false},  // full
        {12, 30, 0, false, false},    // rounds left but no reserve
        {0, 30, 0, false, true},      // nothing anywhere
        {-1, 30, -5, false, true},    // figures set out of range read as empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.left << "/" << c.capacity << " + " << c.reserve);
        const Magazine m{c.left, c.capacity, c.reserve};
        EXPECT_EQ(m.Reloadable(), c.reloadable);
        EXPECT_EQ(m.dry(), c.dry);
    }
}

TEST(Magazine, ClampingBringsOutsideFiguresIntoRange) {
    struct Case {
        int left, reserve, maxReserve;
        int leftAfter, reserveAfter;
    };
    const Case cases[] = {
        {45, 150, 999, 30, 150}, {-3, -7, 999, 0, 0}, {12, 1200, 999, 12, 999}, {30, 0, 0, 30, 0}};
    for (const Case& c : cases) {
        Magazine m{c.left, 30, c.reserve};
        m.ClampLeft();
        m.ClampReserve(c.maxReserve);
        EXPECT_EQ(m.left, c.leftAfter);
        EXPECT_EQ(m.reserve, c.reserveAfter);
    }
}

// The scatter by stance: a third when aiming, a fifth when aiming a weapon switched to single
// shots, half for that weapon from the hip, and three quarters of each when crouched.
TEST(Recoil, TheSpreadFollowsTheStanceAndTheFireMode) {
    Recoil r;
    r.shotSpread = 0.06f;
    struct Case {
        bool zoomedGun, selectedSingle, crouched;
        float want;
    };
    const Case cases[] = {
        {false, false, false, 0.06f},       {false, true, false, 0.03f},
        {true, false, false, 0.02f},        {true, true, false, 0.012f},
        {true, true, true, 0.012f * 0.75f}, {false, false, true, 0.045f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.zoomedGun << c.selectedSingle << c.crouched);
        EXPECT_NEAR(r.Spread(c.zoomedGun, c.selectedSingle, c.crouched), c.want, 1e-6f);
    }
}

// One shot's climb of the view: a fixed share of the kick without the growth, scaled by the
// string's growth with it, and nothing on an axis the weapon does not climb in.
TEST(Recoil, TheClimbAddsToTheViewOnlyOnTheTunedAxes) {
    struct Case {
        bool growth;
        int shots;
        float climbUp, climbSide, climbRight;
        float wantUp, wantSide;
    };
    // A kick of 8 up and 2 to the side.
    const float f5 = std::pow(2.0f, 0.8f);  // five shots, four allowed, viewKickIncrease 1.5
    const Case cases[] = {
        {false, 0, 1.0f, 1.0f, 0.75f, 1.0f, 0.75f + 0.5f},
        {false, 9, 2.0f, 0.0f, 0.0f, 2.0f, 0.0f},  // no sideways climb tuned
        {false, 0, 0.0f, 1.0f, 0.0f, 0.0f, 0.5f},  // no upward climb tuned
        {true, 2, 1.0f, 1.0f, 0.75f, 1.0f * 1.2f / 6.0f, 1.25f * 1.2f * 0.5f},
        {true, 5, 1.0f, 1.0f, 0.75f, 1.0f * f5 / 6.0f, 1.25f * f5 * 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.growth << " " << c.shots);
        Recoil r;
        r.useRecoilIncrease = c.growth;
        r.viewKickIncrease = 1.5f;
        r.viewClimbUp = c.climbUp;
        r.viewClimbSide = c.climbSide;
        r.viewClimbRight = c.climbRight;
        float up = 10.0f, side = -3.0f;
        r.Climb(8.0f, 2.0f, c.shots, false, up, side);
        EXPECT_NEAR(up - 10.0f, c.wantUp, 1e-5f);
        EXPECT_NEAR(side + 3.0f, c.wantSide, 1e-5f);
    }
    // Lying down halves the growth whatever the string.
    Recoil r;
    r.useRecoilIncrease = true;
    float up = 0.0f, side = 0.0f;
    r.Climb(8.0f, 0.0f, 12, true, up, side);
    EXPECT_NEAR(up, 1.0f * 0.5f / 6.0f, 1e-6f);
}

}  // namespace
