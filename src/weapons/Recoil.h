#pragma once

#include <cmath>

#include "platform/engine/Math.h"

namespace weapons {

// How hard a weapon's shots kick, as tuned: the camera kick of one shot for the stance, and the
// growth that a long string of shots puts on the spray and on the view's climb once more than
// `shotsBeforeRecoil` have gone. `shotsInString` counts the shots of the string before this one.
struct Recoil {
    float kickUp = 7.0f;
    float kickSide = 2.0f;
    bool useRecoilIncrease = false;
    int shotsBeforeRecoil = 4;
    float viewKickIncrease = 1.75f;
    float aimDirRecoilIncrease = 2.0f;

    // The upward and sideways kick amounts: as tuned with the weapon steadied (zoomed or lying
    // down), 1.75 times that otherwise, and 2.75 times while crouched on the move.
    engine::Vec2 Amounts(bool steadied, bool crouchedMoving) const {
        if (steadied) return engine::Vec2{kickUp, kickSide};
        const float factor = crouchedMoving ? 2.75f : 1.75f;
        return engine::Vec2{kickUp * factor, kickSide * factor};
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

private:
    float Growth(int shotsInString, float increase, float before) const {
        if (shotsInString <= shotsBeforeRecoil) return before;
        return std::pow(static_cast<float>(shotsInString - shotsBeforeRecoil + 1), 1.2f / increase);
    }
};

}  // namespace weapons
