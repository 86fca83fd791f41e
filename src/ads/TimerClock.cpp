#include "ads/TimerClock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ads {

bool TimerClock::Count(float dt) {
    timeLeft -= dt;
    minutes = std::floor(timeLeft / 60.0f);
    seconds = std::min(std::fmod(timeLeft, 60.0f), 59.0f);
    if (minutes < 0.0f) {
        minutes = 0.0f;
        seconds = 0.0f;
        return true;
    }
    return false;
}

std::string TimerClock::Format(float minutes, float seconds) {
    // Rounded half away from zero, as the labels have always shown them.
    const long m = std::lround(minutes);
    const long s = std::lround(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", m, s);
    return text;
}

}  // namespace ads
