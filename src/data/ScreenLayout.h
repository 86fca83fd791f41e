#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/ui/Icon.h"
#include "platform/engine/ui/Label.h"

namespace data {

class DataNode;

// What a widget of a screen file is. Groups only place their children; panels are a shade
// over the whole screen with a titled body on it (their children go into the body); buttons
// are a coloured rect with an optional icon and caption, bound to handlers by name; touch
// buttons, sticks and look pads feed the touch controls of the mission screen.
enum class WidgetKind {
    Group,
    Image,
    Label,
    Button,
    Panel,
    Slider,
    Bar,
    TouchButton,
    Stick,
    TouchPad
};

std::string_view WidgetKindName(WidgetKind kind);

// One widget of a screen, as read from its file: where it sits on the 1280x720 reference
// canvas, how it looks and which handlers it calls. `place` is the widget's JSON path in its
// file, for messages (widgets[2].children[0]).
struct WidgetSpec {
    std::string name;
    std::string place;
    WidgetKind kind = WidgetKind::Group;

    // Placement: a fixed-size rect at an anchor of the parent, or the parent's whole rect
    // (inset) when `fill` is set.
    engine::Vec2 anchor{0.5f};
    engine::Vec2 pivot{0.5f};
    engine::Vec2 position{0.0f};
    engine::Vec2 size{100.0f};
    bool fill = false;
    engine::Vec2 insetMin{0.0f};
    engine::Vec2 insetMax{0.0f};
    bool active = true;

    // Look. `colour` is the rect (or, for a label, the text); an icon is drawn over the rect
    // at iconSize (0: the widget's smaller side) in iconColour.
    engine::Vec4 colour{1.0f};
    bool hasColour = false;
    engine::Icon icon = engine::Icon::None;
    engine::Vec4 iconColour{1.0f};
    float iconSize = 0.0f;
    engine::Vec2 iconOffset{0.0f};
    // A shadow under the rect and a light band on its top, the way the menu's buttons and
    // panels stand off the background; a raised label's words cast a shadow of their own.
    bool raised = false;
    // A round widget is the disc in its rect, with a light rim (and a round shadow when
    // raised): the mission's touch controls and stick.
    bool round = false;
    // The rounded corners' radius in canvas units (below 0: the kind's own, as the builder
    // rounds buttons, panels, cards and bars), and which corners it rounds (the Graphic's
    // corner bits): a card's head rounds only its top ones.
    float corner = -1.0f;
    unsigned corners = 15;
    // Rounded by the corners of the rect it lies in (a ribbon along a card's top edge), with
    // that rect's radius unless `corner` gives one.
    bool parentCorners = false;
    float outline = 0.0f;  // above 0: only a frame this wide along the rounded outline
    // Touch buttons: the face's colour while held (else the face darkens the way a menu
    // button does); sticks: the knob's.
    engine::Vec4 pressedColour{1.0f};
    bool hasPressedColour = false;
    bool raycastTarget = true;

    // Text of labels, captions of buttons, titles of panels.
    std::string text;
    float fontSize = 0.0f;  // 0: the kind's own size
    engine::Vec4 textColour{0.95f, 0.95f, 0.92f, 1.0f};
    engine::HorizontalAlignment align = engine::HorizontalAlignment::Center;
    // Where the lines sit in the rect: a list whose entries wrap to different line counts
    // starts each at its top, so their first lines line up with what stands beside them.
    engine::VerticalAlignment valign = engine::VerticalAlignment::Middle;
    bool wrap = true;

    // Handlers by name on the screen's targets: a button's presses, a slider's changes, a
    // touch button's finger down and up. `target` names one of the targets the scene offers
    // (empty: the screen's default target).
    std::vector<std::string> onClick;
    std::vector<std::string> onDown;
    std::vector<std::string> onUp;
    std::string target;

    // Panels: the body's size is `size`; `close` adds a cross in its corner calling that
    // handler; `animated` gives the panel the open/close animation driven by "panel".
    std::string close;
    bool animated = false;

    // Sliders: the range. Bars: the name of the filled child and its starting amount.
    float minimum = 0.0f;
    float maximum = 1.0f;
    std::string fillName;
    float fillAmount = 1.0f;

    // Touch widgets: the touch-controls name they feed (fire, zoom, move, look pad...).
    std::string control;
    float radius = 0.0f;    // sticks: how far the knob travels
    float knobSize = 0.0f;  // sticks: the knob's side (0: 37 % of the stick's)

    std::vector<WidgetSpec> children;
};

// A screen laid out in a data file (data/screens/*.json): a tree of widgets on the 1280x720
// reference canvas. A file that cannot be read gives an empty screen and the problem; a widget
// that is wrong is reported with the file and its place and read with safe defaults, so one
// typo never costs the whole screen. Names given in the file are unique in it: the scene
// finds its references by them.
//
//   {"widgets": [
//     {"kind": "button", "name": "PlayButton", "anchor": "bottom", "at": [0, -80],
//      "size": [320, 96], "style": "accent", "text": "PLAY", "onClick": "OnPlay"},
//     {"kind": "repeat", "count": 10, "first": 1, "step": [120, 0],
//      "item": {"kind": "button", "name": "Level{n}", "onClick": "OnLevel{n}", ...}}]}
//
// A "repeat" is not a widget: it stands for count copies of its item, the n-th moved by
// step (wrapping into rows after `columns`), with {n} in every text of the item replaced by
// first + the copy's index.
//
// "templates" beside "widgets" are widgets that are not built with the screen: the scene
// builds as many copies as its own data asks for (one banner a mission), numbered as a
// repeat numbers its copies.
class ScreenLayout {
public:
    static ScreenLayout Load(const std::string& filePath);
    static ScreenLayout Parse(std::string_view text, std::string fileName);

    const std::string& file() const { return file_; }
    const std::vector<WidgetSpec>& widgets() const { return widgets_; }
    // Every problem found, one message each, naming the file and the place.
    const std::vector<std::string>& problems() const { return problems_; }
    bool ok() const { return problems_.empty(); }

    // The widget of that name anywhere in the tree, or nullptr.
    const WidgetSpec* Find(std::string_view name) const;
    // The template of that name (as written, {n} and all), or nullptr.
    const WidgetSpec* Template(std::string_view name) const;
    // A copy of a widget for the number n: {n} in its texts, handlers and names, and in its
    // children's, replaced by n.
    static WidgetSpec Numbered(const WidgetSpec& item, int n);

private:
    std::string file_;
    std::vector<WidgetSpec> widgets_;
    std::vector<WidgetSpec> templates_;
    std::vector<std::string> problems_;

    friend class ScreenReader;
};

}  // namespace data
