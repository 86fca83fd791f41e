/*
 * Turns JSON text into nodes that can be read without checking them first, and collects what was
 * wrong. DataFile owns the parsed tree and the problem list; the nodes from Root and the index
 * operators borrow pointers to both, so they must not outlive it or be used after it is moved. A
 * typed read asks Present, then checks the kind and any range; a failure records a message under
 * the node's path and returns the fallback. Problem just records, while Refuse also sets the flag
 * that DataTable copies into its table.
 */
#include "data/DataFile.h"

#include "data/JsonReader.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace data {

namespace {

// Shows the found value briefly enough for one message line. Arrays give their size and objects
// just their kind, so a large subtree is never dumped.
std::string Describe(const nlohmann::json& v) {
    if (v.is_null()) return "nothing";
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    if (v.is_number()) return v.dump();
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        // A text of more than 40 bytes keeps its first 37 plus three dots, 40 in all; one of
        // exactly 40 is shown whole.
        if (s.size() > 40) s = s.substr(0, 37) + "...";
        return "\"" + s + "\"";
    }
    if (v.is_array()) return "an array of " + std::to_string(v.size());
    return "an object";
}

std::string Join(std::initializer_list<std::string_view> names) {
    std::string list;
    for (std::string_view n : names)
        list += (list.empty() ? "" : ", ") + std::string(n);
    return list;
}

}  // namespace

void DataProblems::Add(std::string_view place, std::string_view what) {
    // Builds "file: place: what". An empty place, as for the root or an unreadable file, is left
    // out along with its colon.
    std::string m = file_;
    if (!place.empty()) m += ": " + std::string(place);
    m += ": " + std::string(what);
    messages_.push_back(std::move(m));
}

void DataProblems::Refuse(std::string_view place, std::string_view what) {
    Add(place, what);
    // Nothing resets this flag, so one refusal holds however many ordinary problems follow.
    refusing_ = true;
}

std::string DataProblems::Summary() const {
    std::string out;
    for (const auto& m : messages_)
        out += m + "\n";
    return out;
}

bool DataNode::Has(std::string_view key) const {
    return value_ != nullptr && value_->is_object() && value_->contains(key);
}

DataNode DataNode::operator[](std::string_view key) const {
    // The path grows even when the child is absent, so a later read can say where the value was
    // expected. The root's path is empty and adds no dot: "missions", then "missions[3].block".
    std::string path = path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    // A null child is a valid node: indexing it gives further null children, so a chain of lookups
    // through missing levels needs no checks and reports once, at the read.
    const nlohmann::json* child = nullptr;
    if (value_ != nullptr && value_->is_object()) {
        auto it = value_->find(key);
        if (it != value_->end()) child = &*it;
    }
    return DataNode(child, std::move(path), problems_);
}

DataNode DataNode::operator[](std::size_t index) const {
    std::string path = path_ + "[" + std::to_string(index) + "]";
    const nlohmann::json* child = nullptr;
    // The bounds test matters because indexing a const JSON array past its end is undefined; here
    // it gives a missing node instead.
    if (value_ != nullptr && value_->is_array() && index < value_->size())
        child = &(*value_)[index];
    return DataNode(child, std::move(path), problems_);
}

std::vector<DataNode> DataNode::Items() const {
    std::vector<DataNode> out;
    // Missing and wrong kind get different messages, but both return an empty list, so a caller's
    // loop simply does not run.
    if (!Present("an array")) return out;
    if (!value_->is_array()) {
        Problem("expected an array, found " + Describe(*value_));
        return out;
    }
    for (std::size_t i = 0; i < value_->size(); ++i)
        out.push_back((*this)[i]);
    return out;
}

std::vector<DataNode> DataNode::Items(std::size_t count) const {
    std::vector<DataNode> out = Items();
    // A missing value or a non-array was already reported by Items(), so the count is compared for
    // real arrays alone. A wrong count is reported but the elements found are still returned, so
    // the caller must not assume count of them.
    if (exists() && value_->is_array() && out.size() != count)
        Problem("expected " + std::to_string(count) + " entries, found " +
                std::to_string(out.size()));
    return out;
}

std::vector<std::string> DataNode::Keys() const {
    std::vector<std::string> out;
    if (!Present("an object")) return out;
    if (!value_->is_object()) {
        Problem("expected an object, found " + Describe(*value_));
        return out;
    }
    for (auto it = value_->begin(); it != value_->end(); ++it)
        out.push_back(it.key());
    return out;
}

bool DataNode::ExpectObject(std::string_view what) const {
    if (IsObject()) return true;
    Problem("expected " + std::string(what) + ", found " +
            (value_ == nullptr ? std::string("nothing") : Describe(*value_)));
    return false;
}

void DataNode::AllowOnly(std::initializer_list<std::string_view> known) const {
    // Silent for a non-object, which ExpectObject or a read reports, so a fault is not told twice.
    if (value_ == nullptr || !value_->is_object()) return;
    for (auto it = value_->begin(); it != value_->end(); ++it) {
        bool found = false;
        for (std::string_view k : known)
            found = found || k == it.key();
        if (found) continue;
        (*this)[it.key()].Problem("unknown field; expected one of " + Join(known));
    }
}

void DataNode::Problem(std::string_view what) const {
    // Const nodes can still record, because the list is reached through a pointer and shared by
    // all nodes of the file. A null list drops the message.
    if (problems_ != nullptr) problems_->Add(path_, what);
}

void DataNode::Refuse(std::string_view what) const {
    if (problems_ != nullptr) problems_->Refuse(path_, what);
}

bool DataNode::Present(const char* expected) const {
    // A JSON null counts as missing, so every typed read gives its fallback for it.
    if (exists()) return true;
    Problem(std::string("missing; expected ") + expected);
    return false;
}

