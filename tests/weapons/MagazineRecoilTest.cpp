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

}  // namespace
