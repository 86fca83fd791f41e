/*
 * Shows one burst twice on the same object and checks each time that its sparks spread left, right
 * and up and are switched off once its life has passed. The helper gathers only active children,
 * so a spark counts as gone when it is inactive, not when it is destroyed. That is why the child
 * count at the end can show that the second burst reused the first one's sparks.
 */
#include "menu/PrizeBurst.h"

#include <gtest/gtest.h>

#include "MenuClock.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

namespace {

using namespace menu_testing;
using menu::PrizeBurst;

std::vector<engine::RectTransform*> Sparks(engine::GameObject& burst) {
    std::vector<engine::RectTransform*> out;
    for (engine::Transform* child : burst.transform().children())
        if (child->gameObject().activeSelf())
            out.push_back(child->gameObject().GetComponent<engine::RectTransform>());
    return out;
}

TEST(PrizeBurst, SparksFlyOutEveryWayAndAreGoneWhenTheBurstIsOver) {
    ClockWorld world;
    engine::GameObject* object = world.CreateObject("burst");
    object->AddComponent<engine::RectTransform>();
    auto* burst = object->AddComponent<PrizeBurst>();
    object->SetActive(false);

    for (int show = 0; show < 2; ++show) {
        SCOPED_TRACE(show == 0 ? "first show" : "shown again");
        object->SetActive(true);
        world.StepSeconds(0.2);
        const auto sparks = Sparks(*object);
        ASSERT_EQ(sparks.size(), static_cast<std::size_t>(burst->pieces));
        int left = 0, right = 0, up = 0;
        for (const engine::RectTransform* s : sparks) {
            // Each comparison adds 0 or 1. A spark within 20 units of the start counts for no
            // side, and negative y is up.
            left += s->anchoredPosition.x < -20.0f;
            right += s->anchoredPosition.x > 20.0f;
            up += s->anchoredPosition.y < -20.0f;
        }
        EXPECT_GT(left, burst->pieces / 4);
        EXPECT_GT(right, burst->pieces / 4);
        EXPECT_GT(up, burst->pieces / 8);
        world.StepSeconds(burst->life);
        EXPECT_TRUE(Sparks(*object).empty());
        object->SetActive(false);
    }
    // The sparks are made once and shown again, not made anew for every burst.
    EXPECT_EQ(object->transform().children().size(), static_cast<std::size_t>(burst->pieces));
}

}  // namespace
