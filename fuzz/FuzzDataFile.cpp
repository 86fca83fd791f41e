// One data file on arbitrary bytes: the game's reader must give a verdict that holds together
// and never crash, whatever the file holds. FS_FUZZ_FILE names the file the input stands for;
// maps and missions are checked with the other files as shipped.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "data/ContentSet.h"
#include "data/MapPlan.h"

namespace {

#define FS_NAME_OF(x) #x
#define FS_NAME(x) FS_NAME_OF(x)

std::string Shipped(const char* name) {
    std::ifstream in(std::string(FS_DATA_DIR) + "/" + name + ".json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const data::DataTexts& ShippedTexts() {
    static const data::DataTexts texts{Shipped("maps"), Shipped("missions"), Shipped("enemies"),
                                       Shipped("weapons"), Shipped("hitzones")};
    return texts;
}

// The three small tables alone: checking them against the shipped maps and missions as well
// would spend nearly every run on the large files the input does not touch.
bool SmallTable(std::string_view text) {
    const std::string_view file = FS_NAME(FS_FUZZ_FILE);
    if (file == "enemies") {
        const data::EnemyTypes types = data::EnemyTypes::Parse(text, "enemies.json");
        if (!(types.Find("rifleman").fireInterval > 0.0f)) std::abort();
    } else if (file == "weapons") {
        const data::WeaponTable weapons = data::WeaponTable::Parse(text, "weapons.json");
        // A table that is not refused arms every slot.
        if (!weapons.refused() && weapons.ForNumber(data::WeaponTable::kGunCount) == nullptr)
            std::abort();
        (void)data::ShopTable::Parse(text, "weapons.json");
    } else if (file == "hitzones") {
        const data::HitZoneTable zones = data::HitZoneTable::Parse(text, "hitzones.json");
        if (!zones.refused() && zones.Find(data::HitZoneTable::kHeadPart) == nullptr) std::abort();
    } else {
        return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    if (SmallTable(input)) return 0;
    data::DataTexts texts = ShippedTexts();
    texts.FS_FUZZ_FILE.assign(input);
    const data::ContentSet set = data::ContentSet::Parse(texts);
    const data::ContentReport& report = set.report();
    // A clean report starts every mission: a refused one is always explained.
    if (report.ok() && report.StartableCount() != data::kMissionCount) std::abort();
    // What the scene builder takes for granted of a mission it may start.
    for (int n = 1; n <= data::kMissionCount; ++n) {
        if (!report.CanStart(n)) continue;
        const data::Mission* mission = set.missions().Find(n);
        if (mission == nullptr) std::abort();
        const data::AreaMap& area = set.maps().Area(mission->scene.area);
        if (area.FindBlock(mission->scene.block) == nullptr ||
            area.FindBarrelGroup(mission->scene.barrels) == nullptr)
            std::abort();
        for (const data::EnemySpawn& enemy : mission->enemies)
            if (area.FindPost(enemy.post) == nullptr || !set.enemyTypes().Has(enemy.type))
                std::abort();
    }
    for (const data::AreaMap& area : set.maps().areas)
        if (data::MapPlan::Svg(area, set.missions()).empty()) std::abort();
    return 0;
}
