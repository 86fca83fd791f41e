/*
 * Builds a small UI world for tests to press on: a scene owns the world, adds the UI system to it,
 * then makes a canvas and a receiver object. Widgets go under the canvas unless a parent is given,
 * button clicks reach the receiver by handler name and are logged there, and taps go straight to
 * the UI system as a press and a release.
 */
#pragma once

#include <string>
#include <vector>

#include "TestWorld.h"
#include "platform/engine/ui/Ui.h"

namespace ui_test {

// Counts the handlers a widget reaches by name.
class Receiver : public engine::Component {
public:
    std::vector<std::string> calls;
    void Awake() override {
        // A handler name missing from this list is not exposed, so add it here before a test
        // counts it. Capturing the bare pointer is enough, since it points at a string literal.
        for (const char* name : {"OnPlay", "OnShop", "OnBack", "OnDown", "OnUp", "OnChange"})
            Expose(name, [this, name] { calls.emplace_back(name); });
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& c : calls)
            n += c == name;
        return n;
    }
};

// A world with a UI system, one canvas at the reference size and a receiver of handlers.
struct UiScene {
    testing_support::TestWorld world;
    // Declared after world because its initialiser uses it.
    engine::UiSystem& ui = world.AddSystem<engine::UiSystem>(world);
    engine::GameObject* canvas = nullptr;
    Receiver* receiver = nullptr;

    UiScene() {
        engine::World::BuildScope scope(world);
        canvas = world.CreateObject("canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::RectTransform>();
        receiver = world.CreateObject("receiver")->AddComponent<Receiver>();
    }

    // A fixed-size widget placed by its top-left corner in canvas units.
    engine::GameObject* Widget(const std::string& name, engine::Vec2 topLeft, engine::Vec2 size,
                               engine::GameObject* parent = nullptr) {
        engine::GameObject* go =
            world.CreateObject(name, &(parent != nullptr ? parent : canvas)->transform());
        go->AddComponent<engine::RectTransform>()->Place(engine::Vec2{0.0f}, topLeft, size,
                                                         engine::Vec2{0.0f});
        go->AddComponent<engine::Image>();
        return go;
    }

    engine::Button* ButtonWidget(const std::string& name, engine::Vec2 topLeft, engine::Vec2 size,
                                 const std::string& handler, engine::GameObject* parent = nullptr) {
        engine::Button* b = Widget(name, topLeft, size, parent)->AddComponent<engine::Button>();
        // Binds by object and name, so the name must be one the receiver exposes.
        b->onClick.Add(&receiver->gameObject(), handler);
        return b;
    }

    void Tap(engine::Vec2 at, int pointer = 0) {
        ui.PointerDown(pointer, at);
        ui.PointerUp(pointer, at);
    }
};

}  // namespace ui_test
