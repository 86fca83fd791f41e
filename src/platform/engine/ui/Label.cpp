/*
 * Splits a label's text into lines, using the caller's measure for widths, and offers a rough
 * width estimate. Line breaks in the text are kept; wrapping then works within each paragraph.
 */
#include "platform/engine/ui/Label.h"

namespace engine {

std::vector<std::string> Label::Lines(float width, const Measure& measure) const {
    std::vector<std::string> lines;
    std::string_view rest = text;
    while (true) {
        const size_t newline = rest.find('\n');
        std::string_view paragraph = rest.substr(0, newline);
        if (!wrap || measure(paragraph, fontSize) <= width) {
            lines.emplace_back(paragraph);
        } else {
            std::string line;
            size_t start = 0;
            // Words are added while they fit; one wider than the limit gets its own line, unsplit.
            // The <= admits an empty last word, so a trailing space survives.
            while (start <= paragraph.size()) {
                size_t end = paragraph.find(' ', start);
                if (end == std::string_view::npos) end = paragraph.size();
                std::string_view word = paragraph.substr(start, end - start);
                std::string candidate =
                    line.empty() ? std::string(word) : line + " " + std::string(word);
                if (!line.empty() && measure(candidate, fontSize) > width) {
                    lines.push_back(std::move(line));
                    line = std::string(word);
                } else {
                    line = std::move(candidate);
                }
                start = end + 1;
            }
            lines.push_back(std::move(line));
        }
        // Checked after adding, so empty text gives one empty line.
        if (newline == std::string_view::npos) break;
        rest.remove_prefix(newline + 1);
    }
    return lines;
}

// Half the font size per character: four characters at size 20 give 40.
float Label::ApproximateWidth(std::string_view text, float fontSize) {
    int characters = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++characters;  // count lead bytes, not continuation bytes
    return static_cast<float>(characters) * fontSize * 0.5f;
}

}  // namespace engine
