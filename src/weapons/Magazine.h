#pragma once

#include <algorithm>

namespace weapons {

// The rounds of a weapon that reloads: those in its magazine, what a full one holds, and the
// spare rounds a reload takes from. A reload takes only the missing rounds, and no more than
// the spare ones: the rounds still in the magazine are never thrown away.
struct Magazine {
    int left = 0;
    int capacity = 0;
    int reserve = 0;

    bool empty() const { return left <= 0; }
    bool full() const { return left >= capacity; }
    // Nothing in the magazine and nothing to reload it from: the trigger only clicks.
    bool dry() const { return empty() && reserve < 1; }
    // The rounds a reload would put in.
    int missing() const { return capacity - left; }
    // A reload would put rounds in: some are missing and there are spare ones to take.
    bool Reloadable() const { return reserve >= 1 && !full(); }

    void Spend() { --left; }
    void Reload() {
        const int needed = missing();
        if (reserve < needed) {
            left += reserve;
            reserve = 0;
        } else {
            reserve -= needed;
            left = capacity;
        }
    }
    // Brings figures set from outside back into range: no more rounds in the magazine than it
    // holds, and a reserve of 0 to `maxReserve`.
    void ClampLeft() { left = std::clamp(left, 0, capacity); }
    void ClampReserve(int maxReserve) { reserve = std::clamp(reserve, 0, maxReserve); }
};

}  // namespace weapons
