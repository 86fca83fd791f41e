#include "platform/engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/World.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Label.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {
namespace {

// The handler a pointer on this object reaches: the object's own, else the nearest parent's.
Component* HandlerFor(GameObject& start) {
    for (Transform* t = &start.transform(); t != nullptr; t = t->parent()) {
        for (const auto& c : t->gameObject().components())
            if (dynamic_cast<PointerHandler*>(c.get()) != nullptr && c->isActiveAndEnabled())
                return c.get();
        if (t->gameObject().GetComponent<Canvas>() != nullptr)
            break;  // handlers stop at the canvas
    }
    return nullptr;
}

// The turns of the widgets above one in the tree, as one map of screen points: turn by
// `degrees` anticlockwise about the origin, then move by `shift`.
struct Turn {
    float degrees = 0.0f;
    Vec2 shift{0.0f};

    bool none() const { return degrees == 0.0f && shift == Vec2{0.0f}; }
    Vec2 Rotate(Vec2 p) const {
        if (degrees == 0.0f) return p;
        const float a = degrees * math::kDeg2Rad;
        const float c = std::cos(a), s = std::sin(a);
        // Screen y grows downwards, so anticlockwise on screen is this way round.
        return Vec2{p.x * c + p.y * s, -p.x * s + p.y * c};
    }
    Vec2 Apply(Vec2 p) const { return Rotate(p) + shift; }
    // This turn after a turn of `by` degrees about the screen point `about`.
    Turn Then(Vec2 about, float by) const {
        Turn inner{by, Vec2{0.0f}};
        inner.shift = about - inner.Rotate(about);
        return Turn{degrees + by, Rotate(inner.shift) + shift};
    }
};

// A widget's own turn about its z axis, in degrees; 0 for an unturned one.
float ZTurn(const GameObject& go) {
    if (go.transform().localRotation() == math::kIdentity) return 0.0f;
    const float z = go.transform().localEulerAngles().z;
    return z == 360.0f ? 0.0f : z;
}

// Walks one canvas's tree parent first, placing each widget once from its parent's frame.
// `buttons` are the buttons on the path from the canvas down, whose state tints the graphic
// they show; `turn` is what the turned widgets above do to this one.
void CollectTree(GameObject& go, const RectTransform::Frame& parentFrame, float scale,
                 const Turn& parentTurn, std::vector<const Button*>& buttons,
                 std::vector<UiSystem::Placed>& out) {
    if (!go.activeInHierarchy()) return;
    const RectTransform* rt = go.GetComponent<RectTransform>();
    RectTransform::Frame placed;
    Rect screen;
    Turn turn = parentTurn;
    if (rt != nullptr) {
        placed = rt->PlaceIn(parentFrame);
        const Rect canvasRect = rt->CanvasRectOf(placed);
        screen = Rect{canvasRect.min * scale, canvasRect.size * scale};
        if (const float own = ZTurn(go); own != 0.0f)
            turn = parentTurn.Then(screen.min + rt->pivot * screen.size, own);
        if (!turn.none()) {
            const Vec2 centre = screen.min + screen.size * 0.5f;
            screen.min = turn.Apply(centre) - screen.size * 0.5f;
        }
    }
    const size_t pathSize = buttons.size();
    for (const auto& c : go.components())
        if (auto* b = dynamic_cast<const Button*>(c.get())) buttons.push_back(b);
    if (rt != nullptr) {
        for (const auto& c : go.components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (g == nullptr || !g->isActiveAndEnabled()) continue;
            Vec4 tint{1.0f};
            for (const Button* b : buttons)
                if (b->graphic() == g) tint *= b->tint();
            out.push_back(UiSystem::Placed{g, screen, tint, scale, turn.degrees});
        }
    }
    const RectTransform::Frame children =
        rt != nullptr ? rt->ChildFrame(placed) : RectTransform::ReferenceFrame();
    for (Transform* child : go.transform().children())
        CollectTree(child->gameObject(), children, scale, turn, buttons, out);
    buttons.resize(pathSize);
}

}  // namespace

void UiSystem::SetScreenSize(Vec2 size) {
    if (!(size.x > 0.0f && size.y > 0.0f) || !std::isfinite(size.x) || !std::isfinite(size.y)) {
        world_->log().Warning("UI: screen size " + std::to_string(size.x) + "x" +
                              std::to_string(size.y) + " refused");
        return;
    }
    screenSize_ = size;
}

std::vector<const Canvas*> UiSystem::RootCanvases() const {
    std::vector<const Canvas*> roots;
    for (const Canvas* c : world_->FindObjectsOfType<Canvas>()) {
        // A canvas inside another is laid out and drawn as part of the outer one.
        const Transform* up = c->transform().parent();
        if (up == nullptr || up->gameObject().GetComponentInParent<Canvas>(true) == nullptr)
            roots.push_back(c);
    }
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return roots;
}

void UiSystem::CollectGraphics(std::vector<Placed>& out) const {
    std::vector<const Button*> buttons;
    for (const Canvas* c : RootCanvases())
        CollectTree(c->gameObject(), RectTransform::ReferenceFrame(), c->scale(), Turn{}, buttons,
                    out);
}

Graphic* UiSystem::Raycast(Vec2 position) const {
    std::vector<Placed> graphics;
    CollectGraphics(graphics);
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it)
        if (it->graphic->raycastTarget &&
            it->graphic->Hits(it->screenRect, it->canvasScale, position))
            return it->graphic;
    return nullptr;
}

