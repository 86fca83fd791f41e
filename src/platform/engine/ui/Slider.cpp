/*
 * Keeps a value inside a range and shows it through the anchors of the fill and handle rects.
 * Pointer events and SetValue both end in Store, which constrains the value and redraws; Notify
 * then runs the handlers, so they already see the new value.
 */
#include "platform/engine/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/World.h"

namespace engine {
namespace {
// Two sliders that copy each other's value settle after one echo; a chain this deep is a
// handler that keeps changing the value it is told about.
constexpr int kMaxNotifyDepth = 8;
}  // namespace

float Slider::normalizedValue() const {
    return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f;
}

float Slider::Constrain(float v) const {
    v = math::Clamp(v, min_, max_);
    return wholeNumbers_ ? std::round(v) : v;
}

bool Slider::Store(float v) {
    // Clamping can't be relied on to stop a NaN, and since NaN never equals itself, each later set
    // would count as a change.
    if (!std::isfinite(v)) {
        world().log().Warning(DebugName() + ": value " + std::to_string(v) + " refused");
        return false;
    }
    const float constrained = Constrain(v);
    if (constrained == value_) return false;
    value_ = constrained;
    UpdateVisuals();
    return true;
}

void Slider::SetValue(float v) {
    if (Store(v)) Notify();
}

void Slider::SetValueWithoutNotify(float v) {
    Store(v);
}

void Slider::SetRange(float minimum, float maximum) {
    if (!(minimum <= maximum) || !std::isfinite(minimum) || !std::isfinite(maximum)) {
        world().log().Warning(DebugName() + ": range " + std::to_string(minimum) + ".." +
                              std::to_string(maximum) + " refused");
        return;
    }
    min_ = minimum;
    max_ = maximum;
    if (wholeNumbers_) {
        min_ = std::ceil(min_);
        // Whole bounds keep rounding inside the range: 0.2..3.7 becomes 1..3, while 0.2..0.8
        // becomes 1..1, since the maximum may not fall below the minimum.
        max_ = std::max(min_, std::floor(max_));
    }
    // An unchanged value still needs redrawing: 5 is half of 0..10 but a quarter of 0..20.
    if (!Store(value_))
        UpdateVisuals();
    else
        Notify();
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    // Turning whole numbers off does not bring back fractional bounds rounded away earlier.
    SetRange(min_, max_);
}

void Slider::Notify() {
    // A handler that sets the value re-enters here; at the limit the new value stays stored, but
    // its handlers don't run.
    if (notifyDepth_ >= kMaxNotifyDepth) {
        world().log().Error(DebugName() + ": change handlers keep changing the value; stopped");
        return;
    }
    ++notifyDepth_;
    onValueChanged.Invoke(*this);
    --notifyDepth_;
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin = Vec2{0.0f, 0.0f};
        fill->anchorMax = Vec2{t, 1.0f};
        fill->anchoredPosition = Vec2{0.0f};
        fill->sizeDelta = Vec2{0.0f};
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->anchorMin = Vec2{t, 0.0f};
        handle->anchorMax = Vec2{t, 1.0f};
        handle->anchoredPosition = Vec2{0.0f};
        // Only the height follows the parent; the handle keeps its own width.
        handle->sizeDelta.y = 0.0f;
    }
}

void Slider::DragTo(const PointerEvent& e) {
    if (!interactable) return;
    const RectTransform* area = GetComponent<RectTransform>();
    if (area == nullptr) return;
    const Rect r = area->screenRect();
    if (r.size.x <= 0.0f) return;
    // With the rect starting at 200 and 400 wide, a pointer at 300 gives 0.25.
    SetNormalizedValue(math::Clamp01((e.position.x - r.min.x) / r.size.x));
}

}  // namespace engine
