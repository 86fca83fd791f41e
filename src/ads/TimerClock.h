#pragma once

#include <string>

namespace ads {

// The arithmetic the countdown labels share: one step of counting down, and the text shown.
struct TimerClock {
    float timeLeft = 0.0f;
    float minutes = 0.0f;
    float seconds = 0.0f;

    // Counts dt seconds off; true when the time has run out (minutes and seconds then read 0).
    // The seconds never read 60: a remainder of 59.6 stays 59.
    bool Count(float dt);
    // Whole minutes without a leading zero, then the seconds rounded to two digits: "4:05".
    static std::string Format(float minutes, float seconds);
};

}  // namespace ads
