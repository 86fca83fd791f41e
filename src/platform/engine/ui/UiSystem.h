#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/System.h"
#include "platform/engine/ui/PointerHandler.h"
#include "platform/engine/ui/Rect.h"

namespace engine {

class Button;
class Canvas;
class Component;
class Graphic;
class Image;
class Label;
class World;

// One thing to draw, resolved to the screen: the front end draws these in order.
struct UiDrawItem {
    const Graphic* graphic = nullptr;
    const Image* image = nullptr;  // exactly one of image and label is set
    const Label* label = nullptr;
    Rect screenRect;
    Vec4 color{1.0f};          // the graphic's colour times the tint of the button it shows
    float canvasScale = 1.0f;  // screen pixels per canvas unit (font sizes are in canvas units)
    // Degrees anticlockwise about the rect's centre: the z rotations of the widget and of its
    // parents. screenRect is the unturned rect, centred where the turns carry it.
    float rotation = 0.0f;
    // A label's shadow, drawn just before the label itself: screenRect and color are the
    // shadow's.
    bool shadow = false;
};

// The outcome of pressing a button by its handler's name, for automation.
struct UiClickResult {
    bool clicked = false;
    std::string message;  // why nothing was pressed
};

// The UI's share of the frame: the screen size every canvas scales to, and the pointers.
// Front ends report pointers here in screen pixels (the mouse as pointer 0, each finger with an
// id of its own, automation as kAutomationPointer); each event goes to the topmost handler
// under the pointer among active, enabled widgets, never to an inactive one. Drawing order is
// canvases by sort order, then each canvas's objects parent before child, siblings in order;
// the pointer takes the reverse, so what is drawn on top is hit first. A widget turned about
// its z axis turns on screen about its pivot, carrying its children with it (a prize wheel and
// the icons on it); the pointer tests a turned widget against its unturned rect. A graphic
// takes the pointer only inside its hit shape (a round button not in its square's corners);
// a point outside it goes on to whatever is drawn below.
class UiSystem : public System {
public:
    static constexpr int kAutomationPointer = 1000;

    explicit UiSystem(World& world) : world_(&world) {}

    Vec2 screenSize() const { return screenSize_; }
    // Sizes of zero or less are refused; the old size stays.
    void SetScreenSize(Vec2 size);

    void PointerDown(int pointerId, Vec2 position);
    void PointerMove(int pointerId, Vec2 position);
    void PointerUp(int pointerId, Vec2 position);
    // The pointer went away without an up (the window lost it): no click follows.
    void PointerCancel(int pointerId);
    void CancelAllPointers();
    bool IsPointerHeld(int pointerId) const { return captures_.count(pointerId) != 0; }

    // The topmost raycast target under a screen point, or nullptr.
    Graphic* Raycast(Vec2 position) const;
    // The component that would take a pointer going down there, or nullptr.
    Component* HandlerAt(Vec2 position) const;

    std::vector<UiDrawItem> DrawList() const;

    // The button bound to this handler that a player could press now: active, interactable,
    // on screen and not covered at its centre. nullptr when there is none.
    Button* FindButton(std::string_view handler) const;
    // Presses that button through the pointer path, as a finger would.
    UiClickResult ClickButton(std::string_view handler);

    void BeginFrame() override { DropLostCaptures(); }
    void SceneUnloading() override { captures_.clear(); }

    // A graphic placed on the screen, with the tint of the button it shows.
    struct Placed {
        Graphic* graphic;
        Rect screenRect;
        Vec4 tint;
        float canvasScale;
        float rotation = 0.0f;
    };

private:
    struct Capture {
        Ref<Component> owner;
        Vec2 pressPosition{0.0f};
        Vec2 lastPosition{0.0f};
    };

    std::vector<const Canvas*> RootCanvases() const;
    // Every drawn graphic with its resolved rect, back to front.
    void CollectGraphics(std::vector<Placed>& out) const;
    PointerHandler* LiveHandler(const Capture& capture) const;
    void DropLostCaptures();

    World* world_;
    Vec2 screenSize_{1280.0f, 720.0f};
    std::unordered_map<int, Capture> captures_;
};

}  // namespace engine
