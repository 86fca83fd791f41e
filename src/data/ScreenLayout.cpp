/*
 * Turns a screen's JSON into a tree of WidgetSpec values and gathers messages about what is wrong
 * with it. Load and Parse differ only in where the text comes from; both hand an empty layout to a
 * ScreenReader. There ReadList goes through a list of nodes, ReadWidget fills one spec and calls
 * ReadList again for its children, and ReadRepeat expands a repeat through Instance. Problems
 * raised on nodes collect in the DataFile and reach the layout at the end of Read, while name
 * clashes among repeated copies go to the layout at once.
 */
#include "data/ScreenLayout.h"

#include <array>
#include <cctype>
#include <functional>
#include <set>
#include <utility>

#include "data/DataFile.h"
#include "data/ScreenPalette.h"
#include "platform/touch/InputMap.h"

namespace data {

namespace {

using engine::Vec2;
using engine::Vec4;

// The order must match the word list in ReadKind, which uses the index of the chosen word here:
// "button" is choice 3 and kKinds[3] is Button.
constexpr std::array<std::pair<std::string_view, WidgetKind>, 10> kKinds{{
    {"group", WidgetKind::Group},
    {"image", WidgetKind::Image},
    {"label", WidgetKind::Label},
    {"button", WidgetKind::Button},
    {"panel", WidgetKind::Panel},
    {"slider", WidgetKind::Slider},
    {"bar", WidgetKind::Bar},
    {"touchButton", WidgetKind::TouchButton},
    {"stick", WidgetKind::Stick},
    {"touchPad", WidgetKind::TouchPad},
}};

// Fractions of a rect with y running downwards, in the same order as the names in ReadAnchor:
// "bottom-left" is choice 6 and gives (0, 1).
constexpr std::array<std::pair<std::string_view, Vec2>, 9> kAnchors{{
    {"top-left", {0.0f, 0.0f}},
    {"top", {0.5f, 0.0f}},
    {"top-right", {1.0f, 0.0f}},
    {"left", {0.0f, 0.5f}},
    {"center", {0.5f, 0.5f}},
    {"right", {1.0f, 0.5f}},
    {"bottom-left", {0.0f, 1.0f}},
    {"bottom", {0.5f, 1.0f}},
    {"bottom-right", {1.0f, 1.0f}},
}};

bool IsIdentifier(std::string_view s) {
    // The casts matter: the cctype functions are undefined for a negative char, which a byte of
    // UTF-8 text can be.
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s.front()))) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

// `from` must not be empty, or the search would match forever. Each search resumes after the
// inserted text, so `to` may itself contain `from`.
std::string Replace(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// A copy of a repeated item for one value of {n}.
WidgetSpec Instance(const WidgetSpec& item, const std::string& n, const std::string& place) {
    WidgetSpec copy = item;
    copy.place = place;
    const auto sub = [&](std::string& s) { s = Replace(std::move(s), "{n}", n); };
    sub(copy.name);
    sub(copy.text);
    sub(copy.close);
    sub(copy.fillName);
    sub(copy.control);
    sub(copy.target);
    for (auto* list : {&copy.onClick, &copy.onDown, &copy.onUp})
        for (std::string& h : *list)
            sub(h);
    // Each child is rebuilt under the copy's own place, so copy 3 of an item at P gives its first
    // child "P (n = 3).children[0]" and a message tells which copy it means.
    for (std::size_t i = 0; i < copy.children.size(); ++i)
        copy.children[i] =
            Instance(item.children[i], n, place + ".children[" + std::to_string(i) + "]");
    return copy;
}

}  // namespace

// The result doubles as the name of a widget that was given none, so ClaimTree compares against
// it.
std::string_view WidgetKindName(WidgetKind kind) {
    for (const auto& [name, k] : kKinds)
        if (k == kind) return name;
    return "widget";
}

// Reads one screen file into its layout, collecting every problem on the way.
class ScreenReader {
public:
    explicit ScreenReader(ScreenLayout& out) : out_(out) {}