Component* UiSystem::HandlerAt(Vec2 position) const {
    Graphic* hit = Raycast(position);
    return hit != nullptr ? HandlerFor(hit->gameObject()) : nullptr;
}

PointerHandler* UiSystem::LiveHandler(const Capture& capture) const {
    Component* owner = capture.owner.Get();
    if (owner == nullptr || !owner->isActiveAndEnabled()) return nullptr;
    return dynamic_cast<PointerHandler*>(owner);
}

void UiSystem::DropLostCaptures() {
    std::erase_if(captures_,
                  [this](const auto& entry) { return LiveHandler(entry.second) == nullptr; });
}

void UiSystem::PointerDown(int pointerId, Vec2 position) {
    // A second down without an up (a lost event) starts over.
    captures_.erase(pointerId);
    Component* owner = HandlerAt(position);
    if (owner == nullptr) return;
    captures_[pointerId] = Capture{Ref<Component>(owner), position, position};
    dynamic_cast<PointerHandler*>(owner)->OnPointerDown(
        PointerEvent{pointerId, position, position, Vec2{0.0f}});
}

void UiSystem::PointerMove(int pointerId, Vec2 position) {
    auto it = captures_.find(pointerId);
    if (it == captures_.end()) return;
    PointerHandler* handler = LiveHandler(it->second);
    if (handler == nullptr) {
        captures_.erase(it);
        return;
    }
    const PointerEvent e{pointerId, position, it->second.pressPosition,
                         position - it->second.lastPosition};
    it->second.lastPosition = position;
    handler->OnPointerDrag(e);
}

void UiSystem::PointerUp(int pointerId, Vec2 position) {
    auto it = captures_.find(pointerId);
    if (it == captures_.end()) return;
    const Capture capture = it->second;
    captures_.erase(it);
    PointerHandler* handler = LiveHandler(capture);
    if (handler == nullptr) return;
    const PointerEvent e{pointerId, position, capture.pressPosition,
                         position - capture.lastPosition};
    handler->OnPointerUp(e);
    // The up handler may have hidden the widget; a click needs it still live and under the
    // pointer.
    if (LiveHandler(capture) == handler && HandlerAt(position) == capture.owner.Get())
        handler->OnPointerClick(e);
}

void UiSystem::PointerCancel(int pointerId) {
    auto it = captures_.find(pointerId);
    if (it == captures_.end()) return;
    const Capture capture = it->second;
    captures_.erase(it);
    if (PointerHandler* handler = LiveHandler(capture)) handler->OnPointerCancel(pointerId);
}

void UiSystem::CancelAllPointers() {
    std::vector<int> ids;
    for (const auto& entry : captures_)
        ids.push_back(entry.first);
    for (int id : ids)
        PointerCancel(id);
}

std::vector<UiDrawItem> UiSystem::DrawList() const {
    std::vector<Placed> graphics;
    CollectGraphics(graphics);
    std::vector<UiDrawItem> items;
    items.reserve(graphics.size());
    for (const Placed& p : graphics) {
        UiDrawItem item;
        item.graphic = p.graphic;
        item.image = dynamic_cast<const Image*>(p.graphic);
        item.label = dynamic_cast<const Label*>(p.graphic);
        item.screenRect = p.screenRect;
        item.color = p.graphic->color * p.tint;
        item.canvasScale = p.canvasScale;
        item.rotation = p.rotation;
        if ((item.image == nullptr && item.label == nullptr) || item.color.a <= 0.0f) continue;
        if (item.label != nullptr && item.label->shadowColor.a > 0.0f) {
            UiDrawItem shadow = item;
            shadow.shadow = true;
            shadow.color = item.label->shadowColor;
            shadow.color.a *= item.color.a;
            // Whole pixels, and at least one: text is drawn on the pixel grid, and a shadow
            // rounded away to nothing on a small screen would leave the words bare again.
            Vec2 offset = glm::round(item.label->shadowOffset * item.canvasScale);
            for (int axis = 0; axis < 2; ++axis)
                if (item.label->shadowOffset[axis] != 0.0f && offset[axis] == 0.0f)
                    offset[axis] = item.label->shadowOffset[axis] > 0.0f ? 1.0f : -1.0f;
            shadow.screenRect.min += offset;
            items.push_back(shadow);
        }
        items.push_back(item);
    }
    return items;
}

Button* UiSystem::FindButton(std::string_view handler) const {
    const Rect screen{Vec2{0.0f}, screenSize_};
    for (Button* b : world_->FindObjectsOfType<Button>()) {
        if (!b->interactable() || !b->onClick.Binds(handler)) continue;
        const RectTransform* rt = b->GetComponent<RectTransform>();
        if (rt == nullptr) continue;
        const Rect r = rt->screenRect();
        if (r.size.x <= 0.0f || r.size.y <= 0.0f || !screen.Contains(r.center())) continue;
        if (HandlerAt(r.center()) == b) return b;
    }
    return nullptr;
}

UiClickResult UiSystem::ClickButton(std::string_view handler) {
    Button* button = FindButton(handler);
    if (button == nullptr)
        return {false, "no visible interactable button is bound to '" + std::string(handler) + "'"};
    const Vec2 at = button->GetComponent<RectTransform>()->screenRect().center();
    PointerDown(kAutomationPointer, at);
    PointerUp(kAutomationPointer, at);
    return {true, {}};
}

}  // namespace engine
