#pragma once

#include <chrono>
#include <string>

#include "TestWorld.h"
#include "platform/engine/World.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/time/Culture.h"

namespace menu_testing {

using namespace std::chrono_literals;
using Time = engine::Clock::TimePoint;

// 2026-03-10 10:00:00, local time at UTC.
inline const Time kTen = Time(std::chrono::sys_days{std::chrono::year{2026} / 3 / 10}) + 10h;

// A world whose clock stands still at kTen until a test moves it, with the main camera that
// plays the menu's sounds.
struct ClockWorld : testing_support::TestWorld {
    ClockWorld() {
        clock().Set(kTen);
        clock().SetFrozen(true);
        engine::GameObject* cam = CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<engine::AudioSource>();
    }
    // The date as the world writes it.
    std::string Text(Time t) const { return engine::Culture::Invariant().Format(t); }
    void SetNow(Time t) { clock().Set(t); }
};

}  // namespace menu_testing
