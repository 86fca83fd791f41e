#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "data/ScreenLayout.h"

namespace data {

// Every screen file of a folder (data/screens), read once and shared by every load of the
// scenes that use them. A screen is known by its file name without ".json".
class ScreenSet {
public:
    static ScreenSet Load(const std::string& folder);

    // The screen of that name; an empty screen when there is no such file (Has says so).
    const ScreenLayout& Get(std::string_view name) const;
    bool Has(std::string_view name) const { return screens_.count(std::string(name)) != 0; }
    std::vector<std::string> names() const;
    // Every problem of every file, and a folder that could not be read.
    std::vector<std::string> problems() const;

private:
    std::string folder_;
    std::map<std::string, ScreenLayout, std::less<>> screens_;
    std::vector<std::string> problems_;
    ScreenLayout missing_;
};

}  // namespace data
