#pragma once

#include <string>

#include "MissionWorld.h"
#include "platform/engine/ui/Label.h"
#include "progress/Seeding.h"
#include "scenes/GameScenes.h"

namespace menu_test {

namespace key = progress::key;

// The menu scene on the shipped data, started as a returning player's (welcome reward taken,
// no daily bonus due) unless a test asks for a new one.
class MenuWorld : public missions_test::MissionWorld {
public:
    // A returning player's store has been through the first-run seeding already, so what a
    // test writes before the menu starts is what the menu finds.
    explicit MenuWorld(bool newPlayer = false) {
        if (newPlayer) return;
        progress::ProgressStore store = Store();
        progress::SeedSpin(store);
        progress::SeedPrimaryWeapons(store);
        progress::SeedSecondaryWeapons(store);
        progress::SeedMouseSensitivity(store);
        store.SetInt(key::kStartReward, key::kMarkerDone);
        store.SetInt(key::kSameDay, 1);
    }

    void StartMenu() {
        LoadSceneNow(scenes::GameScenes::kMenu);
        StepFrames(1);
    }

    std::string Text(std::string_view path) {
        engine::GameObject* object = Find(path);
        EXPECT_NE(object, nullptr) << path;
        auto* label = object != nullptr ? object->GetComponent<engine::Label>() : nullptr;
        return label != nullptr ? label->text : std::string();
    }

    // Calls a handler the way its button would, for buttons a test cannot reach on screen.
    void Call(std::string_view object, std::string_view handler) {
        engine::GameObject* target = Find(object);
        ASSERT_NE(target, nullptr) << object;
        EXPECT_TRUE(target->SendMessage(handler)) << handler;
        StepFrames(1);
    }

    int Get(std::string_view k) { return Store().GetInt(k); }
};

}  // namespace menu_test
