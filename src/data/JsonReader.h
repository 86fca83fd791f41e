#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace data {

// One thing wrong with a JSON text: where (a line and column, or the JSON path of a member)
// and what.
struct JsonFault {
    std::string place;
    std::string what;
};

// A JSON text as read: its value and what was wrong with it. When the text could not be read
// at all (a syntax error, a number no double holds, nesting too deep) the value is null and
// faults holds the one reason. A member name given twice in one object is a fault too, but the
// value is still there (the last of the two stands), so that a reader can report everything
// else in the file as well.
struct JsonRead {
    nlohmann::json value;
    bool parsed = false;
    std::vector<JsonFault> faults;

    bool ok() const { return parsed && faults.empty(); }
};

// The one way the game reads JSON, for every data file and the settings file alike. It never
// throws: every error of the JSON library becomes a fault. Nesting is limited before the
// library sees the text, because several of the library's walks (copying, printing) recurse
// once per level and a hostile file can nest deep enough to overflow the stack.
class JsonReader {
public:
    // Deeper than any of the game's files needs by far, shallow enough for every recursive walk.
    static constexpr int kMaxDepth = 64;

    static JsonRead Parse(std::string_view text);

    // "line L, column C" of a byte offset, for messages a designer can follow in an editor.
    static std::string LineAndColumn(std::string_view text, std::size_t offset);
};

}  // namespace data
