// Reading screen files: placement, looks, handlers, repeats, and the messages a designer gets
// for a file that is wrong.

#include <gtest/gtest.h>

#include <string>

#include "data/ScreenLayout.h"

namespace menu_test {
namespace {

using data::ScreenLayout;
using data::WidgetKind;

// True when one single problem holds both strings, so a file name in one message and a place in
// another do not add up to a match. The default empty b is found in every string, which leaves a
// as the only condition.
bool Mentions(const ScreenLayout& layout, std::string_view a, std::string_view b = "") {
    for (const std::string& p : layout.problems())
        if (p.find(a) != std::string::npos && p.find(b) != std::string::npos) return true;
    return false;
}

TEST(ScreenLayout, ReadsPlacementLooksAndHandlers) {
    // The two widgets checked closely sit inside the group's children, so the lookups by name
    // below also show that Find goes down the tree and not just along the top level.
    ScreenLayout layout = ScreenLayout::Parse(R"({"widgets": [
        {"kind": "group", "name": "MainPanel1", "fill": true, "children": [
          {"kind": "button", "name": "Play", "anchor": "bottom-right", "pivot": "bottom-right",
           "at": [-28, -28], "size": [290, 100], "style": "accent", "text": "PLAY",
           "onClick": ["OnPlay", "OnPlayAgain"], "icon": "energy", "active": false},
          {"kind": "label", "name": "count", "anchor": [0.25, 0.75], "text": "0", "colour": "gold",
           "align": "right", "valign": "top"}]}]})",
                                              "hub.json");
    // The streamed message is evaluated only when the check fails. That is why front() may be
    // written here although a clean layout has an empty problem list.
    ASSERT_TRUE(layout.ok()) << layout.problems().front();
    const data::WidgetSpec* panel = layout.Find("MainPanel1");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->fill);
    const data::WidgetSpec* play = layout.Find("Play");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->kind, WidgetKind::Button);
    // Anchors are fractions of the parent with y growing downwards: "bottom-right" reads as (1,
    // 1). The negative position of -28, -28 therefore moves the button left and up from that
    // corner, into the screen.
    EXPECT_EQ(play->anchor, engine::Vec2(1.0f, 1.0f));
    EXPECT_EQ(play->position, engine::Vec2(-28.0f, -28.0f));
    EXPECT_EQ(play->size, engine::Vec2(290.0f, 100.0f));
    EXPECT_TRUE(play->raised) << "the accent style stands off the background";
    EXPECT_FALSE(play->active);
    EXPECT_EQ(play->icon, engine::Icon::Energy);
    // Handlers keep the order of the file, and the vector comparison would fail if they were
    // swapped.
    EXPECT_EQ(play->onClick, (std::vector<std::string>{"OnPlay", "OnPlayAgain"}));
    const data::WidgetSpec* count = layout.Find("count");
    ASSERT_NE(count, nullptr);
    // An anchor may be a named place or a pair of numbers; the pair is taken over as it stands.
    EXPECT_EQ(count->anchor, engine::Vec2(0.25f, 0.75f));
    EXPECT_EQ(count->align, engine::HorizontalAlignment::Right);
    EXPECT_EQ(count->valign, engine::VerticalAlignment::Top);
    EXPECT_EQ(play->valign, engine::VerticalAlignment::Middle)
        << "lines sit in the middle unless told";
    EXPECT_FALSE(count->raycastTarget) << "labels let the pointer through";
}

