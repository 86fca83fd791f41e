#include "data/JsonReader.h"

#include <optional>
#include <set>

namespace data {

namespace {

using nlohmann::json;

// The offset of the first bracket that opens a level deeper than the limit, if any. Brackets
// inside texts do not count; everything else about the text is left to the library.
std::optional<std::size_t> TooDeep(std::string_view text) {
    int depth = 0;
    bool inText = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inText) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inText = false;
            continue;
        }
        if (c == '"') {
            inText = true;
        } else if (c == '[' || c == '{') {
            if (++depth > JsonReader::kMaxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

// Follows the parse to know the JSON path of each member and to find names given twice in one
// object; the library itself keeps the last of them without a word.
class DuplicateFinder {
public:
    explicit DuplicateFinder(std::vector<JsonFault>& faults) : faults_(faults) {}

    bool operator()(int, json::parse_event_t event, json& parsed) {
        switch (event) {
            case json::parse_event_t::object_start:
                levels_.push_back(Level{true, {}, {}, 0});
                break;
            case json::parse_event_t::array_start:
                levels_.push_back(Level{false, {}, {}, 0});
                break;
            case json::parse_event_t::key: {
                Level& level = levels_.back();
                level.key = parsed.get<std::string>();
                if (!level.keys.insert(level.key).second)
                    faults_.push_back(
                        {Path(), "the name \"" + level.key +
                                     "\" is given twice in one object; give it once"});
                break;
            }
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                levels_.pop_back();
                EndValue();
                break;
            case json::parse_event_t::value:
                EndValue();
                break;
        }
        return true;
    }

private:
    struct Level {
        bool object;
        std::set<std::string> keys;
        std::string key;
        std::size_t index;
    };

    void EndValue() {
        if (!levels_.empty() && !levels_.back().object) ++levels_.back().index;
    }

    std::string Path() const {
        std::string path;
        for (const Level& level : levels_) {
            if (level.object)
                path += (path.empty() ? "" : ".") + level.key;
            else
                path += "[" + std::to_string(level.index) + "]";
        }
        return path;
    }

    std::vector<JsonFault>& faults_;
    std::vector<Level> levels_;
};

// The library's message without its "[json.exception...]" prefix and byte offset, which the
// place already says better.
std::string Described(const std::string& what) {
    for (const char* start : {"syntax error", "number overflow"}) {
        const auto at = what.find(start);
        if (at != std::string::npos) return what.substr(at);
    }
    const auto bracket = what.find("] ");
    return bracket == std::string::npos ? what : what.substr(bracket + 2);
}

}  // namespace

std::string JsonReader::LineAndColumn(std::string_view text, std::size_t offset) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

JsonRead JsonReader::Parse(std::string_view text) {
    JsonRead read;
    if (const auto at = TooDeep(text)) {
        read.faults.push_back({LineAndColumn(text, *at),
                               "nested deeper than " + std::to_string(kMaxDepth) + " levels"});
        return read;
    }
    std::vector<JsonFault> duplicates;
    try {
        read.value = json::parse(text.begin(), text.end(), DuplicateFinder(duplicates));
        read.parsed = true;
    } catch (const json::parse_error& e) {
        read.faults.push_back(
            {LineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0), Described(e.what())});
    } catch (const json::exception& e) {
        // Out-of-range numbers (1e999) and anything else the library may raise. The library
        // gives no offset for these; the number's first place in the text is a good guess.
        const std::string what = Described(e.what());
        std::string place;
        const auto open = what.find('\''), close = what.rfind('\'');
        if (open != std::string::npos && close > open + 1) {
            const auto at = text.find(std::string_view(what).substr(open + 1, close - open - 1));
            if (at != std::string_view::npos) place = LineAndColumn(text, at);
        }
        read.faults.push_back({place, what});
    } catch (const std::exception& e) {
        read.faults.push_back({"", std::string("could not be read: ") + e.what()});
    }
    if (!read.parsed) {
        read.value = json();
        return read;
    }
    read.faults = std::move(duplicates);
    return read;
}

}  // namespace data
