#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/ui/Graphic.h"

namespace engine {

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

// A line of text (or several) in its object's rect: the counters, titles and messages of every
// screen. Labels let the pointer through by default, so a label over a button never hides it.
class Label : public Graphic {
public:
    // Width of a piece of text, in the same units as the font size.
    using Measure = std::function<float(std::string_view text, float fontSize)>;

    Label() { raycastTarget = false; }

    std::string text;
    float fontSize = 32.0f;
    HorizontalAlignment horizontal = HorizontalAlignment::Center;
    VerticalAlignment vertical = VerticalAlignment::Middle;
    // Long lines break at spaces to fit the rect's width; without wrapping they overflow.
    bool wrap = true;
    // Line height as a multiple of the font size.
    float lineSpacing = 1.2f;
    // A copy of the text drawn first in this colour, moved down and right by shadowOffset
    // canvas units, so that light words still read over a bright wall or a pale sky. Its alpha
    // is scaled by the text's own, so a fading label takes its shadow with it; 0 draws none.
    Vec4 shadowColor{0.0f};
    Vec2 shadowOffset{1.5f, 1.5f};

    void SetText(std::string value) { text = std::move(value); }

    // The lines the label shows in a rect of the given width: the text's own line breaks, and,
    // with wrapping, breaks at spaces so each line fits (a word longer than the width gets a
    // line of its own). The front end measures with its font; headless code may use
    // ApproximateWidth.
    std::vector<std::string> Lines(float width, const Measure& measure) const;

    // A font-free estimate: every UTF-8 character half as wide as the font is high.
    static float ApproximateWidth(std::string_view text, float fontSize);
};

}  // namespace engine
