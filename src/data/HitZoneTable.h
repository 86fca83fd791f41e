#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace data {

class DataFile;

// The numbers of an enemy's body parts and of his death, from data/hitzones.json: each part's
// damage multiplier and push, which part announces head shots (with its slow-motion chance),
// and how corpses and dropped guns stay. A broken file gives the defaults below with a message.
class HitZoneTable {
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

    static HitZoneTable Load(const std::string& filePath);
    static HitZoneTable Parse(std::string_view text, std::string name);
    // The parts of the kit's soldier with the multipliers a designer would start from.
    static HitZoneTable Defaults();

    const std::vector<Zone>& zones() const { return zones_; }
    const Death& death() const { return death_; }
    const Zone* Find(std::string_view part) const;
    const std::vector<std::string>& problems() const { return problems_; }

private:
    static HitZoneTable Parse(data::DataFile& file);

    std::vector<Zone> zones_;
    Death death_;
    std::vector<std::string> problems_;
};

}  // namespace data
