/*
 * Loads the .json files directly inside a folder as screens, each kept under its file name without
 * the extension. A screen with problems is kept too, and its messages are joined to the folder's
 * own when asked for.
 */
#include "data/ScreenSet.h"

#include <filesystem>
#include <system_error>

namespace data {

ScreenSet ScreenSet::Load(const std::string& folder) {
    ScreenSet set;
    set.folder_ = folder;
    std::error_code error;
    // With an error code, a folder that cannot be opened becomes a problem below instead of an
    // exception.
    std::filesystem::directory_iterator it(folder, error);
    if (error) {
        set.problems_.push_back(folder + ": the screen files cannot be read (" + error.message() +
                                ")");
        return set;
    }
    for (const auto& entry : it) {
        const std::filesystem::path& path = entry.path();
        if (path.extension() != ".json") continue;
        set.screens_.emplace(path.stem().string(), ScreenLayout::Load(path.string()));
    }
    return set;
}

// An unknown name gives missing_, so callers get a reference either way.
const ScreenLayout& ScreenSet::Get(std::string_view name) const {
    auto it = screens_.find(name);
    if (it != screens_.end()) return it->second;
    return missing_;
}

std::vector<std::string> ScreenSet::names() const {
    std::vector<std::string> out;
    for (const auto& [name, layout] : screens_)
        out.push_back(name);
    return out;
}

std::vector<std::string> ScreenSet::problems() const {
    std::vector<std::string> out = problems_;
    for (const auto& [name, layout] : screens_)
        for (const std::string& p : layout.problems())
            out.push_back(p);
    return out;
}

}  // namespace data
