/*
 * Turns the "weapons" list of a data file into WeaponSpec entries and checks that the set is
 * complete. For each entry ReadWeapon takes the name and kind, has CheckKnown look for unknown
 * keys, lets ReadUpgrades fill the level figures, and then runs the three field lists through
 * ReadFields before reading the remaining members one by one. Read uses Find and ForNumber on the
 * partly filled table to detect duplicates, so these lookups serve loading as well as later
 * callers. The checks for missing guns come last, when the whole list has been seen.
 */
#include "data/WeaponTable.h"

#include <algorithm>
#include <array>

#include "data/ModelParts.h"
#include "data/PhysicsLayers.h"
#include "data/SoundName.h"

namespace data {

namespace {

// The numeric and switch fields a weapon entry may set, each with the range a designer may
// give it. One list serves the reading and the check for misspelt names.
struct FloatField {
    const char* name;
    // A pointer to member says which field of WeaponTuning the row sets, so one loop can serve
    // every field of this type.
    float WeaponTuning::*member;
    float min, max;
};
struct IntField {
    const char* name;
    int WeaponTuning::*member;
    int min, max;
};
// A switch has no range, so a row is just the key and the member.
struct BoolField {
    const char* name;
    bool WeaponTuning::*member;
};

using T = WeaponTuning;
// A shared upper limit for distances, forces and other values that have no tighter bound of their
// own.
constexpr float kBig = 100000.0f;

// The array takes its size from its rows, so adding a row is enough for the field to be both read
// and accepted by CheckKnown. The string must match the JSON key exactly, including capitals as in
// "PullAnimSpeed". Rows with a minimum of 0.01 keep zero and negative values out.
constexpr std::array kFloats{
    FloatField{"range", &T::range, 0.0f, kBig},
    FloatField{"fireRate", &T::fireRate, 0.01f, 60.0f},
    FloatField{"shotSpread", &T::shotSpread, 0.0f, 1.0f},
    FloatField{"reloadTime", &T::reloadTime, 0.0f, 30.0f},
    FloatField{"reloadAnimSpeed", &T::reloadAnimSpeed, 0.01f, 10.0f},
    FloatField{"readyTime", &T::readyTime, 0.0f, 10.0f},
    FloatField{"readyAnimSpeed", &T::readyAnimSpeed, 0.01f, 10.0f},
    FloatField{"offhandThrowReadyMod", &T::offhandThrowReadyMod, 0.0f, 1.0f},
    FloatField{"fireAnimSpeed", &T::fireAnimSpeed, 0.01f, 10.0f},
    FloatField{"fireAnimFadeSpeed", &T::fireAnimFadeSpeed, 0.0f, 5.0f},
    FloatField{"kickUp", &T::kickUp, 0.0f, 90.0f},
    FloatField{"kickSide", &T::kickSide, 0.0f, 90.0f},
    FloatField{"viewClimbUp", &T::viewClimbUp, 0.0f, 90.0f},
    FloatField{"viewClimbSide", &T::viewClimbSide, 0.0f, 90.0f},
    FloatField{"viewClimbRight", &T::viewClimbRight, -90.0f, 90.0f},
    FloatField{"viewKickIncrease", &T::viewKickIncrease, 0.01f, 100.0f},
    FloatField{"aimDirRecoilIncrease", &T::aimDirRecoilIncrease, 0.01f, 100.0f},
    FloatField{"fireVol", &T::fireVol, 0.0f, 1.0f},
    FloatField{"muzzleLightDelay", &T::muzzleLightDelay, 0.0f, 5.0f},
    FloatField{"muzzleLightReduction", &T::muzzleLightReduction, 0.0f, kBig},
    FloatField{"smokeForward", &T::smokeForward, -10.0f, 10.0f},
    FloatField{"tracerDist", &T::tracerDist, 0.0f, kBig},
    FloatField{"tracerSwimDist", &T::tracerSwimDist, 0.0f, kBig},
    FloatField{"shellEjectDelay", &T::shellEjectDelay, 0.0f, 5.0f},
    FloatField{"shellUp", &T::shellUp, -10.0f, 10.0f},
    FloatField{"shellSide", &T::shellSide, -10.0f, 10.0f},
    FloatField{"shellForward", &T::shellForward, -10.0f, 10.0f},
    FloatField{"shellForce", &T::shellForce, 0.0f, 100.0f},
    FloatField{"shellRotateUp", &T::shellRotateUp, 0.0f, 100.0f},
    FloatField{"shellRotateSide", &T::shellRotateSide, 0.0f, 100.0f},
    FloatField{"meleeSwingDelay", &T::meleeSwingDelay, 0.0f, 5.0f},
    FloatField{"offhandMeleeDelay", &T::offhandMeleeDelay, 0.0f, 5.0f},
    FloatField{"offhandMeleeRange", &T::offhandMeleeRange, 0.0f, 20.0f},
    FloatField{"offhandMeleeDamage", &T::offhandMeleeDamage, 0.0f, kBig},
    FloatField{"meleeAttackTime", &T::meleeAttackTime, 0.0f, 5.0f},
    FloatField{"meleeAnimSpeed", &T::meleeAnimSpeed, 0.01f, 10.0f},
    FloatField{"projSpawnForward", &T::projSpawnForward, 0.0f, 10.0f},
    FloatField{"projectileForce", &T::projectileForce, 0.0f, kBig},
    FloatField{"minimumProjForce", &T::minimumProjForce, 0.0f, kBig},
    FloatField{"projRotUp", &T::projRotUp, 0.0f, kBig},
    FloatField{"projRotSide", &T::projRotSide, 0.0f, kBig},
    FloatField{"fuseTime", &T::fuseTime, 0.0f, 60.0f},
    FloatField{"maxHoldTime", &T::maxHoldTime, 0.01f, 60.0f},
    FloatField{"pullTime", &T::pullTime, 0.0f, 10.0f},
    FloatField{"releaseTime", &T::releaseTime, 0.0f, 10.0f},
    FloatField{"PullAnimSpeed", &T::PullAnimSpeed, 0.01f, 10.0f},
    FloatField{"CamPullAnim1speed", &T::CamPullAnim1speed, 0.01f, 10.0f},
    FloatField{"CamPullAnim2speed", &T::CamPullAnim2speed, 0.01f, 10.0f},
    FloatField{"CamReleaseAnim1speed", &T::CamReleaseAnim1speed, 0.01f, 10.0f},
    FloatField{"CamReleaseAnim2speed", &T::CamReleaseAnim2speed, 0.01f, 10.0f},
    FloatField{"rollSwayAmt", &T::rollSwayAmt, 0.0f, 360.0f},
    FloatField{"zoomRollBob", &T::zoomRollBob, 0.0f, 360.0f},
    FloatField{"walkRollBob", &T::walkRollBob, 0.0f, 360.0f},
    FloatField{"sprintRollBob", &T::sprintRollBob, 0.0f, 360.0f},
    FloatField{"rollSmoothSpeed", &T::rollSmoothSpeed, 0.0f, 10.0f},
    FloatField{"strafeRoll", &T::strafeRoll, 0.0f, 360.0f},
    FloatField{"blockRoll", &T::blockRoll, 0.0f, 360.0f},
    FloatField{"backstabRoll", &T::backstabRoll, 0.0f, 360.0f},
    FloatField{"zoomFOV", &T::zoomFOV, 1.0f, 179.0f},
    FloatField{"zoomSensitivity", &T::zoomSensitivity, 0.01f, 10.0f},
    FloatField{"weaponUnzoomXPosition", &T::weaponUnzoomXPosition, -0.5f, 0.5f},
    FloatField{"weaponUnzoomYPosition", &T::weaponUnzoomYPosition, -0.5f, 0.5f},
    FloatField{"weaponUnzoomZPosition", &T::weaponUnzoomZPosition, -0.5f, 0.5f},
    FloatField{"weaponZoomXPosition", &T::weaponZoomXPosition, -0.5f, 0.5f},
    FloatField{"weaponZoomYPosition", &T::weaponZoomYPosition, -0.5f, 0.5f},
    FloatField{"weaponZoomZPosition", &T::weaponZoomZPosition, -0.5f, 0.5f},
};

// Same form as kFloats, but with whole-number bounds. projectileCount starts at 1, so a file
// cannot set a shot with no projectile.
constexpr std::array kInts{
    IntField{"ammo", &T::ammo, 0, 100000},
    IntField{"maxAmmo", &T::maxAmmo, 0, 100000},
    IntField{"bulletsPerClip", &T::bulletsPerClip, 0, 10000},
    IntField{"damage", &T::damage, 0, 1000000},
    IntField{"force", &T::force, 0, 1000000},
    IntField{"projectileCount", &T::projectileCount, 1, 64},
    IntField{"burstShots", &T::burstShots, 0, 100},
    IntField{"shotsBeforeRecoil", &T::shotsBeforeRecoil, 0, 1000},
    IntField{"shellDuration", &T::shellDuration, 0, 600},
};

// bulletsToReload, bulletMask and the two pool indices have no row in these lists, so using their
// names as keys is reported as unknown.
constexpr std::array kBools{
    BoolField{"doReload", &T::doReload},
    BoolField{"nonReloadWeapon", &T::nonReloadWeapon},
    BoolField{"unarmed", &T::unarmed},
    BoolField{"semiAuto", &T::semiAuto},
    BoolField{"burstFire", &T::burstFire},
    BoolField{"fireModeSelectable", &T::fireModeSelectable},
    BoolField{"burstAndAuto", &T::burstAndAuto},
    BoolField{"fireableUnderwater", &T::fireableUnderwater},
    BoolField{"silentShots", &T::silentShots},
    BoolField{"PistolSprintAnim", &T::PistolSprintAnim},
    BoolField{"useWeaponKick", &T::useWeaponKick},
    BoolField{"useViewClimb", &T::useViewClimb},
    BoolField{"useRecoilIncrease", &T::useRecoilIncrease},
    BoolField{"useTracers", &T::useTracers},
    BoolField{"spawnShell", &T::spawnShell},
    BoolField{"offhandMeleeAttack", &T::offhandMeleeAttack},
    BoolField{"meleeIfNoAmmo", &T::meleeIfNoAmmo},
    BoolField{"allowDownwardMelee", &T::allowDownwardMelee},
    BoolField{"pullProjectileForce", &T::pullProjectileForce},
    BoolField{"fireOnRelease", &T::fireOnRelease},
    BoolField{"doCamPullAnim1", &T::doCamPullAnim1},
    BoolField{"doCamPullAnim2", &T::doCamPullAnim2},
    BoolField{"doCamReleaseAnim1", &T::doCamReleaseAnim1},
    BoolField{"doCamReleaseAnim2", &T::doCamReleaseAnim2},
    BoolField{"doWeaponRoll", &T::doWeaponRoll},
    BoolField{"zoomIsBlock", &T::zoomIsBlock},
    BoolField{"canZoom", &T::canZoom},
};

// Members of an entry that are not tuning numbers.
constexpr std::array<std::string_view, 23> kOtherFields{
    "name",         "kind",         "number",         "upgrades",
    "bulletLayers", "projectile",   "schedulingTime", "firingPauseMinimumTime",
    "tracerOffset", "shellScale",   "fireSnd",        "meleeSnd",
    "reloadSnd",    "noammoSnd",    "readySnd",       "pullSnd",
    "model",        "holdPosition", "muzzle",         "shellEject",
    "kickBack",     "reloadDip",    "smokeSize"};

// Sets every listed field the entry has, each read by read(node, current value, field).
template <class Fields, class Read>
void ReadFields(const DataNode& n, WeaponTuning& t, const Fields& fields, Read read) {
    // The member's present value is passed as the fallback, and a key the entry lacks is skipped,
    // so the default from WeaponTuning survives in that case.
    for (const auto& f : fields)
        if (n.Has(f.name)) t.*f.member = read(n[f.name], t.*f.member, f);
}

// Reports each key found in none of the four lists and lets reading go on. A member that
// ReadWeapon reads by hand must therefore also be in kOtherFields, or correct files would be
// reported.
void CheckKnown(const DataNode& n) {
    for (const std::string& key : n.Keys()) {
        auto named = [&](const auto& f) { return key == f.name; };
        bool known = std::any_of(kFloats.begin(), kFloats.end(), named) ||
                     std::any_of(kInts.begin(), kInts.end(), named) ||
                     std::any_of(kBools.begin(), kBools.end(), named) ||
                     std::find(kOtherFields.begin(), kOtherFields.end(), key) != kOtherFields.end();
        if (!known) n[key].Problem("a known weapon field (this name is not one)");
    }
}

// A gun's number and what each upgrade level gives it. The number fixes the store keys of its
// ownership and levels, so the kind must agree with it: 1..5 are assault rifles, 6..10 sniper
// rifles. The grenade has neither.
void ReadUpgrades(const DataNode& n, WeaponSpec& w) {
    // A reference into the weapon's tuning, so the writes below land directly in the spec.
    WeaponStats& stats = w.tuning.upgrades;
    // Returning here leaves weaponNumber at 0, the value that makes the level lookups of
    // WeaponStats give nothing and keeps the grenade out of ForNumber.
    if (w.kind == WeaponKind::Grenade) {
        if (n.Has("number")) n["number"].Problem("the grenade has no weapon number");
        if (n.Has("upgrades")) n["upgrades"].Problem("the grenade has no upgrades");
        return;
    }
    const bool rifle = w.kind == WeaponKind::Rifle;
    // The kind selects the range, so a sniper numbered 3 falls outside 6..10 and reads as 0. The
    // gun then fills no numbered slot, and Read refuses the table unless another gun has that
    // number.
    stats.weaponNumber = n["number"].Int(0, rifle ? 1 : 6, rifle ? 5 : 10);
    const DataNode up = n["upgrades"];
    if (!up.ExpectObject("the figures of upgrade levels 1..5 {damage, range, magazine}")) return;
    up.AllowOnly({"damage", "range", "magazine"});
    // Generic over the row and the reader because damage and magazine hold int while range holds
    // float. The reader brings the limits for its row.
    auto row = [&](const char* key, auto& out, auto read) {
        // The expected length is passed to Items, and the loop is bounded by both sizes, so a list
        // of another length cannot write past the row.
        std::vector<DataNode> levels = up[key].Items(WeaponStats::kLevels);
        for (std::size_t i = 0; i < levels.size() && i < out.size(); ++i)
            out[i] = read(levels[i]);
    };
    // Element i belongs to level i + 1: in [10, 12, 14, 16, 18] the 14 at index 2 is the damage of
    // level 3.
    row("damage", stats.damage, [](const DataNode& v) { return v.Int(1, 0, 1000000); });
    row("range", stats.range, [](const DataNode& v) { return v.Float(1.0f, 0.0f, kBig); });
    // A magazine must hold at least one round, whereas damage and range may be 0.
    row("magazine", stats.magazine, [](const DataNode& v) { return v.Int(1, 1, 10000); });
}

// Builds one weapon from defaults and overwrites what the entry sets. It returns a spec even when
// parts are faulty; Read decides whether the entry is kept.
WeaponSpec ReadWeapon(const DataNode& n) {
    WeaponSpec w;
    T& t = w.tuning;
    w.name = n["name"].String("");
    // The index of the choice is cast straight to WeaponKind, so these strings must keep the order
    // of the enum: "sniper" is index 1 and WeaponKind::Sniper is 1. The fallback 0 means a rifle.
    w.kind = static_cast<WeaponKind>(n["kind"].Choice({"rifle", "sniper", "grenade"}, 0));
    CheckKnown(n);
    // Must come after the kind is set, since the kind decides whether a number is allowed and in
    // which range.
    ReadUpgrades(n, w);
    // The three calls differ in the reader they pass: this one and the next hand on the row's
    // limits, and the switch reader ignores its row.
    ReadFields(n, t, kFloats, [](const DataNode& v, float now, const FloatField& f) {
        return v.Float(now, f.min, f.max);
    });
    ReadFields(n, t, kInts, [](const DataNode& v, int now, const IntField& f) {
        return v.Int(now, f.min, f.max);
    });
    ReadFields(n, t, kBools,
               [](const DataNode& v, bool now, const BoolField&) { return v.Bool(now); });
    // This field and the next are double, which a float member pointer cannot address, so they are
    // read outside kFloats and converted both ways.
    if (n.Has("schedulingTime"))
        t.schedulingTime =
            n["schedulingTime"].Float(static_cast<float>(t.schedulingTime), 0.0f, 1.0f);
    if (n.Has("firingPauseMinimumTime"))
        t.firingPauseMinimumTime = n["firingPauseMinimumTime"].Float(
            static_cast<float>(t.firingPauseMinimumTime), 0.0f, 1.0f);
    if (n.Has("tracerOffset")) t.tracerOffset = n["tracerOffset"].Vec3(t.tracerOffset);
    if (n.Has("shellScale")) t.shellScale = n["shellScale"].Vec3(t.shellScale);
    // The list replaces the mask instead of adding to it, hence the reset to 0. Each layer number
    // sets one bit: layers 0 and 8 give 1 | 256 = 257. The limit of 31 keeps the shift within the
    // 32 bits of the mask.
    if (n.Has("bulletLayers")) {
        t.bulletMask = 0;
        for (const DataNode& layer : n["bulletLayers"].Items())
            t.bulletMask |= 1u << static_cast<unsigned>(layer.Int(0, 0, 31));
    }
    // A gun whose shots cannot strike the enemy layer leaves the player unable to hit anyone.
    if (w.kind != WeaponKind::Grenade && (t.bulletMask & (1u << layers::kEnemy)) == 0)
        n["bulletLayers"].Refuse("the shots of " + (w.name.empty() ? "this gun" : w.name) +
                                 " would never strike an enemy: the layers must include " +
                                 std::to_string(layers::kEnemy) + " (enemy)");
    // The pool entry of a thrown weapon is made by the scene; the file only says it throws.
    if (n.Has("projectile") && n["projectile"].Bool(false)) t.projectilePoolIndex = 1;
    // No Has check is needed for the sounds, because SoundName returns an empty name for an absent
    // field.
    w.fireSnd = SoundName(n["fireSnd"]);
    w.meleeSnd = SoundName(n["meleeSnd"]);
    w.reloadSnd = SoundName(n["reloadSnd"]);
    w.noammoSnd = SoundName(n["noammoSnd"]);
    w.readySnd = SoundName(n["readySnd"]);
    w.pullSnd = SoundName(n["pullSnd"]);
    // The points and sizes below start from the defaults in WeaponSpec, which are also passed as
    // fallbacks.
    if (n.Has("holdPosition")) w.holdPosition = n["holdPosition"].Vec3(w.holdPosition);
    if (n.Has("muzzle")) w.muzzle = n["muzzle"].Vec3(w.muzzle);
    if (n.Has("shellEject")) w.shellEject = n["shellEject"].Vec3(w.shellEject);
    if (n.Has("kickBack")) w.kickBack = n["kickBack"].Float(w.kickBack, 0.0f, 1.0f);
    if (n.Has("reloadDip")) w.reloadDip = n["reloadDip"].Float(w.reloadDip, 0.0f, 1.0f);
    if (n.Has("smokeSize")) w.smokeSize = n["smokeSize"].Float(w.smokeSize, 0.0f, 0.5f);
    w.model = ModelParts::Read(n["model"]);
    return w;
}

}  // namespace

// Problem marks a fault that loading can live with; Refuse is kept for a table that would leave
// the player without a usable weapon.
WeaponTable WeaponTable::Read(DataFile& file) {
    WeaponTable out;
    DataNode root = file.Root();
    if (root.ExpectObject("an object with \"weapons\"")) {
        // "shop" is the store's catalogue, read by ShopTable.
        root.AllowOnly({"weapons", "shop"});
        for (const DataNode& n : root["weapons"].Items()) {
            if (!n.ExpectObject("a weapon")) continue;
            WeaponSpec w = ReadWeapon(n);
            // Checked before the duplicate tests, so an unnamed entry claims neither a name nor a
            // weapon number.
            if (w.name.empty()) continue;  // reported by the read of "name"
            // The first weapon of a name stays and the later one is dropped whole, before its
            // number is compared.
            if (out.Find(w.name) != nullptr) {
                n["name"].Problem("a second weapon named \"" + w.name + "\"");
                continue;
            }
            // The number 0 means no upgrades and may be shared, so it is left out of the
            // comparison.
            const int number = w.tuning.upgrades.weaponNumber;
            if (number != 0 && out.ForNumber(number) != nullptr) {
                n["number"].Problem("weapon number " + std::to_string(number) + " is also " +
                                    out.ForNumber(number)->name + "'s");
                // Unlike a repeated name, a repeated number does not drop the weapon. It stays
                // reachable through Find but loses its level figures, and ForNumber keeps giving
                // the earlier gun.
                w.tuning.upgrades.weaponNumber = 0;
            }
            // Moved last, since the checks above still read w. Growing the vector can move its
            // elements, so a pointer from Find or ForNumber must not be held across this line.
            out.weapons_.push_back(std::move(w));
        }
    }
    // Every gun the store can equip must be there, or that slot would be carried empty.
    DataNode list = root["weapons"];
    // An empty table gets one refusal in place of ten, one for each number.
    if (out.weapons_.empty()) {
        list.Refuse("no weapons: the player would enter every mission unarmed");
    } else {
        // Looks up each number from 1 to 10, so a file lacking guns 4 and 9 is told of both in one
        // load.
        for (int number = 1; number <= kGunCount; ++number)
            if (out.ForNumber(number) == nullptr)
                list.Refuse("no gun with weapon number " + std::to_string(number) +
                            "; a player who equips it would carry nothing");
    }
    return out;
}

// Weapons without upgrades carry the number 0, so without this test ForNumber(0) would return the
// first of them, such as the grenade.
const WeaponSpec* WeaponTable::ForNumber(int number) const {
    if (number < 1) return nullptr;
    for (const WeaponSpec& w : weapons_)
        if (w.tuning.upgrades.weaponNumber == number) return &w;
    return nullptr;
}

// Compares the whole name, with case. Read keeps names unique and not empty, so there is at most
// one match and an empty name finds nothing. The pointer belongs to the table and ends with it.
const WeaponSpec* WeaponTable::Find(std::string_view name) const {
    for (const WeaponSpec& w : weapons_)
        if (w.name == name) return &w;
    return nullptr;
}

}  // namespace data
