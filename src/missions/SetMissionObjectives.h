#pragma once

#include <array>
#include <string>

#include "data/MissionScene.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {
class Label;
}

namespace missions {

class GameController;

// The objective display of the mission scene (on the pause panel): the three objectives of the
// mission being played.
class SetMissionObjectives : public engine::Component {
public:
    // The scene calls this field `_GameController`; a leading underscore and a capital are
    // reserved in C++.
    engine::Ref<GameController> gameController;
    std::array<std::string, data::kMissionCount> MissionOBJ_2_Strs;
    std::array<std::string, data::kMissionCount> MissionOBJ_3_Strs;
    engine::Ref<engine::Label> Obj_1_txt, Obj_2_txt, Obj_3_txt;

    void Start() override;
};

}  // namespace missions