// Copies count up from "first" and fill a row before starting the next. Copy i gets the number 11
// + i and moves from the item's own "at" by (i % 5) * 100 across and (i / 5) * 50 down. For n =
// 16, i is 5, so it stands in column 0 of row 1, at (10, 70).
TEST(ScreenLayout, ARepeatStandsForNumberedCopiesInRowsAndColumns) {
    ScreenLayout layout = ScreenLayout::Parse(R"({"widgets": [
        {"kind": "repeat", "count": 7, "first": 11, "columns": 5, "step": [100, 50],
         "item": {"kind": "button", "name": "Level{n}", "at": [10, 20], "onClick": "OnLevel{n}",
                  "children": [{"kind": "image", "name": "star{n}_1", "icon": "star"}]}}]})",
                                              "levels.json");
    ASSERT_TRUE(layout.ok()) << layout.problems().front();
    // The repeat leaves no widget of its own behind: its seven copies stand directly at the top
    // level. The star inside each copy is a child and is not counted here.
    ASSERT_EQ(layout.widgets().size(), 7u);
    struct Case {
        int n;
        engine::Vec2 at;
    };
    // The first copy, the last of the first row, the first of the second row and the one after it:
    // together they pin both the starting number and the place where the row wraps.
    for (Case c :
         {Case{11, {10, 20}}, Case{15, {410, 20}}, Case{16, {10, 70}}, Case{17, {110, 70}}}) {
        const std::string n = std::to_string(c.n);
        const data::WidgetSpec* tile = layout.Find("Level" + n);
        ASSERT_NE(tile, nullptr) << n;
        EXPECT_EQ(tile->position, c.at) << n;
        EXPECT_EQ(tile->onClick, std::vector<std::string>{"OnLevel" + n});
        // The number is put into the names of children too, and in the middle of a name:
        // "star{n}_1" becomes "star16_1" for tile 16.
        EXPECT_NE(layout.Find("star" + n + "_1"), nullptr) << n;
    }
}

// A template is not part of the screen; the scene numbers its copies as a repeat would, and
// names inside a template do not clash with the screen's own.
TEST(ScreenLayout, TemplatesAreKeptApartAndCopiedByNumber) {
    // The screen's label and the template's child are both called "text" on purpose. Within the
    // screen alone that would be reported as a name used twice, so a clean result shows the two
    // sets of names are checked apart.
    ScreenLayout layout = ScreenLayout::Parse(R"({"widgets": [
        {"kind": "label", "name": "text"}],
      "templates": [
        {"kind": "button", "name": "Banner{n}", "text": "Mission {n}", "onClick": "OnBanner{n}",
         "children": [{"kind": "label", "name": "text", "text": "{n} left"}]}]})",
                                              "hud.json");
    ASSERT_TRUE(layout.ok()) << layout.problems().front();
    EXPECT_EQ(layout.widgets().size(), 1u);
    // Find searches the screen only. A template is reached through Template, under its name as
    // written in the file, with the {n} still in it.
    EXPECT_EQ(layout.Find("Banner{n}"), nullptr);
    const data::WidgetSpec* banner = layout.Template("Banner{n}");
    ASSERT_NE(banner, nullptr);
    // Both passes number the same template, so the second also shows that the first left its
    // placeholders in place. The 30 checks that a number of two digits goes in whole.
    for (int n : {1, 30}) {
        const data::WidgetSpec copy = ScreenLayout::Numbered(*banner, n);
        const std::string number = std::to_string(n);
        EXPECT_EQ(copy.name, "Banner" + number);
        EXPECT_EQ(copy.text, "Mission " + number);
        EXPECT_EQ(copy.onClick, std::vector<std::string>{"OnBanner" + number});
        ASSERT_EQ(copy.children.size(), 1u);
        // A name without {n} is copied unchanged, so the children of different copies share the
        // name "text" while their texts differ.
        EXPECT_EQ(copy.children[0].name, "text");
        EXPECT_EQ(copy.children[0].text, number + " left");
    }
    // The lookup wants the full name; the part before the placeholder is not enough.
    EXPECT_EQ(layout.Template("Banner"), nullptr);
}

