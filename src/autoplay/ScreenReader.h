#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "autoplay/CareerPolicy.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace engine {
class World;
}

namespace autoplay {

// A menu as a player reads it: which panels and pictures are shown, what the shown labels
// say, which buttons a finger can reach and what a price button asks. Objects are known by the
// names the screens give them; of several with one name, the one shown counts.
class ScreenReader {
public:
    explicit ScreenReader(engine::World& world) : world_(world) {}

    // The scene changed: names are looked up afresh.
    void Forget();

    bool Shown(std::string_view name);
    // The text of the shown label of that name; empty when none is shown.
    std::string Text(std::string_view name);
    // A whole number on the shown label (spaces between thousands allowed), or -1.
    int Number(std::string_view name);
    // "3/5" on a label: the 3, or -1.
    int Level(std::string_view name);
    // The price a shown button asks: the number of its caption and the coin of its icon.
    std::optional<Price> PriceOn(std::string_view name);
    // Whether a finger can press a button bound to that handler: shown, interactable and the
    // topmost thing under its middle.
    bool CanPress(std::string_view handler) const;
    // The handlers of every button a finger can press now, in a stable order: what a stuck
    // player would say he sees.
    std::vector<std::string> Pressable() const;
    // Where that button's middle is on the screen.
    std::optional<engine::Vec2> ButtonAt(std::string_view handler) const;

    // The number in a text such as "Mission 12" or "1 500", or -1.
    static int NumberIn(std::string_view text);

private:
    engine::GameObject* ShownObject(std::string_view name);
    void Index();

    engine::World& world_;
    std::unordered_map<std::string, std::vector<engine::Ref<engine::GameObject>>> byName_;
    bool indexed_ = false;
    int missesSinceIndex_ = 0;
};

}  // namespace autoplay
