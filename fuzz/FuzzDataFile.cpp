// One data file on arbitrary bytes, the others as shipped: the game's loader must give a
// verdict that holds together and never crash, whatever the file holds. FS_FUZZ_FILE names
// the file the input stands for.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "data/ContentSet.h"
#include "data/EnemyTypes.h"
#include "data/HitZoneTable.h"
#include "data/MapPlan.h"
#include "data/WeaponTable.h"

namespace {

#define FS_NAME_OF(x) #x
#define FS_NAME(x) FS_NAME_OF(x)
constexpr std::string_view kFile = FS_NAME(FS_FUZZ_FILE);

std::string Shipped(const char* name) {
    std::ifstream in(std::string(FS_DATA_DIR) + "/" + name + ".json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static const std::string maps = Shipped("maps"), missions = Shipped("missions");
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    if (kFile == "maps" || kFile == "missions") {
        const data::ContentSet set = kFile == "maps" ? data::ContentSet::Parse(text, missions)
                                                     : data::ContentSet::Parse(maps, text);
        // A clean report starts every mission: a refused one is always explained.
        if (set.report().ok() && set.report().StartableCount() != data::kMissionCount) std::abort();
        for (const data::AreaMap& area : set.maps().areas)
            if (data::MapPlan::Svg(area, set.missions()).empty()) std::abort();
    } else if (kFile == "enemies") {
        const data::EnemyTypes types = data::EnemyTypes::Parse(text, "enemies.json");
        if (!(types.Find("rifleman").fireInterval > 0.0f)) std::abort();
    } else if (kFile == "weapons") {
        (void)data::WeaponTable::Parse(text, "weapons.json");
    } else {
        const data::HitZoneTable zones = data::HitZoneTable::Parse(text, "hitzones.json");
        if (zones.zones().empty()) std::abort();
    }
    return 0;
}
