#pragma once

#include <fstream>
#include <sstream>
#include <string>

// The data files the game ships, read as text for tests that load or break them.
inline std::string ShippedFile(const std::string& name) {
    std::ifstream in(std::string(FS_DATA_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
