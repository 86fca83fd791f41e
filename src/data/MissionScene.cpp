/*
 * Maps areas to their object names and back; the reverse lookup compares against AreaName itself,
 * so both directions share one spelling of each name.
 */
#include "data/MissionScene.h"

namespace data {

std::string_view AreaName(MapArea area) {
    switch (area) {
        case MapArea::Chapter1:
            return "chapter1";
        case MapArea::Chapter2:
            return "chapter2";
        case MapArea::Chapter3:
            return "chapter3";
    }
    return "chapter1";
}

std::optional<MapArea> AreaNamed(std::string_view name) {
    for (MapArea a : kMapAreas)
        if (AreaName(a) == name) return a;
    return std::nullopt;
}

}  // namespace data