// Each broken file still reads, and says where and what is wrong.
TEST(ScreenLayout, EveryMistakeIsNamedWithFileAndPlace) {
    // Each row gives a file text, the place its message has to point at and a piece of the message
    // itself. An empty message leaves only the place to be checked.
    struct Case {
        const char* what;
        const char* text;
        const char* place;
        const char* message;
    };
    // Places are written as a path from the top of the file, with indices from 0. A name clash
    // between two widgets is reported at the second one, widgets[1].name, while one made by a
    // repeat is reported at the repeat's item, since both copies come from that one entry. Paths
    // for templates start at templates[0]. For a wrong anchor or vertical alignment the expected
    // piece is a valid choice, so the message has to tell the designer what may be written
    // instead.
    const Case cases[] = {
        {"syntax", R"({"widgets": [)", "line", ""},
        {"unknown kind", R"({"widgets": [{"kind": "buton", "name": "a"}]})", "widgets[0].kind",
         "expected one of"},
        {"misspelt field", R"({"widgets": [{"kind": "image", "name": "a", "colur": "gold"}]})",
         "widgets[0].colur", "unknown field"},
        {"unknown colour", R"({"widgets": [{"kind": "image", "name": "a", "colour": "golden"}]})",
         "widgets[0].colour", "golden"},
        {"unknown icon", R"({"widgets": [{"kind": "image", "name": "a", "icon": "coin"}]})",
         "widgets[0].icon", "coin"},
        {"bad anchor", R"({"widgets": [{"kind": "image", "name": "a", "anchor": "middle"}]})",
         "widgets[0].anchor", "top-left"},
        {"bad vertical alignment",
         R"({"widgets": [{"kind": "label", "name": "a", "valign": "center"}]})",
         "widgets[0].valign", "middle"},
        {"handler with a space",
         R"({"widgets": [{"kind": "button", "name": "a", "onClick": "On Play"}]})",
         "widgets[0].onClick", "not a handler name"},
        {"button without handler", R"({"widgets": [{"kind": "button", "name": "a"}]})",
         "widgets[0].onClick", "needs a handler"},
        {"name used twice",
         R"({"widgets": [{"kind": "image", "name": "a"}, {"kind": "label", "name": "a"}]})",
         "widgets[1].name", "used twice"},
        {"repeated name without {n}",
         R"({"widgets": [{"kind": "repeat", "count": 2, "item": {"kind": "image", "name": "b"}}]})",
         "widgets[0].item", "used twice"},
        {"size of one number", R"({"widgets": [{"kind": "image", "name": "a", "size": [3]}]})",
         "widgets[0].size", ""},
        {"slider range upside down",
         R"({"widgets": [{"kind": "slider", "name": "s", "min": 2, "max": 1, "onClick": "OnS"}]})",
         "widgets[0].max", "below"},
        {"touch button without control",
         R"({"widgets": [{"kind": "touchButton", "name": "fire"}]})", "widgets[0].control",
         "control"},
        {"touch button with a control nothing reads",
         R"({"widgets": [{"kind": "touchButton", "name": "fire", "control": "Fier"}]})",
         "widgets[0].control", "no control named 'Fier'"},
        {"template with a mistake",
         R"({"widgets": [], "templates": [{"kind": "image", "name": "t{n}", "icon": "coin"}]})",
         "templates[0].icon", "coin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScreenLayout layout = ScreenLayout::Parse(c.text, "screens/broken.json");
        // This has to stop the test: the lines below read front(), which needs at least one
        // problem to exist. A failure here also skips the cases that follow.
        ASSERT_FALSE(layout.ok());
        EXPECT_TRUE(Mentions(layout, "screens/broken.json", c.place)) << layout.problems().front();
        // Pairing the message with the place ties the two together; the right words about some
        // other field would not pass.
        EXPECT_TRUE(Mentions(layout, c.place, c.message)) << layout.problems().front();
    }
}

// The first widget has a red of 2, beyond the top of the range, and the second is correct. The
// mistake is recorded, yet both widgets can be found afterwards.
TEST(ScreenLayout, AWrongWidgetKeepsTheRestOfTheScreen) {
    ScreenLayout layout = ScreenLayout::Parse(R"({"widgets": [
        {"kind": "image", "name": "a", "colour": [2, 0, 0]},
        {"kind": "button", "name": "Play", "onClick": "OnPlay", "size": [200, 80]}]})",
                                              "hub.json");
    EXPECT_FALSE(layout.ok());
    const data::WidgetSpec* a = layout.Find("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->colour, engine::Vec4(1.0f)) << "a colour out of range falls back to white";
    const data::WidgetSpec* play = layout.Find("Play");
    ASSERT_NE(play, nullptr);
    // The widget after the mistake is read with its own values, not merely present.
    EXPECT_EQ(play->size, engine::Vec2(200.0f, 80.0f));
}

