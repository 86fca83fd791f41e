#pragma once

#include <cmath>

#include "platform/engine/Math.h"

namespace weapons {

// How hard a weapon's shots kick and scatter, as tuned: the camera kick of one shot for the
// stance, the scatter of its pellets, the climb it gives the view, and the growth that a long
// string of shots puts on the scatter and the climb once more than `shotsBeforeRecoil` have
// gone. `shotsInString` counts the shots of the string before this one.
struct Recoil {
    float kickUp = 7.0f;
    float kickSide = 2.0f;
    bool useRecoilIncrease = false;
    int shotsBeforeRecoil = 4;
    float viewKickIncrease = 1.75f;
    float aimDirRecoilIncrease = 2.0f;
    float shotSpread = 0.0f;
    float viewClimbUp = 1.0f;
    float viewClimbSide = 1.0f;
    float viewClimbRight = 0.75f;

    // The upward and sideways kick amounts: as tuned with the weapon steadied (zoomed or lying
    // down), 1.75 times that otherwise, and 2.75 times while crouched on the move.
    engine::Vec2 Amounts(bool steadied, bool crouchedMoving) const {
        if (steadied) return engine::Vec2{kickUp, kickSide};
        const float factor = crouchedMoving ? 2.75f : 1.75f;
        return engine::Vec2{kickUp * factor, kickSide * factor};
    }

    // The half-width of a pellet's scatter. Aiming down the sights tightens it to a third, and
    // to a fifth for a weapon switched to single shots; crouching takes off a quarter more.
    float Spread(bool zoomedGun, bool selectedSingle, bool crouched) const {
        float spread;
        if (zoomedGun)
            spread = selectedSingle ? shotSpread / 5.0f : shotSpread / 3.0f;
        else
            spread = selectedSingle ? shotSpread * 0.5f : shotSpread;
        return spread * (crouched ? 0.75f : 1.0f);
    }

    // The factor on the spray's spread.
    float SprayGrowth(int shotsInString) const {
        if (!useRecoilIncrease) return 1.0f;
        return Growth(shotsInString, aimDirRecoilIncrease, 1.2f);
    }

    // The factor on the view's climb; lying down steadies it.
    float ClimbGrowth(int shotsInString, bool prone) const {
        if (!useRecoilIncrease) return 1.0f;
        if (prone) return 0.5f;
        return Growth(shotsInString, viewKickIncrease, 1.2f);
    }

    // Adds one shot's climb to the view's accumulated recoil angles, from the shot's kick
    // (degrees up and to the side). An angle the weapon does not climb in is left untouched.
    void Climb(float up, float side, int shotsInString, bool prone, float& vertical,
               float& horizontal) const {
        const float v = ClimbGrowth(shotsInString, prone);
        if (viewClimbUp > 0.0f)
            vertical += up * 0.125f * viewClimbUp * (useRecoilIncrease ? v / 6.0f : 1.0f);
        if (viewClimbSide > 0.0f || viewClimbRight > 0.0f)
            horizontal += (viewClimbRight + side * 0.25f * viewClimbSide) *
                          (useRecoilIncrease ? v * 0.5f : 1.0f);
    }

private:
    float Growth(int shotsInString, float increase, float before) const {
        if (shotsInString <= shotsBeforeRecoil) return before;
        return std::pow(static_cast<float>(shotsInString - shotsBeforeRecoil + 1), 1.2f / increase);
    }
};

}  // namespace weapons