    void Read(DataFile& file) {
        DataNode root = file.Root();
        // A file that failed to load, or whose root is not an object, skips the reading but still
        // passes its messages on below; the layout then stays without widgets.
        if (file.ok() && root.ExpectObject("a screen: an object with \"widgets\"")) {
            root.AllowOnly({"widgets", "templates", "about"});
            ReadList(root["widgets"], out_.widgets_);
            if (root.Has("templates")) {
                // Copies are numbered by the scene; their names are its to keep apart.
                claimNames_ = false;
                ReadList(root["templates"], out_.templates_);
                claimNames_ = true;
            }
        }
        // Copied last, because the reads above can raise further problems on the file.
        for (const std::string& m : file.problems().messages())
            out_.problems_.push_back(m);
    }

private:
    void ReadList(const DataNode& list, std::vector<WidgetSpec>& into) {
        std::vector<DataNode> items = list.Items();
        for (const DataNode& node : items) {
            if (!node.ExpectObject("a widget object")) continue;
            // Tested before ReadWidget, since "repeat" is not among the words ReadKind accepts. A
            // kind that is not text goes on to ReadWidget like any other widget.
            if (node.Has("kind") && node["kind"].IsText() && node["kind"].String("") == "repeat") {
                ReadRepeat(node, into);
                continue;
            }
            WidgetSpec spec;
            ReadWidget(node, spec);
            into.push_back(std::move(spec));
        }
    }

    void ReadRepeat(const DataNode& node, std::vector<WidgetSpec>& into) {
        node.AllowOnly({"kind", "count", "first", "columns", "step", "item"});
        // With the fallback of 0 the loop below makes no copies.
        const int count = node["count"].Int(0, 1, 100);
        const int first = node.Has("first") ? node["first"].Int(1) : 1;
        // Without "columns" every copy lands in one row. The value can be 0 only when count is 0
        // too, and then the loop that divides by it does not run.
        const int columns = node.Has("columns") ? node["columns"].Int(count, 1, 100) : count;
        const Vec2 step = node.Has("step") ? ReadVec2(node["step"], Vec2{0.0f}) : Vec2{0.0f};
        DataNode itemNode = node["item"];
        if (!itemNode.ExpectObject("the widget to repeat")) return;
        // The item is read once, without claiming its names, then copied.
        WidgetSpec item;
        // Saved rather than simply set back to true, because the flag is already false when the
        // repeat stands inside a template or another repeat's item.
        const bool claiming = claimNames_;
        claimNames_ = false;
        ReadWidget(itemNode, item);
        claimNames_ = claiming;
        for (int k = 0; k < count; ++k) {
            const std::string n = std::to_string(first + k);
            WidgetSpec copy = Instance(item, n, itemNode.path() + " (n = " + n + ")");
            // The offset is added to the item's own position, filling a row before starting the
            // next. With 3 columns and a step of (120, 90), k = 4 is column 1 of row 1 and moves
            // by (120, 90).
            copy.position += Vec2{step.x * static_cast<float>(k % columns),
                                  step.y * static_cast<float>(k / columns)};
            // Claimed before the push, which moves the copy's contents away.
            ClaimTree(copy);
            into.push_back(std::move(copy));
        }
    }

