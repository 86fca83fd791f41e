#pragma once

#include <cstddef>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Math.h"

namespace data {

// The problems found in one data file. Each message names the file, the place in it (a JSON path
// such as missions[3].enemies[0].position, or a line and column for a syntax error) and what
// was expected, so a designer can fix the file without reading code.
class DataProblems {
public:
    explicit DataProblems(std::string file) : file_(std::move(file)) {}
    const std::string& file() const { return file_; }
    void Add(std::string_view place, std::string_view what);
    // A problem the game cannot play around: what the file describes is refused as a whole.
    void Refuse(std::string_view place, std::string_view what);
    bool refusing() const { return refusing_; }
    bool empty() const { return messages_.empty(); }
    const std::vector<std::string>& messages() const { return messages_; }
    // All messages, one a line.
    std::string Summary() const;

private:
    std::string file_;
    std::vector<std::string> messages_;
    bool refusing_ = false;
};

// A read-only view of one value in a data file that knows where it is. Reading a missing value
// or one of the wrong type or range records a problem and gives the fallback, so a loader reads
// the whole file in one pass, reports everything wrong with it, and still has usable values.
class DataNode {
public:
    DataNode(const nlohmann::json* value, std::string path, DataProblems* problems)
        : value_(value), path_(std::move(path)), problems_(problems) {}

    const std::string& path() const { return path_; }
    bool exists() const { return value_ != nullptr && !value_->is_null(); }
    bool Has(std::string_view key) const;
    // The kind of value here, for fields that take more than one form.
    bool IsText() const { return value_ != nullptr && value_->is_string(); }
    bool IsNumber() const { return value_ != nullptr && value_->is_number(); }
    bool IsArray() const { return value_ != nullptr && value_->is_array(); }
    bool IsObject() const { return value_ != nullptr && value_->is_object(); }
    // True when this is an object; otherwise records one problem saying what was expected,
    // instead of one "missing" for every field read from it.
    bool ExpectObject(std::string_view what) const;

    // Members and elements. A missing one is only reported when it is read.
    DataNode operator[](std::string_view key) const;
    DataNode operator[](std::size_t index) const;
    // The elements of an array (none, with a problem, if this is not an array).
    std::vector<DataNode> Items() const;
    // The elements, which must number exactly count.
    std::vector<DataNode> Items(std::size_t count) const;
    // The member names of an object, in file order.
    std::vector<std::string> Keys() const;

    int Int(int fallback, int min = std::numeric_limits<int>::min(),
            int max = std::numeric_limits<int>::max()) const;
    float Float(float fallback, float min = -std::numeric_limits<float>::infinity(),
                float max = std::numeric_limits<float>::infinity()) const;
    bool Bool(bool fallback) const;
    std::string String(std::string fallback) const;
    // One of the allowed texts; its index, or fallbackIndex with a problem.
    int Choice(std::initializer_list<std::string_view> allowed, int fallbackIndex) const;
    engine::Vec3 Vec3(engine::Vec3 fallback) const;
    engine::Vec4 Colour(engine::Vec4 fallback) const;  // [r, g, b] or [r, g, b, a], 0..1

    // Reports every member of this object whose name is not in the list: a misspelt optional
    // field would otherwise fall back to its default without a word.
    void AllowOnly(std::initializer_list<std::string_view> known) const;

    // Records a problem at this place.
    void Problem(std::string_view what) const;
    // Records a problem at this place that refuses the whole file.
    void Refuse(std::string_view what) const;

private:
    bool Present(const char* expected) const;

    const nlohmann::json* value_;
    std::string path_;
    DataProblems* problems_;
};

// A parsed data file. A file that is missing or not valid JSON gives an empty root (every read
// falls back) and one problem saying why. A member name given twice in one object is a
// problem that refuses the file: one of the two values would be ignored without a word.
class DataFile {
public:
    static DataFile Load(const std::string& filePath);
    static DataFile Parse(std::string_view text, std::string name);

    DataNode Root() { return DataNode(&root_, "", problems_.get()); }
    DataProblems& problems() { return *problems_; }
    bool ok() const { return problems_->empty(); }

private:
    explicit DataFile(std::string name)
        : problems_(std::make_unique<DataProblems>(std::move(name))) {}
    nlohmann::json root_;
    std::unique_ptr<DataProblems> problems_;
};

}  // namespace data
