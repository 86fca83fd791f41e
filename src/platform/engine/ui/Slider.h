#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/HandlerList.h"
#include "platform/engine/ui/PointerHandler.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {

// A value between a minimum and a maximum, set from code or dragged along the slider's rect
// from left to right. The change handlers run once for each change of the value, whether it
// came from the pointer or from SetValue, and never when a set leaves the value as it was; a
// handler reads the new value from the slider. The optional fill and handle rects are kept in
// step with the value, so the front end draws a slider as ordinary images.
class Slider : public Component, public PointerHandler {
public:
    HandlerList onValueChanged;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    bool interactable = true;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    float value() const { return value_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    // The value as a fraction of the range, 0..1.
    float normalizedValue() const;

    // Clamped to the range (and rounded with whole numbers); a non-finite value is refused
    // with a message.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    void SetNormalizedValue(float t) { SetValue(min_ + (max_ - min_) * t); }
    // A range whose maximum is below its minimum is refused with a message. The value is
    // clamped into the new range, which counts as a change when it moves it.
    void SetRange(float minimum, float maximum);
    void SetWholeNumbers(bool whole);

    void Awake() override { UpdateVisuals(); }
    void OnPointerDown(const PointerEvent& e) override { DragTo(e); }
    void OnPointerDrag(const PointerEvent& e) override { DragTo(e); }

private:
    float Constrain(float v) const;
    bool Store(float v);
    void Notify();
    void UpdateVisuals();
    void DragTo(const PointerEvent& e);

    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
    bool wholeNumbers_ = false;
    int notifyDepth_ = 0;
};

}  // namespace engine