    void ReadWidget(const DataNode& node, WidgetSpec& spec) {
        // Anything but these is a typo worth a message.
        node.AllowOnly(
            {"kind",       "name",       "anchor",  "pivot",         "at",       "size",
             "fill",       "active",     "colour",  "style",         "icon",     "iconColour",
             "iconSize",   "iconAt",     "raised",  "raycast",       "text",     "fontSize",
             "textColour", "align",      "valign",  "wrap",          "onClick",  "onDown",
             "onUp",       "target",     "close",   "animated",      "min",      "max",
             "fillName",   "fillAmount", "control", "radius",        "knobSize", "shape",
             "pressed",    "corner",     "corners", "parentCorners", "outline",  "children"});
        spec.place = node.path();
        // The kind comes first: the default name, the raycast default, the label's colour and
        // CheckKindNeeds all depend on it.
        spec.kind = ReadKind(node["kind"]);
        spec.name =
            node.Has("name") ? node["name"].String("") : std::string(WidgetKindName(spec.kind));
        // Only a name written in the file is claimed, so any number of unnamed labels can share
        // the default "label".
        if (node.Has("name") && claimNames_) Claim(spec.name, node["name"]);

        if (node.Has("anchor")) spec.anchor = ReadAnchor(node["anchor"], spec.anchor);
        spec.pivot = node.Has("pivot") ? ReadAnchor(node["pivot"], spec.pivot) : Vec2{0.5f};
        if (node.Has("at")) spec.position = ReadVec2(node["at"], spec.position);
        if (node.Has("size")) spec.size = ReadSize(node["size"], spec.size);
        if (node.Has("fill")) ReadFill(node["fill"], spec);
        if (node.Has("active")) spec.active = node["active"].Bool(true);

        // The style is applied before the single look fields, so that those can override parts of
        // it: "style": "accent" with "raised": false keeps the accent colours but lies flat.
        if (node.Has("style")) {
            const PaletteEntry* style = FindStyle(node["style"]);
            if (style != nullptr) {
                spec.colour = style->colour;
                spec.hasColour = true;
                spec.raised = style->raised;
                spec.textColour = style->text;
            }
        }
        if (node.Has("colour")) {
            spec.colour = ReadColour(node["colour"], spec.colour);
            spec.hasColour = true;
        }
        if (node.Has("icon")) spec.icon = ReadIcon(node["icon"]);
        spec.iconColour =
            node.Has("iconColour") ? ReadColour(node["iconColour"], Vec4{1.0f}) : Vec4{1.0f};
        if (node.Has("iconSize")) spec.iconSize = node["iconSize"].Float(0.0f, 0.0f, 2000.0f);
        if (node.Has("iconAt")) spec.iconOffset = ReadVec2(node["iconAt"], Vec2{0.0f});
        if (node.Has("raised")) spec.raised = node["raised"].Bool(false);
        if (node.Has("shape")) spec.round = node["shape"].Choice({"rect", "round"}, 0) == 1;
        if (node.Has("corner")) spec.corner = node["corner"].Float(-1.0f, 0.0f, 2000.0f);
        if (node.Has("corners")) {
            // Top-left 1, top-right 2, bottom-right 4, bottom-left 8.
            constexpr unsigned kSides[] = {15, 3, 12, 9, 6};
            // The index of the chosen word picks the mask, so both lists must keep the same order:
            // "bottom" is choice 2 and gives 12, which is 4 + 8.
            spec.corners = kSides[static_cast<std::size_t>(
                node["corners"].Choice({"all", "top", "bottom", "left", "right"}, 0))];
        }
        if (node.Has("parentCorners")) spec.parentCorners = node["parentCorners"].Bool(false);
        if (node.Has("outline")) spec.outline = node["outline"].Float(0.0f, 0.0f, 2000.0f);
        if (node.Has("pressed")) {
            spec.pressedColour = ReadColour(node["pressed"], spec.pressedColour);
            spec.hasPressedColour = true;
        }
        // Unless the file says otherwise, labels and groups are no raycast targets and the other
        // kinds are.
        spec.raycastTarget = node.Has("raycast")
                                 ? node["raycast"].Bool(true)
                                 : spec.kind != WidgetKind::Label && spec.kind != WidgetKind::Group;

        if (node.Has("text")) spec.text = node["text"].String("");
        if (node.Has("fontSize")) spec.fontSize = node["fontSize"].Float(0.0f, 4.0f, 400.0f);
        if (node.Has("textColour"))
            spec.textColour = ReadColour(node["textColour"], spec.textColour);
        // A label has no rect to colour, so its colour goes to the words and wins even over an
        // explicit "textColour". A label styled "accent" therefore takes the entry's orange, not
        // its dark caption colour.
        if (spec.kind == WidgetKind::Label && spec.hasColour) spec.textColour = spec.colour;
        // The index is cast straight to the enum here and for "valign", so the words must stay in
        // the order of the enum's values.
        if (node.Has("align"))
            spec.align = static_cast<engine::HorizontalAlignment>(
                node["align"].Choice({"left", "center", "right"}, 1));
        if (node.Has("valign"))
            spec.valign = static_cast<engine::VerticalAlignment>(
                node["valign"].Choice({"top", "middle", "bottom"}, 1));
        if (node.Has("wrap")) spec.wrap = node["wrap"].Bool(true);

        // No Has check is needed for these three, as ReadHandlers returns an empty list for a node
        // that does not exist.
        spec.onClick = ReadHandlers(node["onClick"]);
        spec.onDown = ReadHandlers(node["onDown"]);
        spec.onUp = ReadHandlers(node["onUp"]);
        if (node.Has("target")) spec.target = node["target"].String("");
        if (node.Has("close")) spec.close = ReadHandlerName(node["close"]);
        if (node.Has("animated")) spec.animated = node["animated"].Bool(false);

        if (node.Has("min")) spec.minimum = node["min"].Float(0.0f);
        if (node.Has("max")) spec.maximum = node["max"].Float(1.0f);
        // Also reached when only "min" is given: a min of 2 against the default max of 1 is
        // reported and the range becomes 2 to 2. From here on the maximum is not below the
        // minimum.
        if (spec.maximum < spec.minimum) {
            node["max"].Problem("the slider's max is below its min");
            spec.maximum = spec.minimum;
        }
        if (node.Has("fillName")) spec.fillName = node["fillName"].String("");
        if (node.Has("fillAmount")) spec.fillAmount = node["fillAmount"].Float(1.0f, 0.0f, 1.0f);
        if (node.Has("control")) spec.control = node["control"].String("");
        if (node.Has("radius")) spec.radius = node["radius"].Float(0.0f, 0.0f, 2000.0f);
        if (node.Has("knobSize")) spec.knobSize = node["knobSize"].Float(0.0f, 0.0f, 2000.0f);
        // Runs once the control and handlers are in the spec, since it judges the values read and
        // not just the keys present.
        CheckKindNeeds(node, spec);

        if (node.Has("children")) ReadList(node["children"], spec.children);
    }

