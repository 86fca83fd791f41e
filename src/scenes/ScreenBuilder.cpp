/*
 * Turns the widget specs of a screen file into engine objects, in two stages. Build walks the spec
 * tree: each widget is created, entered under its name, dressed with its graphics, caption and
 * behaviour, and then given its children. Handlers are only noted down as bindings on the way,
 * since the objects they call may not exist yet; Bind connects them once the scene can supply its
 * targets. Problems gather in the BuiltScreen through both stages, so lookups by name belong
 * between Build and Bind if their failures are to be logged.
 */
#include "scenes/ScreenBuilder.h"

#include <algorithm>

#include "data/ScreenPalette.h"
#include "platform/engine/World.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/animation/AnimatorController.h"
#include "platform/engine/ui/Ui.h"
#include "platform/touch/TouchPad.h"
#include "platform/touch/VirtualButton.h"
#include "platform/touch/VirtualStick.h"
#include "scenes/UiBuilder.h"

namespace scenes {

namespace {

using data::WidgetKind;
using data::WidgetSpec;
using engine::GameObject;
using engine::Vec2;
using engine::Vec4;

// Font sizes for texts whose file gives none: the title of a panel, then the two that CaptionSize
// chooses between.
constexpr float kTitleSize = 40.0f;
constexpr float kBodySize = 26.0f;
constexpr float kSmallSize = 20.0f;
constexpr float kShadowDrop = 6.0f;
constexpr Vec4 kTextShadow{0.0f, 0.0f, 0.0f, 0.85f};
// How a held touch button darkens when its file names no pressed colour: as a menu button does.
constexpr Vec4 kPressedTint{0.78f, 0.78f, 0.78f, 1.0f};

using look::kButtonCorner;
using look::kPanelCorner;
constexpr float kKnobCorner = 8.0f;

// How round a widget's corners are: what its file says, else what its kind is in the menus'
// style. Bars and sliders are pills; a round widget is a disc already.
float CornerOf(const WidgetSpec& spec) {
    // Round wins over a corner given in the file, because the disc icon already makes the shape.
    if (spec.round) return 0.0f;
    // A negative corner means that the file gave none; an explicit 0 is kept and makes the widget
    // square.
    if (spec.corner >= 0.0f) return spec.corner;
    switch (spec.kind) {
        case WidgetKind::Button:
        case WidgetKind::TouchButton:
            return kButtonCorner;
        case WidgetKind::Panel:
            return kPanelCorner;
        case WidgetKind::Bar:
        case WidgetKind::Slider:
            // Half the shorter side turns the ends into semicircles: a bar of 200 by 20 gets a
            // corner of 10.
            return std::min(spec.size.x, spec.size.y) * 0.5f;
        case WidgetKind::Image:
            return spec.raised ? kButtonCorner : 0.0f;
        default:
            return 0.0f;
    }
}

// With parentCorners the rounding is that of the parent's rect and not the graphic's own. A strip
// 6 high can then follow the large corners of the face it lies on, which its own height would not
// allow.
void Round(engine::Graphic* graphic, float corner, unsigned corners, bool parentCorners = false) {
    graphic->cornerRadius = corner;
    graphic->roundedCorners = corners;
    graphic->parentCorners = parentCorners;
}

engine::Icon Disc(const WidgetSpec& spec) {
    return spec.round ? engine::Icon::Disc : engine::Icon::None;
}

// An unknown name gives opaque white and is not reported as a problem.
Vec4 Palette(std::string_view name) {
    const data::PaletteEntry* e = data::FindPaletteEntry(name);
    return e != nullptr ? e->colour : Vec4{1.0f};
}

// A cross on a raised round danger disc in the body's corner, lit in the accent while held:
// the close button every panel shares with the mission's round controls.
WidgetSpec CloseButton(const WidgetSpec& panel) {
    WidgetSpec cross;
    cross.name = "cross";
    // The place is what Bind puts into its messages, so the suffix tells a fault in the cross from
    // one in the panel itself.
    cross.place = panel.place + ".close";
    cross.kind = WidgetKind::Button;
    cross.anchor = Vec2{1.0f, 0.0f};
    cross.pivot = Vec2{1.0f, 0.0f};
    cross.position = Vec2{-14.0f, 14.0f};
    cross.size = Vec2{60.0f};
    cross.round = true;
    cross.raised = true;
    cross.colour = Palette("danger");
    // Dress goes by this flag and not by the value: without it the cross would get the palette's
    // ordinary button colour. The flag for the pressed colour works the same way.
    cross.hasColour = true;
    cross.icon = engine::Icon::Close;
    cross.iconSize = 34.0f;
    cross.iconColour = Palette("text");
    cross.pressedColour = Palette("accent");
    cross.hasPressedColour = true;
    cross.onClick = {panel.close};
    return cross;
}

// The child fills its parent; callers that need another rect change it afterwards.
GameObject* Child(engine::World& world, GameObject* parent, std::string name) {
    GameObject* child = world.CreateObject(std::move(name), &parent->transform());
    child->AddComponent<engine::RectTransform>()->Stretch();
    return child;
}

engine::Image* AddImage(GameObject* object, Vec4 colour, bool raycast,
                        engine::Icon icon = engine::Icon::None) {
    auto* image = object->AddComponent<engine::Image>();
    image->color = colour;
    image->icon = icon;
    image->raycastTarget = raycast;
    return image;
}

// The radius of the rounded face of the widget a widget lies in (its own graphic, or the face
// over its shadow when raised), 0 when it has none.
float ParentCorner(const GameObject& widget) {
    const engine::Transform* parent = widget.transform().parent();
    if (parent == nullptr) return 0.0f;
    // A plain widget carries its image itself. A raised one, and the body of a panel, has it on
    // the child that Dress names "face", so that name must stay the same in both places.
    if (const auto* own = parent->gameObject().GetComponent<engine::Image>();
        own != nullptr && own->cornerRadius > 0.0f)
        return own->cornerRadius;
    const engine::Transform* face = parent->Find("face");
    const auto* image =
        face != nullptr ? face->gameObject().GetComponent<engine::Image>() : nullptr;
    return image != nullptr ? image->cornerRadius : 0.0f;
}

// The face a widget is pressed on: a round one is its disc and a rounded one its rounded rect,
// and each takes a finger only there.
engine::Image* AddFace(GameObject* object, Vec4 colour, bool raycast, const WidgetSpec& spec) {
    engine::Image* face = AddImage(object, colour, raycast, Disc(spec));
    if (spec.round) face->hitShape = engine::HitShape::Round;
    if (spec.parentCorners) {
        // The rect it is cut to is its parent's, and so is the shape a finger finds.
        Round(face, spec.corner >= 0.0f ? spec.corner : ParentCorner(*object), spec.corners, true);
    } else if (const float corner = CornerOf(spec); corner > 0.0f) {
        // The hit shape has to follow the drawn shape, or a finger on a cut-off corner would still
        // press the widget. A corner of 0 leaves the default hit shape in place.
        Round(face, corner, spec.corners);
        face->hitShape = engine::HitShape::Rounded;
    }
    face->outline = spec.outline;
    return face;
}

// One component that knows the handler is enough; the name is looked up on the object as a whole,
// not on a particular component.
bool HasHandler(const GameObject& target, std::string_view handler) {
    for (const auto& c : target.components())
        if (c->HasHandler(handler)) return true;
    return false;
}

float CaptionSize(const WidgetSpec& spec) {
    if (spec.fontSize > 0.0f) return spec.fontSize;
    if (spec.kind == WidgetKind::Label) return kBodySize;
    // Buttons and badges choose by height: one 80 high gets 26, one 60 high gets 20.
    return spec.size.y >= 70.0f ? kBodySize : kSmallSize;
}

}  // namespace

// A missing name is recorded here but not logged; the next Bind logs it and returns false. The
// caller gets nullptr and must be ready for it.
GameObject* BuiltScreen::Object(std::string_view name) {
    auto it = objects.find(std::string(name));
    if (it != objects.end()) return it->second;
    problems.push_back(file + ": the scene needs a widget named '" + std::string(name) +
                       "', which the file does not have");
    return nullptr;
}

// Both ends are included: prefix "slot" from 1 to 3 gives slot1, slot2 and slot3. A missing widget
// leaves a nullptr in its place, so the entry for n stays at index n - first.
std::vector<GameObject*> BuiltScreen::Series(std::string_view prefix, int first, int last,
                                             std::string_view suffix) {
    std::vector<GameObject*> out;
    for (int n = first; n <= last; ++n)
        out.push_back(Object(std::string(prefix) + std::to_string(n) + std::string(suffix)));
    return out;
}

BuiltScreen ScreenBuilder::Build(const data::ScreenLayout& layout, GameObject* parent) {
    BuiltScreen out;
    out.file = layout.file();
    // The problems found while reading the file come first, so a faulty file still builds whatever
    // widgets it yielded and makes a later Bind return false.
    out.problems = layout.problems();
    for (const WidgetSpec& spec : layout.widgets())
        out.roots.push_back(BuildWidget(spec, parent, out));
    for (const std::string& problem : out.problems)
        world_.log().Error(problem);
    // Marks how much of the list has been logged. With two problems from the file this is 2, and a
    // third added by Object is the only one that Bind then writes out.
    out.logged = out.problems.size();
    return out;
}

// Works through the whole list even after a failure, so one run reports every bad binding. The
// result covers all problems of the screen, including those already logged by Build.
bool ScreenBuilder::Bind(BuiltScreen& screen, const ScreenTargets& targets) {
    for (BuiltScreen::Binding& b : screen.bindings) {
        GameObject* target = targets.fallback;
        if (!b.target.empty()) {
            // A named target that is not found must not slip back to the fallback, where a handler
            // of the same name might be called by mistake. If a name is listed twice, the later
            // entry is used.
            target = nullptr;
            for (const auto& [name, object] : targets.named)
                if (name == b.target) target = object;
        }
        const std::string where = screen.file + ": " + b.place + " ('" + b.widget + "')";
        if (target == nullptr) {
            screen.problems.push_back(
                where + ": " +
                (b.target.empty() ? std::string("the screen has no object to call its handlers on")
                                  : "no target '" + b.target + "' on this screen"));
            continue;
        }
        // Handlers are checked one by one, so a misspelt one does not keep the others of the same
        // widget from being connected.
        for (const std::string& handler : b.handlers) {
            if (!HasHandler(*target, handler)) {
                screen.problems.push_back(where + ": no handler '" + handler + "' on '" +
                                          target->name() + "'");
                continue;
            }
            b.add(target, handler);
        }
    }
    // Emptied so that a further Bind, after more widgets have come in through Add, does not
    // connect the same handlers twice. Bindings that failed go too and are not tried again.
    screen.bindings.clear();
    // Widgets the scene asked for and did not find are reported here too.
    for (std::size_t i = screen.logged; i < screen.problems.size(); ++i)
        world_.log().Error(screen.problems[i]);
    screen.logged = screen.problems.size();
    return screen.problems.empty();
}

// The widget's name and handlers join those of the screen, so its handlers stay unconnected until
// Bind is called after this. It is not entered among the roots.
GameObject* ScreenBuilder::Add(const WidgetSpec& spec, GameObject* parent, BuiltScreen& screen) {
    return BuildWidget(spec, parent, screen);
}

GameObject* ScreenBuilder::Place(const WidgetSpec& spec, GameObject* parent) {
    GameObject* widget = world_.CreateObject(spec.name, &parent->transform());
    auto* rect = widget->AddComponent<engine::RectTransform>();
    // A filling widget follows its parent's size, so its anchor, position, size and pivot are not
    // used.
    if (spec.fill)
        rect->Stretch(spec.insetMin, spec.insetMax);
    else
        rect->Place(spec.anchor, spec.position, spec.size, spec.pivot);
    return widget;
}

GameObject* ScreenBuilder::BuildWidget(const WidgetSpec& spec, GameObject* parent,
                                       BuiltScreen& out) {
    GameObject* widget = nullptr;
    if (spec.kind == WidgetKind::Panel) {
        // The shade over the whole screen takes every pointer, so nothing under an open panel
        // is pressed by mistake; the panel's own rect is its body.
        widget = world_.CreateObject(spec.name, &parent->transform());
        // The shade ignores the position and size in the spec; Dress gives those to the body.
        widget->AddComponent<engine::RectTransform>()->Stretch();
        AddImage(widget, Palette("shade"), true);
    } else {
        widget = Place(spec, parent);
    }
    // A widget that bears just the name of its kind counts as unnamed and cannot be looked up. Of
    // two widgets with the same name the first keeps the entry. For a panel the entry is the
    // shade, so switching it on or off takes the body along.
    if (spec.name != data::WidgetKindName(spec.kind)) out.objects.emplace(spec.name, widget);
    GameObject* inner = Dress(spec, widget, out);
    for (const WidgetSpec& child : spec.children)
        BuildWidget(child, inner, out);
    // Inactive last, so that the widget's components are all in place when it is first shown.
    if (!spec.active) widget->SetActive(false);
    return widget;
}

// Adds everything that makes a bare rect into its kind of widget, and returns the object its
// children belong under. The order of the steps is the drawing order: shadow, face, bevel, icon,
// caption, then the parts of the kind itself, each created later and so lying over the ones
// before.
GameObject* ScreenBuilder::Dress(const WidgetSpec& spec, GameObject* widget, BuiltScreen& out) {
    GameObject* inner = widget;
    engine::Image* face = nullptr;
    GameObject* faceObject = widget;

    if (spec.kind == WidgetKind::Panel) {
        GameObject* body = world_.CreateObject("body", &widget->transform());
        body->AddComponent<engine::RectTransform>()->Place(spec.anchor, spec.position, spec.size,
                                                           spec.pivot);
        inner = body;
        // From here on "widget" is the body and no longer the shade, so all that follows lands
        // inside the panel.
        widget = body;
    }

    // A label's colour is its text's; an icon-only image's is the icon's.
    const bool drawsRect = (spec.hasColour && spec.kind != WidgetKind::Label &&
                            !(spec.kind == WidgetKind::Image && spec.icon != engine::Icon::None)) ||
                           spec.kind == WidgetKind::Panel || spec.kind == WidgetKind::Button;
    // A bar, slider, stick or touch button without a colour of its own has no rect at this point.
    // Its case in the switch below adds a plain face instead, and so "raised" has no effect on it.
    const bool raised = drawsRect && (spec.raised || spec.kind == WidgetKind::Panel);
    if (raised) {
        GameObject* shadow = Child(world_, widget, "shadow");
        shadow->GetComponent<engine::RectTransform>()->Stretch(Vec2{0.0f, kShadowDrop},
                                                               Vec2{0.0f, -kShadowDrop});
        Round(AddImage(shadow, Vec4{0.0f, 0.0f, 0.0f, 0.45f}, false, Disc(spec)), CornerOf(spec),
              spec.corners);
        // A widget's own image lies under its children, so a face kept on the widget would be
        // covered by the shadow. As a second child it lies over it.
        faceObject = Child(world_, widget, "face");
    }
    if (drawsRect) {
        // Only a panel or a button can come here without a colour; the other kinds draw a rect
        // just because they have one.
        Vec4 colour = spec.hasColour                   ? spec.colour
                      : spec.kind == WidgetKind::Panel ? Palette("panel")
                                                       : Palette("button");
        face = AddFace(faceObject, colour, spec.raycastTarget, spec);
        if (spec.round &&
            (spec.kind == WidgetKind::Button || spec.kind == WidgetKind::TouchButton)) {
            // A round button's light rim is its bevel, as the top band is a rect's.
            AddImage(Child(world_, widget, "rim"), Vec4{1.0f, 1.0f, 1.0f, 0.3f}, false,
                     engine::Icon::Ring);
        } else if (raised && spec.kind != WidgetKind::Panel) {
            // A lighter band along the top edge reads as a bevel at every size.
            GameObject* shine = Child(world_, widget, "shine");
            // The band is 12 percent of the height but no more than 8: a button 50 high gets 6,
            // one 100 high gets 8 and not 12.
            shine->GetComponent<engine::RectTransform>()->Place(
                Vec2{0.5f, 0.0f}, Vec2{0.0f}, Vec2{0.0f, std::min(8.0f, spec.size.y * 0.12f)},
                Vec2{0.5f, 0.0f});
            // Pulling the anchors apart after Place ties the band to both sides, and its width of
            // 0 then means exactly as wide as the widget. Place sets a single anchor point, so it
            // has to come first.
            shine->GetComponent<engine::RectTransform>()->anchorMin = Vec2{0.0f, 0.0f};
            shine->GetComponent<engine::RectTransform>()->anchorMax = Vec2{1.0f, 0.0f};
            Round(AddImage(shine, Vec4{1.0f, 1.0f, 1.0f, 0.16f}, false), CornerOf(spec),
                  spec.corners, true);
        }
    }

    if (spec.kind == WidgetKind::Panel) {
        GameObject* band = world_.CreateObject("band", &widget->transform());
        auto* bandRect = band->AddComponent<engine::RectTransform>();
        bandRect->anchorMin = Vec2{0.0f, 0.0f};
        bandRect->anchorMax = Vec2{1.0f, 0.0f};
        bandRect->pivot = Vec2{0.5f, 0.0f};
        bandRect->sizeDelta = Vec2{0.0f, 6.0f};
        // Six high, the band is cut by the panel's corners and not its own, so it does not stick
        // out past the curve of the face.
        Round(AddImage(band, Palette("accent"), false), CornerOf(spec), spec.corners, true);
        if (!spec.text.empty()) {
            GameObject* title = world_.CreateObject("title", &widget->transform());
            // Leaves 70 free on either side of the title: a panel 800 wide has 660 for it.
            title->AddComponent<engine::RectTransform>()->Place(Vec2{0.5f, 0.0f}, Vec2{0.0f, 22.0f},
                                                                Vec2{spec.size.x - 140.0f, 56.0f},
                                                                Vec2{0.5f, 0.0f});
            auto* label = title->AddComponent<engine::Label>();
            label->text = spec.text;
            label->fontSize = spec.fontSize > 0.0f ? spec.fontSize : kTitleSize;
            label->color = Palette("text");
        }
        if (!spec.close.empty()) {
            const WidgetSpec cross = CloseButton(spec);
            // Placed and dressed directly and not through BuildWidget, so "cross" is not entered
            // among the named objects, where the crosses of several panels would compete for one
            // name. Its click still goes into the bindings.
            Dress(cross, Place(cross, widget), out);
        }
        if (spec.animated) {
            // The parent of the body is the shade, the object that is switched on and off to show
            // the panel. Unscaled time lets the panel move even while the game's time stands
            // still.
            auto* animator =
                widget->transform().parent()->gameObject().AddComponent<engine::Animator>();
            animator->SetController(engine::AnimatorController::Panel());
            animator->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
        }
    }

    if (spec.icon != engine::Icon::None) {
        if (!drawsRect && spec.kind == WidgetKind::Image) {
            // A bare icon is the widget itself, so showing or hiding it is one object.
            AddImage(widget, spec.hasColour ? spec.colour : spec.iconColour, spec.raycastTarget,
                     spec.icon);
        } else {
            // Without a size in the file the icon takes 0.7 of the shorter side: 42 on a button of
            // 200 by 60.
            const float side =
                spec.iconSize > 0.0f ? spec.iconSize : std::min(spec.size.x, spec.size.y) * 0.7f;
            GameObject* icon = world_.CreateObject("icon", &widget->transform());
            const bool withCaption = !spec.text.empty() && spec.kind == WidgetKind::Button;
            const Vec2 anchor = withCaption ? Vec2{0.0f, 0.5f} : Vec2{0.5f};
            // Next to a caption the icon moves to the left edge with a margin of 14. A side of 42
            // puts its centre at 35, so it covers 14 to 56.
            const Vec2 at =
                withCaption ? Vec2{side * 0.5f + 14.0f, 0.0f} + spec.iconOffset : spec.iconOffset;
            icon->AddComponent<engine::RectTransform>()->Place(anchor, at, Vec2{side});
            AddImage(icon, spec.iconColour, false, spec.icon);
        }
    }

    // An image with a text is a badge: the text sits on the image's own object, so a count and
    // its backing show and hide as one; over a raised image's face it needs a child of its own.
    const bool hasCaption = spec.kind == WidgetKind::Label || spec.kind == WidgetKind::Button ||
                            spec.kind == WidgetKind::TouchButton ||
                            (spec.kind == WidgetKind::Image && !spec.text.empty());
    // A label gets its component even with an empty text, so that the scene can fill it in later.
    if (hasCaption && (!spec.text.empty() || spec.kind == WidgetKind::Label)) {
        GameObject* textObject = widget;
        if (spec.kind != WidgetKind::Label && (spec.kind != WidgetKind::Image || raised)) {
            // For buttons the text is therefore on a child named "caption", and code that changes
            // it has to look there and not on the button itself.
            textObject = Child(world_, widget, "caption");
            if (spec.icon != engine::Icon::None && spec.kind == WidgetKind::Button) {
                const float side = spec.iconSize > 0.0f ? spec.iconSize
                                                        : std::min(spec.size.x, spec.size.y) * 0.7f;
                // Starts the text clear of the icon: with a side of 42 it begins at 62, 6 past the
                // icon's end. The side is worked out by the same rule as above, and the two have
                // to change together.
                textObject->GetComponent<engine::RectTransform>()->Stretch(Vec2{side + 20.0f, 0.0f},
                                                                           Vec2{-8.0f, 0.0f});
            }
        }
        auto* label = textObject->AddComponent<engine::Label>();
        label->text = spec.text;
        label->fontSize = CaptionSize(spec);
        label->color = spec.textColour;
        label->horizontal = spec.align;
        label->vertical = spec.valign;
        label->wrap = spec.wrap;
        // A raised label stands off what is behind it as a raised rect does, by a shadow: its
        // words' own, dense enough to hold light text over a sunlit wall.
        if (spec.kind == WidgetKind::Label && spec.raised) label->shadowColor = kTextShadow;
    }

    switch (spec.kind) {
        case WidgetKind::Button: {
            auto* button = widget->AddComponent<engine::Button>();
            // On a raised button the face is a child, so the button has to be told which graphic
            // to tint.
            if (face != nullptr) button->targetGraphic = face;
            if (spec.hasPressedColour) button->pressedColour = spec.pressedColour;
            // The lambda keeps a plain pointer to the button, so the widget must still exist when
            // Bind runs. The same holds for the other kinds below.
            Defer(
                spec, spec.onClick,
                [button](GameObject* t, const std::string& h) { button->onClick.Add(t, h); }, out);
            break;
        }
        case WidgetKind::Slider: {
            if (face == nullptr) AddFace(widget, Vec4{0.0f, 0.0f, 0.0f, 0.6f}, true, spec);
            GameObject* fill = Child(world_, widget, "fill");
            // Cut to the slider's own pill, so a short fill at a low value still follows the
            // rounded end.
            Round(AddImage(fill, Palette("accent"), false), CornerOf(spec), spec.corners, true);
            GameObject* handle = world_.CreateObject("handle", &widget->transform());
            handle->AddComponent<engine::RectTransform>()->Place(Vec2{0.0f, 0.5f}, Vec2{0.0f},
                                                                 Vec2{30.0f, 0.0f});
            // The knob hangs from the handle, which the slider moves, and keeps a height of its
            // own: 18 more than the slider, so 42 on one 24 high, standing out by 9 above and
            // below.
            GameObject* knob = world_.CreateObject("knob", &handle->transform());
            knob->AddComponent<engine::RectTransform>()->Place(Vec2{0.5f}, Vec2{0.0f},
                                                               Vec2{30.0f, spec.size.y + 18.0f});
            Round(AddImage(knob, Palette("text"), false), kKnobCorner,
                  engine::Graphic::kAllCorners);
            auto* slider = widget->AddComponent<engine::Slider>();
            slider->fillRect = fill->GetComponent<engine::RectTransform>();
            slider->handleRect = handle->GetComponent<engine::RectTransform>();
            slider->SetRange(spec.minimum, spec.maximum);
            // A slider has no click; the handlers its file lists under onClick are called when the
            // value changes.
            Defer(
                spec, spec.onClick,
                [slider](GameObject* t, const std::string& h) { slider->onValueChanged.Add(t, h); },
                out);
            break;
        }
        case WidgetKind::Bar: {
            if (face == nullptr) AddFace(widget, Vec4{0.0f, 0.0f, 0.0f, 0.6f}, false, spec);
            GameObject* fill =
                Child(world_, widget, spec.fillName.empty() ? "fill" : spec.fillName);
            // The colour of a bar in the file is meant for the fill and not for the track behind
            // it.
            engine::Image* bar =
                AddImage(fill, spec.hasColour ? spec.colour : Palette("accent"), false);
            Round(bar, CornerOf(spec), spec.corners);
            if (face != nullptr) {
                // A bar with a colour already had its face drawn in that colour further up. It is
                // darkened here to be the track, or the fill would not stand out from it, and it
                // stops taking pointers.
                face->color = Vec4{0.0f, 0.0f, 0.0f, 0.6f};
                face->raycastTarget = false;
            }
            // The fill keeps its full rect and shows only a share of it from one side, so a change
            // of value needs no new layout.
            bar->fillMethod = engine::FillMethod::Horizontal;
            bar->SetFillAmount(spec.fillAmount);
            // A named fill can be looked up like a widget, which lets the scene drive the amount
            // directly.
            if (!spec.fillName.empty()) out.objects.emplace(spec.fillName, fill);
            break;
        }
        case WidgetKind::TouchButton: {
            // Unlike the slider and the bar, the result is kept, because the button recolours this
            // face when it is held.
            if (face == nullptr) face = AddFace(widget, Palette("control"), true, spec);
            auto* button = widget->AddComponent<touch::VirtualButton>();
            button->control = spec.control;
            button->face = face;
            button->normalColour = face->color;
            // The tint multiplies each channel: 0.5 becomes 0.39, and the alpha stays as it was
            // because the tint's is 1.
            button->pressedColour =
                spec.hasPressedColour ? spec.pressedColour : face->color * kPressedTint;
            // A touch button answers to the press and the release separately, and its onClick list
            // is not read here.
            Defer(
                spec, spec.onDown,
                [button](GameObject* t, const std::string& h) { button->onPointerDown.Add(t, h); },
                out);
            Defer(
                spec, spec.onUp,
                [button](GameObject* t, const std::string& h) { button->onPointerUp.Add(t, h); },
                out);
            break;
        }
        case WidgetKind::Stick: {
            if (face == nullptr) AddFace(widget, Palette("control"), true, spec);
            GameObject* knob = world_.CreateObject("knob", &widget->transform());
            // A stick 200 across gets a knob of 74 when its file gives no size.
            const float side =
                spec.knobSize > 0.0f ? spec.knobSize : std::min(spec.size.x, spec.size.y) * 0.37f;
            knob->AddComponent<engine::RectTransform>()->Place(Vec2{0.5f}, Vec2{0.0f}, Vec2{side});
            engine::Image* knobImage =
                spec.round ? AddImage(knob, Vec4{1.0f}, false, engine::Icon::StickKnob)
                           : AddImage(knob, Vec4{0.9f, 0.9f, 0.9f, 0.55f}, false);
            auto* stick = widget->AddComponent<touch::VirtualStick>();
            stick->control = spec.control;
            stick->knobFace = knobImage;
            stick->knobColour = knobImage->color;
            // Without a pressed colour the held knob looks the same as the resting one.
            stick->knobHeldColour = spec.hasPressedColour ? spec.pressedColour : knobImage->color;
            // A radius of 0 means none was given and leaves the stick its own default.
            if (spec.radius > 0.0f) stick->radius = spec.radius;
            stick->knob = knob->GetComponent<engine::RectTransform>();
            break;
        }
        case WidgetKind::TouchPad: {
            // Fully transparent, but there must be a graphic for fingers to land on.
            if (face == nullptr) AddImage(widget, Vec4{0.0f}, true);
            widget->AddComponent<touch::TouchPad>()->control = spec.control;
            break;
        }
        // Panels, labels and images are complete by now and have no behaviour to add.
        default:
            break;
    }
    // The body for a panel, the widget itself for the rest. Children of a raised widget thus
    // become later siblings of its face and lie over it.
    return inner;
}

void ScreenBuilder::Defer(const WidgetSpec& spec, const std::vector<std::string>& handlers,
                          std::function<void(GameObject*, const std::string&)> add,
                          BuiltScreen& out) {
    // Without handlers there is nothing to connect, and a binding would make Bind report a missing
    // target for a widget that needs none.
    if (handlers.empty()) return;
    out.bindings.push_back({spec.place, spec.name, spec.target, handlers, std::move(add)});
}

}  // namespace scenes