TEST(ScreenLayout, AMissingFileIsAnEmptyScreenWithItsReason) {
    // A file that cannot be read is reported the same way as a broken one: Load returns a layout
    // with no widgets and a problem, so a caller checks ok() in both cases.
    ScreenLayout layout = ScreenLayout::Load("/no/such/dir/hub.json");
    EXPECT_TRUE(layout.widgets().empty());
    ASSERT_FALSE(layout.ok());
    EXPECT_NE(layout.problems().front().find("hub.json"), std::string::npos);
}

}  // namespace
}  // namespace menu_test

namespace menu_test {
namespace {

// How round a widget is: its radius, which corners, the parent's outline, a frame; a value
// that makes no sense is named and the kind's own look is kept.
TEST(ScreenLayout, ReadsCornersAndKeepsTheKindsOwnForAWrongOne) {
    // The expected corner of -1 stands for a radius the file did not give, which keeps it distinct
    // from 0, a square corner asked for. The corners are bits: 1 is top-left, 2 top-right, 4
    // bottom-right and 8 bottom-left, so "left" is 1 | 8 and all four make 15.
    struct Case {
        const char* what;
        const char* fields;
        float corner;
        unsigned corners;
        bool parentCorners;
        float outline;
        const char* problem;  // nullptr: read cleanly
    };
    // The last four rows carry a wrong value and expect the same numbers as the row that says
    // nothing, so a bad field counts as absent apart from its message.
    const Case cases[] = {
        {"nothing said", "", -1.0f, 15, false, 0.0f, nullptr},
        {"a radius", R"("corner": 14)", 14.0f, 15, false, 0.0f, nullptr},
        {"square", R"("corner": 0)", 0.0f, 15, false, 0.0f, nullptr},
        {"a head's top", R"("corners": "top")", -1.0f, 1 | 2, false, 0.0f, nullptr},
        {"a foot's bottom", R"("corners": "bottom")", -1.0f, 4 | 8, false, 0.0f, nullptr},
        {"a left tab", R"("corners": "left")", -1.0f, 1 | 8, false, 0.0f, nullptr},
        {"a right tab", R"("corners": "right")", -1.0f, 2 | 4, false, 0.0f, nullptr},
        {"a ribbon on a card", R"("parentCorners": true)", -1.0f, 15, true, 0.0f, nullptr},
        {"a frame", R"("corner": 15, "outline": 5)", 15.0f, 15, false, 5.0f, nullptr},
        {"a radius below nothing", R"("corner": -4)", -1.0f, 15, false, 0.0f, "corner"},
        {"a radius in words", R"("corner": "big")", -1.0f, 15, false, 0.0f, "corner"},
        {"a side that is none", R"("corners": "middle")", -1.0f, 15, false, 0.0f, "corners"},
        {"a frame below nothing", R"("outline": -2)", -1.0f, 15, false, 0.0f, "outline"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The comma is added only when the row has fields, because the first row's empty text
        // would otherwise leave a trailing comma and break the JSON. With "corner": 14 the object
        // becomes {"kind": "image", "name": "a", "corner": 14}.
        const std::string text = std::string(R"({"widgets": [{"kind": "image", "name": "a")") +
                                 (*c.fields != '\0' ? ", " : "") + c.fields + "}]}";
        ScreenLayout layout = ScreenLayout::Parse(text, "screens/store.json");
        const data::WidgetSpec* a = layout.Find("a");
        // The widget has to be there for the wrong rows as well, since its values are compared
        // before the problems are looked at.
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->corner, c.corner);
        EXPECT_EQ(a->corners, c.corners);
        EXPECT_EQ(a->parentCorners, c.parentCorners);
        EXPECT_EQ(a->outline, c.outline);
        if (c.problem == nullptr) {
            EXPECT_TRUE(layout.ok()) << layout.problems().front();
        } else {
            ASSERT_FALSE(layout.ok());
            EXPECT_TRUE(
                Mentions(layout, "screens/store.json", std::string("widgets[0].") + c.problem))
                << layout.problems().front();
        }
    }
}

}  // namespace
}  // namespace menu_test