    // The fields a kind cannot work without.
    void CheckKindNeeds(const DataNode& node, const WidgetSpec& spec) {
        // These checks only report; the widget stays in the layout. ReadHandlers drops names it
        // rejects, so a button whose one handler is misspelt as an identifier gets a message there
        // and another here.
        const bool touch = spec.kind == WidgetKind::TouchButton || spec.kind == WidgetKind::Stick ||
                           spec.kind == WidgetKind::TouchPad;
        if (touch && spec.control.empty())
            node["control"].Problem("a " + std::string(WidgetKindName(spec.kind)) +
                                    " needs the name of the control it feeds");
        // A misspelt control would give a button that the player's input never reads.
        else if (touch && !touch::control::IsKnown(spec.control))
            node["control"].Problem("no control named '" + spec.control + "'; the controls are " +
                                    touch::control::Names());
        if (spec.kind == WidgetKind::Button && spec.onClick.empty())
            node["onClick"].Problem("a button needs a handler to call");
        if (spec.kind == WidgetKind::Slider && spec.onClick.empty())
            node["onClick"].Problem("a slider needs a handler to call on each change");
    }

    WidgetKind ReadKind(const DataNode& node) {
        // These words must stay in step with kKinds. The fallback 0 is a group.
        const int i = node.Choice({"group", "image", "label", "button", "panel", "slider", "bar",
                                   "touchButton", "stick", "touchPad"},
                                  0);
        return kKinds[static_cast<std::size_t>(i)].second;
    }

    // Takes a name for the whole screen. The first widget to use it keeps it without a message and
    // each later one is reported; an empty name is reported and not stored.
    void Claim(const std::string& name, const DataNode& where) {
        if (name.empty()) {
            where.Problem("a widget's name cannot be empty");
            return;
        }
        if (!names_.insert(name).second)
            where.Problem("the name '" + name + "' is used twice; the scene finds widgets by name");
    }

