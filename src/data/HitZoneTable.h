#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/DataTable.h"

namespace data {

// The numbers of an enemy's body parts and of his death, from data/hitzones.json: each part's
// damage multiplier and push, which part announces head shots (with its slow-motion chance),
// and how corpses and dropped guns stay. A file that cannot be read gives the defaults below
// with a message. A part the soldier does not have, a part of his left without a zone (shots
// would pass through it) or no head zone (no head shot could ever count) refuses the table.
class HitZoneTable : public DataTable<HitZoneTable> {
public:
    struct Zone {
        std::string part;
        float damageMultiplier = 1.0f;
        float force = 0.0f;
        bool headShot = false;
        float sloMoChance = 0.0f;
        float sloMoTime = 0.9f;
    };
    struct Death {
        float sloMoDeathChance = 0.0f;
        bool removeBody = true;
        float bodyStayTime = 15.0f;
        float gunStayTime = -1.0f;
    };

    // The part every head shot is judged by.
    static constexpr std::string_view kHeadPart = "NeckHead";

    // The parts of the kit's soldier with the multipliers a designer would start from.
    static HitZoneTable Defaults();

    const std::vector<Zone>& zones() const { return zones_; }
    const Death& death() const { return death_; }
    const Zone* Find(std::string_view part) const;

private:
    friend class DataTable<HitZoneTable>;
    static HitZoneTable Read(DataFile& file);

    std::vector<Zone> zones_;
    Death death_;
};

}  // namespace data
