/*
 * Answers questions about the current screen in two ways. Panels, labels and prices are found by
 * object name through an index built on first use, while buttons are found by handler through the
 * UI system, without the index. The index outlives single frames, so Forget has to follow a scene
 * change; whether an object is shown is tested at each lookup.
 */
#include "autoplay/ScreenReader.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/World.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Icon.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Label.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UiSystem.h"

namespace autoplay {

namespace {

// Lookups of names no screen has (a panel not built in this scene) re-read the scene's objects
// at most this often, for objects made after the scene was built.
constexpr int kMissesBeforeReindex = 50;

}  // namespace

void ScreenReader::Forget() {
    byName_.clear();
    indexed_ = false;
    missesSinceIndex_ = 0;
}

// Objects are filed without asking whether they are shown, since that can change while the index
// stands. An object renamed later stays under its old name until the next rebuild.
void ScreenReader::Index() {
    byName_.clear();
    for (engine::GameObject* go : world_.AllObjects())
        byName_[go->name()].push_back(go);
    indexed_ = true;
    missesSinceIndex_ = 0;
}

engine::GameObject* ScreenReader::ShownObject(std::string_view name) {
    if (!indexed_) Index();
    auto it = byName_.find(std::string(name));
    if (it == byName_.end()) {
        // The count is shared by all names and a hit does not reset it: 49 misses return at once,
        // and the 50th rebuilds the index and looks again. A name that is indexed but hidden is
        // not a miss.
        if (++missesSinceIndex_ < kMissesBeforeReindex) return nullptr;
        Index();
        it = byName_.find(std::string(name));
        if (it == byName_.end()) return nullptr;
    }
    // A reference may have lost its object since the index was built, so null is passed over like
    // a hidden object.
    for (const engine::Ref<engine::GameObject>& ref : it->second)
        if (engine::GameObject* go = ref.Get(); go != nullptr && go->activeInHierarchy()) return go;
    return nullptr;
}

bool ScreenReader::Shown(std::string_view name) {
    return ShownObject(name) != nullptr;
}

std::string ScreenReader::Text(std::string_view name) {
    engine::GameObject* go = ShownObject(name);
    const engine::Label* label = go != nullptr ? go->GetComponent<engine::Label>() : nullptr;
    return label != nullptr ? label->text : std::string();
}

int ScreenReader::NumberIn(std::string_view text) {
    // -1 means no digit has been met yet. Spaces after the first digit are passed over, so "1 500"
    // goes 1, 15, 150, 1500, while any other character ends the number: "3/5" gives 3.
    int value = -1;
    for (char c : text) {
        // isdigit is undefined for negative values, which a plain char can hold in non-ASCII text.
        if (std::isdigit(static_cast<unsigned char>(c))) {
            value = (value < 0 ? 0 : value * 10) + (c - '0');
        } else if (value >= 0 && c != ' ') {
            break;
        }
    }
    return value;
}

int ScreenReader::Number(std::string_view name) {
    return NumberIn(Text(name));
}

int ScreenReader::Level(std::string_view name) {
    const std::string text = Text(name);
    const std::size_t slash = text.find('/');
    // The slash is required, so a label with a bare "3" gives -1.
    return slash == std::string::npos ? -1 : NumberIn(text.substr(0, slash));
}

std::optional<Price> ScreenReader::PriceOn(std::string_view name) {
    engine::GameObject* go = ShownObject(name);
    if (go == nullptr) return std::nullopt;
    const engine::Label* caption = go->GetComponentInChildren<engine::Label>();
    if (caption == nullptr) return std::nullopt;
    // A caption without digits is no price, so the caller gets nothing instead of a price of zero.
    const int amount = NumberIn(caption->text);
    if (amount < 0) return std::nullopt;
    Price price{amount, Coin::Cash};
    // Cash is assumed unless one of the button's images is the gold icon.
    for (const engine::Image* image : go->GetComponentsInChildren<engine::Image>())
        if (image->icon == engine::Icon::Gold) price.coin = Coin::Gold;
    return price;
}

bool ScreenReader::CanPress(std::string_view handler) const {
    return ButtonAt(handler).has_value();
}

std::vector<std::string> ScreenReader::Pressable() const {
    std::vector<std::string> handlers;
    // Buttons sharing a handler yield one entry. The press test goes by handler, not by this
    // particular button, and sorting removes any dependence on the order in which objects are
    // found.
    for (const engine::Button* button : world_.FindObjectsOfType<engine::Button>())
        for (const std::string& handler : button->onClick.handlerNames())
            if (std::find(handlers.begin(), handlers.end(), handler) == handlers.end() &&
                CanPress(handler))
                handlers.push_back(handler);
    std::sort(handlers.begin(), handlers.end());
    return handlers;
}

// Empty when there is no UI system, no button it can find for the handler, or no rectangle on that
// button. CanPress is true exactly when this gives a point.
std::optional<engine::Vec2> ScreenReader::ButtonAt(std::string_view handler) const {
    const auto* ui = world_.FindSystem<engine::UiSystem>();
    const engine::Button* button = ui != nullptr ? ui->FindButton(handler) : nullptr;
    const auto* rect = button != nullptr ? button->GetComponent<engine::RectTransform>() : nullptr;
    if (rect == nullptr) return std::nullopt;
    return rect->screenRect().center();
}

}  // namespace autoplay
