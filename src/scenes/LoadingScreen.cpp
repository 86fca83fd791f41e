#include "scenes/LoadingScreen.h"

#include "missions/LoadingController.h"
#include "platform/engine/ui/Ui.h"
#include "scenes/UiBuilder.h"

namespace scenes {

using engine::Vec2;

missions::LoadingController* BuildLoadingScreen(UiBuilder& ui, engine::GameObject* parent,
                                                std::string name) {
    constexpr Vec2 kTop{0.5f, 0.0f};
    constexpr Vec2 kBottom{0.5f, 1.0f};
    engine::GameObject* screen = ui.Fill(std::move(name), parent);
    auto* loading = screen->AddComponent<missions::LoadingController>();
    ui.Text("caption", screen, kTop, Vec2{0.0f, 150.0f}, Vec2{600.0f, 40.0f}, "MISSION",
            look::kBody, look::kDim);
    loading->LevelNo = ui.Text("LevelNo", screen, kTop, Vec2{0.0f, 210.0f}, Vec2{600.0f, 80.0f}, "",
                               72.0f, look::kAccent);
    engine::Ref<engine::Label>* lines[] = {&loading->mission1, &loading->mission2,
                                           &loading->mission3};
    for (int i = 0; i < 3; ++i)
        *lines[i] = ui.Text("mission" + std::to_string(i + 1), screen, kTop,
                            Vec2{0.0f, 300.0f + 40.0f * static_cast<float>(i)}, Vec2{900.0f, 36.0f},
                            "", look::kBody, i == 0 ? look::kAccent : look::kText);
    engine::Image* bar = ui.Bar("bar", "fill", screen, kBottom, Vec2{0.0f, -120.0f},
                                Vec2{700.0f, 20.0f}, look::kAccent);
    bar->SetFillAmount(0.0f);
    loading->slider = bar;
    loading->percent = ui.Text("percent", screen, kBottom, Vec2{0.0f, -80.0f}, Vec2{200.0f, 36.0f},
                               "0%", look::kBody);
    screen->SetActive(false);
    return loading;
}

}  // namespace scenes
