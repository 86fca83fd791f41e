// One data file on arbitrary bytes, the other four as shipped: the game's loader must give a
// verdict that holds together and never crash, whatever the file holds. FS_FUZZ_FILE names
// the file the input stands for.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "data/ContentSet.h"
#include "data/MapPlan.h"

namespace {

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    data::DataTexts texts = ShippedTexts();
    texts.FS_FUZZ_FILE.assign(reinterpret_cast<const char*>(bytes), size);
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
    if (report.CanStart(1) && (set.weapons().ForNumber(1) == nullptr ||
                               set.hitZones().Find(data::HitZoneTable::kHeadPart) == nullptr))
        std::abort();
    for (const data::AreaMap& area : set.maps().areas)
        if (data::MapPlan::Svg(area, set.missions()).empty()) std::abort();
    return 0;
}
