#pragma once

#include <string>

#include "data/MapSet.h"
#include "data/MissionSet.h"

namespace data {

// A top-down drawing of one map area for designers, as SVG: north (+z) up, east (+x) right.
// Shapes are filled footprints, higher ones drawn over lower ones; blocking objects are dashed
// outlines with their names; barrels are red dots; enemy posts are dots coloured by kind and
// labelled with their name and the missions that use them; player starts are arrows along
// their facing with the missions that start there.
class MapPlan {
public:
    static std::string Svg(const AreaMap& area, const MissionSet& missions);
};

}  // namespace data
