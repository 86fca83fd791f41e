#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/ScreenLayout.h"
#include "platform/engine/GameObject.h"

namespace engine {
class World;
}

namespace scenes {

// The objects a screen's handlers are called on: the default one, and others the file names
// in a widget's "target" (the hub, the briefing, the rating prompt...).
struct ScreenTargets {
    engine::GameObject* fallback = nullptr;
    std::vector<std::pair<std::string, engine::GameObject*>> named;
};

// A screen as built: its widgets by the names the file gave them, and what went wrong. The
// scene takes its references from here; asking for a widget the file lacks is a problem too,
// and gives nullptr, so the reference stays empty and shows nothing.
class BuiltScreen {
public:
    // A widget's handlers, waiting to be checked and bound to their target.
    struct Binding {
        std::string place;
        std::string widget;
        std::string target;
        std::vector<std::string> handlers;
        std::function<void(engine::GameObject*, const std::string&)> add;
    };

    std::string file;
    std::vector<Binding> bindings;
    std::vector<engine::GameObject*> roots;
    std::unordered_map<std::string, engine::GameObject*> objects;
    std::vector<std::string> problems;
    // How many of the problems have gone to the log.
    std::size_t logged = 0;

    engine::GameObject* Object(std::string_view name);
    // A component on the named widget: its own, or for a raised widget its face's.
    template <class T>
    T* Get(std::string_view name) {
        engine::GameObject* object = Object(name);
        if (object == nullptr) return nullptr;
        if (T* own = object->GetComponent<T>()) return own;
        if (engine::Transform* face = object->transform().Find("face"))
            if (T* faced = face->gameObject().GetComponent<T>()) return faced;
        problems.push_back(file + ": the widget '" + std::string(name) +
                           "' is not of the kind the scene uses it as");
        return nullptr;
    }
    // The objects of names prefix + n for n = first..last, in that order.
    std::vector<engine::GameObject*> Series(std::string_view prefix, int first, int last,
                                            std::string_view suffix = "");
};

// Builds screen files into widgets on a canvas, in two steps: Build makes the widgets, the
// scene then puts its components on them (a screen's controller often sits on the screen's
// own root), and Bind checks every handler a widget names against its target and binds it. A
// misspelt handler is reported with the file, the widget's place and name, and left unbound,
// so it is a load error rather than a button that silently does nothing. Problems go to the
// world's log as errors and stay in the screen's list.
class ScreenBuilder {
public:
    explicit ScreenBuilder(engine::World& world) : world_(world) {}

    // Builds the layout's widgets under parent (a canvas or any widget); reports the file's
    // own problems.
    BuiltScreen Build(const data::ScreenLayout& layout, engine::GameObject* parent);
    // Checks and binds every handler of the screen; reports what could not be bound. Returns
    // whether the screen has no problem at all.
    bool Bind(BuiltScreen& screen, const ScreenTargets& targets);
    // Builds one more widget (a copy of a template) into a built screen, before it is bound.
    engine::GameObject* Add(const data::WidgetSpec& spec, engine::GameObject* parent,
                            BuiltScreen& screen);

private:
    engine::GameObject* BuildWidget(const data::WidgetSpec& spec, engine::GameObject* parent,
                                    BuiltScreen& out);
    engine::GameObject* Place(const data::WidgetSpec& spec, engine::GameObject* parent);
    // The object children go into: a panel's body, otherwise the widget itself.
    engine::GameObject* Dress(const data::WidgetSpec& spec, engine::GameObject* widget,
                              BuiltScreen& out);
    static void Defer(const data::WidgetSpec& spec, const std::vector<std::string>& handlers,
                      std::function<void(engine::GameObject*, const std::string&)> add,
                      BuiltScreen& out);

    engine::World& world_;
};

}  // namespace scenes
