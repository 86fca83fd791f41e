#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/DataTable.h"
#include "data/WeaponTuning.h"
#include "platform/engine/Math.h"
#include "platform/engine/render/PartModel.h"

namespace data {

// One solid of a weapon's visible model, in the model's own axes (the barrel along +Z).
using WeaponModelPart = engine::ModelPart;

enum class WeaponKind { Rifle, Sniper, Grenade };

// A carried weapon as data/weapons.json describes it: its tuning, its sounds (names of the
// engine's generated sounds; empty for none), the solids of its model and the points on it.
struct WeaponSpec {
    std::string name;
    WeaponKind kind = WeaponKind::Rifle;
    WeaponTuning tuning;
    std::string fireSnd, meleeSnd, reloadSnd, noammoSnd, readySnd, pullSnd;
    std::vector<WeaponModelPart> model;
    engine::Vec3 holdPosition{0.13f, -0.15f, 0.4f};  // under the weapon holder
    engine::Vec3 muzzle{0.0f, 0.0f, 0.5f};           // in the model's axes
    engine::Vec3 shellEject{0.03f, 0.03f, 0.1f};
    float kickBack = 0.03f;   // how far the fire clip throws the model back
    float reloadDip = 0.08f;  // how far the reload clip lowers it
    float smokeSize = 0.03f;  // the muzzle's puff of smoke across at the start, metres
};

// The carried weapons (data/weapons.json). A broken file or entry is reported with the file
// and the JSON path and leaves that value at its default; an entry without a usable name is
// dropped. No weapons, a gun missing from the ten, or a gun that cannot hit an enemy refuses
// the table. Each entry is read field by field from lists of names, so a new field of the
// weapon (a price, a shop name) is one more line in WeaponTable.cpp.
class WeaponTable : public DataTable<WeaponTable> {
public:
    // The guns the store can equip: weapon numbers 1..kGunCount.
    static constexpr int kGunCount = 10;

    const std::vector<WeaponSpec>& weapons() const { return weapons_; }
    // The weapon of that object name, or nullptr.
    const WeaponSpec* Find(std::string_view name) const;
    // The gun of weapon number 1..10, or nullptr.
    const WeaponSpec* ForNumber(int number) const;

private:
    friend class DataTable<WeaponTable>;
    static WeaponTable Read(DataFile& file);
    std::vector<WeaponSpec> weapons_;
};

}  // namespace data