    // Claims the names of one copy and its children in the same set Claim uses, so a copy can also
    // clash with an ordinary widget. A spec does not record whether its name was given, so one
    // equal to its kind's name counts as the default and is skipped. A copy has no node of its own
    // to report on, hence the message built by hand from file and place.
    void ClaimTree(const WidgetSpec& spec) {
        // Names inside a repeat are checked per copy: a copy whose name lacks {n} repeats it.
        if (spec.name != WidgetKindName(spec.kind) && !names_.insert(spec.name).second)
            out_.problems_.push_back(out_.file_ + ": " + spec.place + ": the name '" + spec.name +
                                     "' is used twice (put {n} in a repeated name)");
        for (const WidgetSpec& child : spec.children)
            ClaimTree(child);
    }

    // A list that does not hold two items gives the whole fallback; otherwise x and y each have
    // their own.
    static Vec2 ReadVec2(const DataNode& node, Vec2 fallback) {
        std::vector<DataNode> xy = node.Items(2);
        if (xy.size() != 2) return fallback;
        return Vec2{xy[0].Float(fallback.x, -10000.0f, 10000.0f),
                    xy[1].Float(fallback.y, -10000.0f, 10000.0f)};
    }

    // Like ReadVec2, but with 0 as the lower bound, as a side cannot be negative.
    static Vec2 ReadSize(const DataNode& node, Vec2 fallback) {
        std::vector<DataNode> wh = node.Items(2);
        if (wh.size() != 2) return fallback;
        return Vec2{wh[0].Float(fallback.x, 0.0f, 10000.0f),
                    wh[1].Float(fallback.y, 0.0f, 10000.0f)};
    }

    // Takes either a pair of fractions from 0 to 1 or one of the nine names, and serves pivots as
    // well. `fallback` applies only to the pair; for a name the fallback is choice 4, the center.
    static Vec2 ReadAnchor(const DataNode& node, Vec2 fallback) {
        if (node.IsArray()) {
            std::vector<DataNode> xy = node.Items(2);
            if (xy.size() != 2) return fallback;
            return Vec2{xy[0].Float(fallback.x, 0.0f, 1.0f), xy[1].Float(fallback.y, 0.0f, 1.0f)};
        }
        const int i = node.Choice({"top-left", "top", "top-right", "left", "center", "right",
                                   "bottom-left", "bottom", "bottom-right"},
                                  4);
        return kAnchors[static_cast<std::size_t>(i)].second;
    }

    // Four numbers are the insets, min x and y and then max x and y, and switch filling on: [10,
    // 20, 30, 40] gives insetMin (10, 20) and insetMax (30, 40). A list of another length leaves
    // the spec as it was; anything but a list is read as a plain yes or no.
    static void ReadFill(const DataNode& node, WidgetSpec& spec) {
        if (node.IsArray()) {
            std::vector<DataNode> insets = node.Items(4);
            if (insets.size() != 4) return;
            spec.fill = true;
            spec.insetMin = Vec2{insets[0].Float(0.0f), insets[1].Float(0.0f)};
            spec.insetMax = Vec2{insets[2].Float(0.0f), insets[3].Float(0.0f)};
            return;
        }
        spec.fill = node.Bool(false);
    }

    // Text is a palette name, of which only the entry's colour is used; its caption colour and
    // raised flag matter to "style" alone.
    static Vec4 ReadColour(const DataNode& node, Vec4 fallback) {
        if (node.IsText()) {
            const PaletteEntry* entry = FindStyle(node);
            return entry != nullptr ? entry->colour : fallback;
        }
        return node.Colour(fallback);
    }

    // Returns nullptr after reporting an unknown name, so callers must test the result.
    static const PaletteEntry* FindStyle(const DataNode& node) {
        const std::string name = node.String("");
        const PaletteEntry* entry = FindPaletteEntry(name);
        if (entry == nullptr)
            node.Problem("no colour or style named '" + name + "'; " + "the palette has " +
                         PaletteNames());
        return entry;
    }

