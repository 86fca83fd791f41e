// What the player stands on at the start of a mission sounds as the map says it is made of:
// the street and the roofs are hard, the south ridge dirt, the east hill grass, the ship's deck
// steel.

#include <string>

#include "MissionWorld.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/shooter/Footsteps.h"
#include "platform/shooter/GroundSurface.h"
#include "platform/touch/Controls.h"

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
                        {4, "the grass of the east hill", shooter::Footing::Grass},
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

// Walking across the hill the player stands on sounds of grass at every step.
TEST(GroundUnderfoot, StepsOnTheEastHillSoundOfGrass) {
    MissionWorld w;
    w.Store().SetInt(key::kTutorialOnce, 1);  // no tap-to-start hint holding the time
    w.StartMission(4);
    w.StepFrames(5);
    auto* steps = w.Player().gameObject().GetComponent<shooter::Footsteps>();
    ASSERT_NE(steps, nullptr);
    touch::Controls::Of(w)->SetStick(touch::control::kMove, 1, engine::Vec2{0.0f, 1.0f});
    for (int i = 0; i < 600 && steps->steps() < 3; ++i)
        w.StepFrames(1);
    ASSERT_GE(steps->steps(), 3);
    EXPECT_EQ(shooter::FootingName(steps->lastFooting()), "grass");
    ASSERT_NE(steps->lastClip(), nullptr);
    EXPECT_EQ(steps->lastClip()->name().rfind("grassStep", 0), 0u) << steps->lastClip()->name();
}

}  // namespace
}  // namespace missions_test