int DataNode::Int(int fallback, int min, int max) const {
    if (!Present("a whole number")) return fallback;
    if (!value_->is_number_integer()) {
        // 3.0 is a fine whole number; 3.5 is not.
        if (value_->is_number_float()) {
            double d = value_->get<double>();
            // The range is tested before the cast, since converting a double that does not fit an
            // int is undefined.
            if (std::isfinite(d) && d == std::floor(d) && d >= min && d <= max)
                return static_cast<int>(d);
        }
        Problem("expected a whole number, found " + Describe(*value_));
        return fallback;
    }
    // A large unsigned value is capped before it becomes signed. Without the cap
    // 18446744073709551615 would turn into -1 and could pass the range test; capped, it is above
    // any int and is reported.
    long long v = value_->is_number_unsigned()
                      ? static_cast<long long>(std::min<std::uint64_t>(
                            value_->get<std::uint64_t>(), std::numeric_limits<long long>::max()))
                      : value_->get<long long>();
    if (v < min || v > max) {
        Problem("expected a whole number from " + std::to_string(min) + " to " +
                std::to_string(max) + ", found " + std::to_string(v));
        return fallback;
    }
    return static_cast<int>(v);
}

float DataNode::Float(float fallback, float min, float max) const {
    if (!Present("a number")) return fallback;
    if (!value_->is_number()) {
        Problem("expected a number, found " + Describe(*value_));
        return fallback;
    }
    double v = value_->get<double>();
    // Both limits are allowed. The finite test is separate because NaN compares false with either
    // limit and would get through.
    if (!std::isfinite(v) || v < min || v > max) {
        std::ostringstream range;
        range << "expected a number from " << min << " to " << max << ", found " << v;
        Problem(range.str());
        return fallback;
    }
    return static_cast<float>(v);
}

bool DataNode::Bool(bool fallback) const {
    if (!Present("true or false")) return fallback;
    if (!value_->is_boolean()) {
        Problem("expected true or false, found " + Describe(*value_));
        return fallback;
    }
    return value_->get<bool>();
}

std::string DataNode::String(std::string fallback) const {
    if (!Present("a text")) return fallback;
    if (!value_->is_string()) {
        Problem("expected a text, found " + Describe(*value_));
        return fallback;
    }
    return value_->get<std::string>();
}

int DataNode::Choice(std::initializer_list<std::string_view> allowed, int fallbackIndex) const {
    std::string list = Join(allowed);
    if (!Present(("one of " + list).c_str())) return fallbackIndex;
    // The index follows the order of allowed, and the match is exact, case included. With
    // {"helmet", "cap", "boonie"}, "cap" gives 1 and "Cap" is reported.
    if (value_->is_string()) {
        std::string s = value_->get<std::string>();
        int i = 0;
        for (std::string_view a : allowed) {
            if (a == s) return i;
            ++i;
        }
    }
    Problem("expected one of " + list + ", found " + Describe(*value_));
    return fallbackIndex;
}

engine::Vec3 DataNode::Vec3(engine::Vec3 fallback) const {
    if (!Present("[x, y, z]")) return fallback;
    // The order of the tests matters: the elements are visited only in an array of three, and each
    // is converted only once known to be a number. The size limit keeps the later narrowing to
    // float finite. One bad component rejects the whole vector.
    if (!value_->is_array() || value_->size() != 3 ||
        !std::all_of(value_->begin(), value_->end(), [](const auto& e) {
            return e.is_number() && std::isfinite(e.template get<double>()) &&
                   std::abs(e.template get<double>()) <= std::numeric_limits<float>::max();
        })) {
        Problem("expected [x, y, z], found " + Describe(*value_));
        return fallback;
    }
    return {(*value_)[0].get<float>(), (*value_)[1].get<float>(), (*value_)[2].get<float>()};
}

engine::Vec4 DataNode::Colour(engine::Vec4 fallback) const {
    if (!Present("a colour [r, g, b] or [r, g, b, a]")) return fallback;
    bool ok = value_->is_array() && (value_->size() == 3 || value_->size() == 4);
    // Once ok is false the && stops before get, which would throw on an element such as a text.
    if (ok)
        for (const auto& e : *value_)
            ok = ok && e.is_number() && e.get<double>() >= 0.0 && e.get<double>() <= 1.0;
    if (!ok) {
        Problem("expected a colour [r, g, b] or [r, g, b, a] of numbers 0..1, found " +
                Describe(*value_));
        return fallback;
    }
    // Three components mean fully opaque.
    float a = value_->size() == 4 ? (*value_)[3].get<float>() : 1.0f;
    return {(*value_)[0].get<float>(), (*value_)[1].get<float>(), (*value_)[2].get<float>(), a};
}

DataFile DataFile::Parse(std::string_view text, std::string name) {
    DataFile file(std::move(name));
    JsonRead read = JsonReader::Parse(text);
    // Faults in a text that still parsed, such as a repeated member name, refuse the file; a text
    // that did not parse gets ordinary problems.
    for (const JsonFault& fault : read.faults) {
        if (read.parsed)
            file.problems_->Refuse(fault.place, fault.what);
        else
            file.problems_->Add(fault.place, fault.what);
    }
    file.root_ = std::move(read.value);
    return file;
}

DataFile DataFile::Load(const std::string& filePath) {
    // Binary mode hands the parser the bytes as stored, without line-end translation.
    std::ifstream in(filePath, std::ios::binary);
    if (!in) {
        DataFile file(filePath);
        // The root stays null here, so later reads give their fallbacks and a loader can carry on.
        file.problems_->Add("", "cannot be read (missing or not permitted)");
        return file;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), filePath);
}

}  // namespace data