    // Tries the values from 0 up to and including kLastIcon, which relies on the icons being
    // numbered without gaps.
    static engine::Icon ReadIcon(const DataNode& node) {
        const std::string name = node.String("");
        for (int i = 0; i <= static_cast<int>(engine::kLastIcon); ++i) {
            auto icon = static_cast<engine::Icon>(i);
            if (engine::IconName(icon) == name) return icon;
        }
        node.Problem("no icon named '" + name + "'");
        return engine::Icon::None;
    }

    // The name is checked with {n} filled in but returned as written, for Instance to replace
    // later. "OnLevel{n}" passes as "OnLevel1", while "{n}Go" fails because "1Go" starts with a
    // digit. A rejected name comes back empty.
    static std::string ReadHandlerName(const DataNode& node) {
        std::string name = node.String("");
        // {n} is filled in by a repeat; what is left must be a handler's name.
        if (!IsIdentifier(Replace(name, "{n}", "1"))) {
            node.Problem("'" + name + "' is not a handler name");
            return "";
        }
        return name;
    }

    // Accepts one name or a list of names and keeps their order. Rejected names are left out, so
    // the result holds no empty strings.
    static std::vector<std::string> ReadHandlers(const DataNode& node) {
        std::vector<std::string> out;
        if (!node.exists()) return out;
        if (node.IsText()) {
            std::string h = ReadHandlerName(node);
            if (!h.empty()) out.push_back(std::move(h));
            return out;
        }
        for (const DataNode& item : node.Items()) {
            std::string h = ReadHandlerName(item);
            if (!h.empty()) out.push_back(std::move(h));
        }
        return out;
    }

    ScreenLayout& out_;
    // Names taken so far, shared by plain widgets and the copies of repeats.
    std::set<std::string, std::less<>> names_;
    // False while a repeat's item or the templates are being read, which keeps ReadWidget from
    // claiming the names it meets.
    bool claimNames_ = true;
};

ScreenLayout ScreenLayout::Load(const std::string& filePath) {
    DataFile file = DataFile::Load(filePath);
    ScreenLayout layout;
    // Set before Read, because ClaimTree puts the file name into its messages.
    layout.file_ = filePath;
    ScreenReader(layout).Read(file);
    return layout;
}

ScreenLayout ScreenLayout::Parse(std::string_view text, std::string fileName) {
    // The name is needed here first; only afterwards may it be moved into the layout.
    DataFile file = DataFile::Parse(text, fileName);
    ScreenLayout layout;
    layout.file_ = std::move(fileName);
    ScreenReader(layout).Read(file);
    return layout;
}

// Looks at the top level of the templates only, not at their children. The pointer refers into
// this layout and must not outlive it.
const WidgetSpec* ScreenLayout::Template(std::string_view name) const {
    for (const WidgetSpec& t : templates_)
        if (t.name == name) return &t;
    return nullptr;
}

// Leaves the template untouched and marks the place the way ReadRepeat does, so messages about
// either kind of copy look alike.
WidgetSpec ScreenLayout::Numbered(const WidgetSpec& item, int n) {
    const std::string number = std::to_string(n);
    return Instance(item, number, item.place + " (n = " + number + ")");
}

// Searches depth first, a widget before its children and those before its next sibling, so the
// first match in file order wins where default names repeat. Templates are not searched. The
// std::function is there so that the lambda can call itself.
const WidgetSpec* ScreenLayout::Find(std::string_view name) const {
    std::function<const WidgetSpec*(const std::vector<WidgetSpec>&)> search =
        [&](const std::vector<WidgetSpec>& list) -> const WidgetSpec* {
        for (const WidgetSpec& w : list) {
            if (w.name == name) return &w;
            if (const WidgetSpec* found = search(w.children)) return found;
        }
        return nullptr;
    };
    return search(widgets_);
}

}  // namespace data
