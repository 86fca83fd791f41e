#pragma once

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
    // The rounds a reload would put in.
    int missing() const { return capacity - left; }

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
};

}  // namespace weapons
