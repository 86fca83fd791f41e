// How the UI's per-frame work grows with the widget count: resolving the draw list the front
// end draws every frame, and routing one tap through the hit test (on square buttons, and on
// round ones, whose shape the hit test asks as well).

#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/Ui.h"

namespace {

// Takes the clicks.
class Receiver : public engine::Component {
public:
    int clicks = 0;
    void Awake() override {
        Expose("OnPlay", [this] { ++clicks; });
    }
};

// A menu-like screen: panels of buttons, each button with an icon and a label, n widgets in
// all, nested three deep.
struct Screen {
    engine::World world;
    engine::UiSystem& ui = world.AddSystem<engine::UiSystem>(world);

    explicit Screen(int widgets, engine::HitShape shape = engine::HitShape::Rect) {
        engine::World::BuildScope scope(world);
        engine::GameObject* canvas = world.CreateObject("canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::RectTransform>();
        engine::GameObject* receiver = world.CreateObject("receiver");
        receiver->AddComponent<Receiver>();
        for (int i = 0; i < widgets / 3; ++i) {
            engine::GameObject* button = world.CreateObject("button", &canvas->transform());
            button->AddComponent<engine::RectTransform>()->Place(
                {0, 0},
                {static_cast<float>(i % 10) * 128.0f, static_cast<float>(i / 10 % 7) * 100.0f},
                {120, 90}, {0, 0});
            button->AddComponent<engine::Image>()->hitShape = shape;
            button->AddComponent<engine::Button>()->onClick.Add(receiver, "OnPlay");
            engine::GameObject* icon = world.CreateObject("icon", &button->transform());
            icon->AddComponent<engine::RectTransform>()->Stretch({10, 10}, {70, 10});
            icon->AddComponent<engine::Image>()->icon = engine::Icon::Gold;
            engine::GameObject* label = world.CreateObject("label", &icon->transform());
            label->AddComponent<engine::RectTransform>()->Stretch({60, 0}, {-60, 0});
            label->AddComponent<engine::Label>()->text = "100";
        }
    }
};

void BM_DrawList(benchmark::State& state) {
    Screen screen(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(screen.ui.DrawList());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DrawList)->Arg(30)->Arg(300)->Arg(1500);

void Tap(benchmark::State& state, engine::HitShape shape) {
    Screen screen(static_cast<int>(state.range(0)), shape);
    for (auto _ : state) {
        screen.ui.PointerDown(1, {60, 45});
        screen.ui.PointerUp(1, {60, 45});
    }
}

void BM_Tap(benchmark::State& state) {
    Tap(state, engine::HitShape::Rect);
}
BENCHMARK(BM_Tap)->Arg(30)->Arg(300)->Arg(1500);

void BM_TapRound(benchmark::State& state) {
    Tap(state, engine::HitShape::Round);
}
BENCHMARK(BM_TapRound)->Arg(30)->Arg(300)->Arg(1500);

}  // namespace
