/*
 * Assembles interface objects from a few primitives: Widget and Fill create a child with a rect,
 * AddImage and AddLabel put a graphic on it, and the larger pieces stack these. Parents must be
 * non-null, since their transform is taken straight away. Buttons and sliders keep their handler
 * as a name paired with a target object. What is returned differs: some methods give the outermost
 * object, others the component a caller goes on to change.
 */
#include "scenes/UiBuilder.h"

#include "platform/engine/World.h"
#include "platform/engine/ui/Ui.h"

namespace scenes {

using engine::GameObject;
using engine::Vec2;
using engine::Vec4;

GameObject* UiBuilder::Canvas(std::string name, int sortOrder) {
    GameObject* canvas = world_.CreateObject(std::move(name));
    canvas->AddComponent<engine::Canvas>()->sortOrder = sortOrder;
    canvas->AddComponent<engine::RectTransform>();
    return canvas;
}

// With the default pivot of one half, position places the widget's middle; a caller that wants an
// edge to sit on the anchor passes a matching pivot, as Panel does for its band.
GameObject* UiBuilder::Widget(std::string name, GameObject* parent, Vec2 anchor, Vec2 position,
                              Vec2 size, Vec2 pivot) {
    GameObject* widget = world_.CreateObject(std::move(name), &parent->transform());
    widget->AddComponent<engine::RectTransform>()->Place(anchor, position, size, pivot);
    return widget;
}

GameObject* UiBuilder::Fill(std::string name, GameObject* parent) {
    GameObject* widget = world_.CreateObject(std::move(name), &parent->transform());
    widget->AddComponent<engine::RectTransform>()->Stretch();
    return widget;
}

// Leaves raycastTarget at the component's default. Callers whose image is mere decoration switch
// it off on the returned pointer.
engine::Image* UiBuilder::AddImage(GameObject* object, Vec4 colour, engine::Icon icon) {
    auto* image = object->AddComponent<engine::Image>();
    image->color = colour;
    image->icon = icon;
    return image;
}

engine::Label* UiBuilder::AddLabel(GameObject* object, std::string text, float fontSize,
                                   Vec4 colour, engine::HorizontalAlignment align) {
    auto* label = object->AddComponent<engine::Label>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->color = colour;
    label->horizontal = align;
    return label;
}

// Returns the label rather than its object; Panel shows how to get from there to the rect through
// gameObject().
engine::Label* UiBuilder::Text(std::string name, GameObject* parent, Vec2 anchor, Vec2 position,
                               Vec2 size, std::string text, float fontSize, Vec4 colour,
                               engine::HorizontalAlignment align) {
    GameObject* widget = Widget(std::move(name), parent, anchor, position, size);
    return AddLabel(widget, std::move(text), fontSize, colour, align);
}

// Returns the shade, the outermost object, so hiding it hides the whole panel. Content to be laid
// out relative to the panel itself belongs under the child "body", because the shade fills the
// parent.
GameObject* UiBuilder::Panel(std::string name, GameObject* parent, Vec2 size,
                             std::string_view title) {
    // The shade behind the panel takes every pointer, so nothing under an open panel is
    // pressed by mistake.
    GameObject* shade = Fill(std::move(name), parent);
    AddImage(shade, look::kShade);
    GameObject* body = Widget("body", shade, Vec2{0.5f}, Vec2{0.0f}, size);
    AddImage(body, look::kPanel)->cornerRadius = look::kPanelCorner;
    // Anchor and pivot are both top centre, so the strip hangs down from the body's upper edge
    // over its full width.
    GameObject* band =
        Widget("band", body, Vec2{0.5f, 0.0f}, Vec2{0.0f}, Vec2{size.x, 6.0f}, Vec2{0.5f, 0.0f});
    engine::Image* bandImage = AddImage(band, look::kAccent);
    // The strip is 6 units high, far less than the 20-unit corner radius, so it takes the panel's
    // radius together with parentCorners.
    bandImage->cornerRadius = look::kPanelCorner;
    bandImage->parentCorners = true;
    // Text offers no pivot, so it is changed afterwards through the label's object. With the pivot
    // at the top, the 56-unit title spans 24 to 80 below the panel's edge; centred, it would span
    // -4 to 52 and stick out above it.
    Text("title", body, Vec2{0.5f, 0.0f}, Vec2{0.0f, 24.0f}, Vec2{size.x - 40.0f, 56.0f},
         std::string(title), look::kTitle, look::kText)
        ->gameObject()
        .GetComponent<engine::RectTransform>()
        ->pivot = Vec2{0.5f, 0.0f};
    return shade;
}

GameObject* UiBuilder::Button(std::string name, GameObject* parent, Vec2 anchor, Vec2 position,
                              Vec2 size, std::string caption, GameObject* target,
                              std::string_view handler, Vec4 colour) {
    GameObject* button = Widget(std::move(name), parent, anchor, position, size);
    engine::Image* face = AddImage(button, colour);
    face->cornerRadius = look::kButtonCorner;
    // The hit area follows the rounded face, so a press in the cut-off corner misses the button.
    face->hitShape = engine::HitShape::Rounded;
    button->AddComponent<engine::Button>()->onClick.Add(target, std::string(handler));
    // An empty caption creates no child at all, which leaves the face free for an icon. Otherwise
    // the height picks the type size: 70 units or more gives 26, while a 64-unit button gets 20.
    if (!caption.empty()) {
        GameObject* text = Fill("caption", button);
        AddLabel(text, std::move(caption), size.y >= 70.0f ? look::kBody : look::kSmall);
    }
    return button;
}

engine::Image* UiBuilder::IconImage(std::string name, GameObject* parent, Vec2 anchor,
                                    Vec2 position, float size, engine::Icon icon, Vec4 colour) {
    engine::Image* image =
        AddImage(Widget(std::move(name), parent, anchor, position, Vec2{size}), colour, icon);
    // An icon laid over a button must not take the press meant for the button.
    image->raycastTarget = false;
    return image;
}

// Returns the fill's image, not the track's, since the fill is the part that shows the value.
// Neither takes the pointer, so a bar never blocks what lies under it.
engine::Image* UiBuilder::Bar(std::string name, std::string fillName, GameObject* parent,
                              Vec2 anchor, Vec2 position, Vec2 size, Vec4 fillColour) {
    GameObject* track = Widget(std::move(name), parent, anchor, position, size);
    AddImage(track, Vec4{0.0f, 0.0f, 0.0f, 0.6f})->raycastTarget = false;
    GameObject* fill = Fill(std::move(fillName), track);
    engine::Image* image = AddImage(fill, fillColour);
    image->fillMethod = engine::FillMethod::Horizontal;
    image->raycastTarget = false;
    return image;
}

// The Slider component sits on the area, and the fill and knob give up the pointer so that they do
// not take it from the area. No starting value is chosen here; the caller sets one on the returned
// slider.
engine::Slider* UiBuilder::Slider(std::string name, GameObject* parent, Vec2 anchor, Vec2 position,
                                  Vec2 size, float minimum, float maximum, GameObject* target,
                                  std::string_view handler) {
    GameObject* area = Widget(std::move(name), parent, anchor, position, size);
    AddImage(area, Vec4{0.0f, 0.0f, 0.0f, 0.6f});
    GameObject* fill = Fill("fill", area);
    AddImage(fill, look::kAccent)->raycastTarget = false;
    // The handle has no height of its own; the knob inside it gives the visible size, 16 units
    // taller than the slider, so a 24-unit slider gets a 40-unit knob.
    GameObject* handle = Widget("handle", area, Vec2{0.0f, 0.5f}, Vec2{0.0f}, Vec2{28.0f, 0.0f});
    GameObject* knob = Widget("knob", handle, Vec2{0.5f}, Vec2{0.0f}, Vec2{28.0f, size.y + 16.0f});
    AddImage(knob, look::kText)->raycastTarget = false;
    auto* slider = area->AddComponent<engine::Slider>();
    slider->fillRect = fill->GetComponent<engine::RectTransform>();
    slider->handleRect = handle->GetComponent<engine::RectTransform>();
    // The range is set before the handler is added, so nothing SetRange does can reach the handler
    // during building.
    slider->SetRange(minimum, maximum);
    slider->onValueChanged.Add(target, std::string(handler));
    return slider;
}

}  // namespace scenes
