#include "missions/SetMissionObjectives.h"

#include "missions/GameController.h"
#include "platform/engine/ui/Label.h"
#include "progress/Keys.h"
#include "progress/ProgressStore.h"

namespace missions {

void SetMissionObjectives::Start() {
    if (!gameController) return;
    MissionOBJ_2_Strs = gameController->mission2_strs;
    MissionOBJ_3_Strs = gameController->mission3_strs;
    int n = gameController->Testing_Level_ID
                ? gameController->Testing_LevelID
                : progress::ProgressStore(world()).GetInt(progress::key::kLevelCount);
    // The controller reports a number that is no mission and plays mission 1; so does this.
    if (!IsMission(n)) n = 1;
    if (Obj_1_txt) Obj_1_txt->SetText(std::string(MissionTexts::kFirstObjective));
    if (Obj_2_txt) Obj_2_txt->SetText(MissionOBJ_2_Strs[n - 1]);
    if (Obj_3_txt) Obj_3_txt->SetText(MissionOBJ_3_Strs[n - 1]);
}

}  // namespace missions
