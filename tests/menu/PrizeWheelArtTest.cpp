/*
 * Draws the wheel afresh for each of its eight segments, turns it by that segment's angle and
 * searches the UI draw list for the icon named after the segment. Position and rotation are read
 * from the draw item, so they include the turn of the parent wheel.
 */
#include "scenes/PrizeWheelArt.h"

#include <gtest/gtest.h>

#include <cmath>

#include "MenuClock.h"
#include "menu/SpinWheel.h"
#include "platform/engine/ui/Ui.h"

namespace {

using namespace menu_testing;

// Whatever segment the wheel turns to, its prize icon stands upright straight above the
// middle, under the pointer.
TEST(PrizeWheelArt, TurningTheWheelBySegmentsBringsEachPrizeUnderThePointer) {
    const std::vector<int> prizes{3, 2, 1, 5, 7, 4, 6, 0};
    for (int segment = 0; segment < 8; ++segment) {
        SCOPED_TRACE("segment " + std::to_string(segment));
        ClockWorld world;
        auto& ui = world.AddSystem<engine::UiSystem>(world);
        engine::GameObject* canvas = world.CreateObject("canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::RectTransform>();
        engine::GameObject* wheel = world.CreateObject("wheel", &canvas->transform());
        wheel->AddComponent<engine::RectTransform>()->Place(engine::Vec2{0.5f}, engine::Vec2{0.0f},
                                                            engine::Vec2{400.0f});
        scenes::PrizeWheelArt::Draw(world, *wheel, prizes);
        // Segments are 45 degrees apart, so segment 2 needs a turn of 90.
        wheel->transform().SetLocalEulerAngles({0.0f, 0.0f, 45.0f * static_cast<float>(segment)});
        world.StepFrames(1);

        const std::string name = "prizeIcon" + std::to_string(segment);
        int found = 0;
        for (const engine::UiDrawItem& item : ui.DrawList()) {
            if (item.graphic->gameObject().name() != name) continue;
            ++found;
            EXPECT_NEAR(item.screenRect.center().x, 640.0f, 0.05f);
            // The wheel is 400 wide and centred at (640, 360). Its icons sit at 0.7 of the radius
            // of 200, so y is 360 - 140 = 220.
            EXPECT_NEAR(item.screenRect.center().y, 360.0f - 200.0f * 0.7f, 0.05f);
            // The remainder folds full turns away, so a rotation of 360 counts as upright too.
            EXPECT_NEAR(std::remainder(item.rotation, 360.0f), 0.0f, 1e-3f);
            const auto kind =
                menu::SpinWheel::PrizeOf(prizes[static_cast<std::size_t>(segment)]).kind;
            EXPECT_EQ(item.image->icon == engine::Icon::Star,
                      kind == menu::SpinWheel::PrizeKind::None);
        }
        // Without this count, a missing icon would skip every check above and pass.
        EXPECT_EQ(found, 1);
    }
}

}  // namespace
