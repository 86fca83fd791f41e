// What the player stands on at the start of a mission sounds as the map says it is made of:
// the street and the roofs are hard, the ridges dirt, the ship's deck steel.

#include <string>

#include "MissionWorld.h"
#include "platform/shooter/Footsteps.h"
#include "platform/shooter/GroundSurface.h"

namespace missions_test {
namespace {

TEST(GroundUnderfoot, EachStartSoundsOfTheGroundItStandsOn) {
    struct Row {
        int mission;
        const char* where;
        shooter::Footing footing;
    };
    const Row rows[] = {{2, "the asphalt of the south street", shooter::Footing::Hard},
                        {3, "the dirt of the south ridge", shooter::Footing::Dirt},
                        {14, "the warehouse roof", shooter::Footing::Hard},
                        {29, "the steel of the ship's bow", shooter::Footing::Metal}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.mission) + ": " + row.where);
        MissionWorld w;
        w.StartMission(row.mission);
        w.StepFrames(5);
        const auto* steps = w.Player().gameObject().GetComponent<shooter::Footsteps>();
        ASSERT_NE(steps, nullptr);
        EXPECT_EQ(shooter::FootingName(steps->FootingUnder()), shooter::FootingName(row.footing));
        EXPECT_FALSE(steps->clips[static_cast<std::size_t>(row.footing)].empty());
    }
}

}  // namespace
}  // namespace missions_test
