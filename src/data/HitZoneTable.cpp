#include "data/HitZoneTable.h"

#include "data/DataFile.h"

namespace data {

namespace {

HitZoneTable::Zone MakeZone(std::string part, float multiplier, float force) {
    HitZoneTable::Zone z;
    z.part = std::move(part);
    z.damageMultiplier = multiplier;
    z.force = force;
    return z;
}

}  // namespace

HitZoneTable HitZoneTable::Defaults() {
    HitZoneTable t;
    Zone head = MakeZone("NeckHead", 4.0f, 6.0f);
    head.headShot = true;
    t.zones_ = {head,
                MakeZone("Chest", 1.0f, 4.0f),
                MakeZone("Hips", 0.9f, 4.0f),
                MakeZone("LeftArm", 0.5f, 2.0f),
                MakeZone("RightArm", 0.5f, 2.0f),
                MakeZone("LeftLeg", 0.6f, 3.0f),
                MakeZone("RightLeg", 0.6f, 3.0f)};
    return t;
}

HitZoneTable HitZoneTable::Load(const std::string& filePath) {
    data::DataFile file = data::DataFile::Load(filePath);
    return Parse(file);
}

HitZoneTable HitZoneTable::Parse(std::string_view text, std::string name) {
    data::DataFile file = data::DataFile::Parse(text, std::move(name));
    return Parse(file);
}

HitZoneTable HitZoneTable::Parse(data::DataFile& file) {
    HitZoneTable out;
    data::DataNode root = file.Root();
    if (root.ExpectObject("an object with \"zones\" and \"death\"")) {
        root.AllowOnly({"zones", "death"});
        for (const data::DataNode& n : root["zones"].Items()) {
            if (!n.ExpectObject("a body part")) continue;
            n.AllowOnly(
                {"part", "damageMultiplier", "force", "headShot", "sloMoChance", "sloMoTime"});
            Zone z;
            z.part = n["part"].String("");
            z.damageMultiplier = n["damageMultiplier"].Float(1.0f, 0.0f, 100.0f);
            z.force = n.Has("force") ? n["force"].Float(0.0f, 0.0f, 1000.0f) : 0.0f;
            z.headShot = n.Has("headShot") && n["headShot"].Bool(false);
            if (n.Has("sloMoChance")) z.sloMoChance = n["sloMoChance"].Float(0.0f, 0.0f, 1.0f);
            if (n.Has("sloMoTime")) z.sloMoTime = n["sloMoTime"].Float(0.9f, 0.0f, 10.0f);
            if (z.part.empty()) continue;
            if (out.Find(z.part) != nullptr) {
                n["part"].Problem("a second entry for \"" + z.part + "\"");
                continue;
            }
            out.zones_.push_back(std::move(z));
        }
        data::DataNode d = root["death"];
        if (d.ExpectObject("the death settings")) {
            d.AllowOnly({"sloMoDeathChance", "removeBody", "bodyStayTime", "gunStayTime"});
            out.death_.sloMoDeathChance = d["sloMoDeathChance"].Float(0.0f, 0.0f, 1.0f);
            out.death_.removeBody = d["removeBody"].Bool(true);
            out.death_.bodyStayTime = d["bodyStayTime"].Float(15.0f, 0.0f, 3600.0f);
            out.death_.gunStayTime = d["gunStayTime"].Float(-1.0f, -1.0f, 3600.0f);
        }
    }
    out.problems_ = file.problems().messages();
    if (out.zones_.empty()) {
        HitZoneTable fallback = Defaults();
        fallback.death_ = out.death_;
        fallback.problems_ = out.problems_;
        fallback.problems_.push_back(file.problems().file() +
                                     ": no body parts; the built-in ones are used");
        return fallback;
    }
    return out;
}

const HitZoneTable::Zone* HitZoneTable::Find(std::string_view part) const {
    for (const Zone& z : zones_)
        if (z.part == part) return &z;
    return nullptr;
}

}  // namespace data
