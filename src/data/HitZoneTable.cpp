/*
 * Turns the hit zone JSON into a table of body parts and death settings, checked against the
 * built-in set from Defaults. Read walks the zones, keeps the entries whose part is known and not
 * yet in the table, reads the death settings and last checks what is absent. Defaults serves it
 * three times: as the list of allowed names, as the list of required ones, and as the fallback
 * when no zone came out of a file that was not ok.
 */
#include "data/HitZoneTable.h"

#include <algorithm>

namespace data {

namespace {

HitZoneTable::Zone MakeZone(std::string part, float multiplier, float force) {
    HitZoneTable::Zone z;
    z.part = std::move(part);
    z.damageMultiplier = multiplier;
    z.force = force;
    return z;
}

std::string PartList(const std::vector<HitZoneTable::Zone>& zones) {
    std::string list;
    for (const HitZoneTable::Zone& z : zones)
        list += (list.empty() ? "" : ", ") + z.part;
    return list;
}

}  // namespace

// The names here are also the rule for the data: Read accepts no other part and refuses a table
// that leaves one of them out, so a part added here becomes required in the file.
HitZoneTable HitZoneTable::Defaults() {
    HitZoneTable t;
    Zone head = MakeZone(std::string(kHeadPart), 4.0f, 6.0f);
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

HitZoneTable HitZoneTable::Read(DataFile& file) {
    const HitZoneTable soldier = Defaults();
    HitZoneTable out;
    DataNode root = file.Root();
    // Taken before the members are read; the choice below between the fallback and a refusal rests
    // on it.
    const bool parsed = file.ok();
    if (root.ExpectObject("an object with \"zones\" and \"death\"")) {
        root.AllowOnly({"zones", "death"});
        for (const DataNode& n : root["zones"].Items()) {
            if (!n.ExpectObject("a body part")) continue;
            n.AllowOnly(
                {"part", "damageMultiplier", "force", "headShot", "sloMoChance", "sloMoTime"});
            Zone z;
            z.part = n["part"].String("");
            z.damageMultiplier = n["damageMultiplier"].Float(1.0f, 0.0f, 100.0f);
            // The members tested with Has are optional and keep their default without a message.
            z.force = n.Has("force") ? n["force"].Float(0.0f, 0.0f, 1000.0f) : 0.0f;
            z.headShot = n.Has("headShot") && n["headShot"].Bool(false);
            if (n.Has("sloMoChance")) z.sloMoChance = n["sloMoChance"].Float(0.0f, 0.0f, 1.0f);
            if (n.Has("sloMoTime")) z.sloMoTime = n["sloMoTime"].Float(0.9f, 0.0f, 10.0f);
            // Skipped only after the other members were read, so that their faults are reported
            // too.
            if (z.part.empty()) continue;
            if (soldier.Find(z.part) == nullptr) {
                n["part"].Refuse("\"" + z.part + "\" is not a part of the soldier; his parts are " +
                                 PartList(soldier.zones_));
                continue;
            }
            if (out.Find(z.part) != nullptr) {
                n["part"].Problem("a second entry for \"" + z.part + "\"");
                continue;
            }
            // The zone is kept all the same, so its part is not reported a second time as missing
            // below.
            if (z.headShot && z.part != kHeadPart)
                n["headShot"].Refuse("only the " + std::string(kHeadPart) +
                                     " part counts head shots");
            out.zones_.push_back(std::move(z));
        }
        DataNode d = root["death"];
        if (d.ExpectObject("the death settings")) {
            d.AllowOnly({"sloMoDeathChance", "removeBody", "bodyStayTime", "gunStayTime"});
            out.death_.sloMoDeathChance = d["sloMoDeathChance"].Float(0.0f, 0.0f, 1.0f);
            out.death_.removeBody = d["removeBody"].Bool(true);
            out.death_.bodyStayTime = d["bodyStayTime"].Float(15.0f, 0.0f, 3600.0f);
            out.death_.gunStayTime = d["gunStayTime"].Float(-1.0f, -1.0f, 3600.0f);
        }
    }
    // A file that cannot be read has said so; the soldier's own parts stand in.
    if (out.zones_.empty() && !parsed) {
        HitZoneTable fallback = Defaults();
        // Only the zones come from the defaults; the death settings stay as far as they were read.
        fallback.death_ = out.death_;
        file.problems().Add("", "no body parts; the built-in ones are used");
        return fallback;
    }
    DataNode zones = root["zones"];
    // Returning here gives one message instead of one for each of the soldier's seven parts.
    if (out.zones_.empty()) {
        zones.Refuse("no body parts: every shot would pass through every enemy");
        return out;
    }
    for (const Zone& part : soldier.zones_) {
        if (out.Find(part.part) != nullptr) continue;
        if (part.part == kHeadPart)
            zones.Refuse("no zone for the " + std::string(kHeadPart) +
                         " part: no head shot could ever count");
        else
            zones.Refuse("no zone for the " + part.part + " part: shots would pass through it");
    }
    if (const Zone* head = out.Find(kHeadPart); head != nullptr && !head->headShot)
        zones.Refuse("the " + std::string(kHeadPart) +
                     " zone does not count head shots (\"headShot\": true)");
    return out;
}

// Compares the exact name, case included, and returns null when there is none. The pointer aims
// into zones_, so it lasts only while the table lives and its vector is unchanged.
const HitZoneTable::Zone* HitZoneTable::Find(std::string_view part) const {
    for (const Zone& z : zones_)
        if (z.part == part) return &z;
    return nullptr;
}

}  // namespace data
