#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "data/ContentSet.h"

// The data files the game ships, read as text for tests that load or break them.
inline std::string ShippedFile(const std::string& name) {
    std::ifstream in(std::string(FS_DATA_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// All five, for a test that replaces one or two of them.
inline data::DataTexts ShippedTexts() {
    return {ShippedFile("maps.json"), ShippedFile("missions.json"), ShippedFile("enemies.json"),
            ShippedFile("weapons.json"), ShippedFile("hitzones.json")};
}

// The content of these maps and missions with the shipped enemies, weapons and hit zones.
inline data::ContentSet ParseWithShipped(const std::string& maps, const std::string& missions) {
    data::DataTexts texts = ShippedTexts();
    texts.maps = maps;
    texts.missions = missions;
    return data::ContentSet::Parse(texts);
}
