/*
 * Reads the enemy types into a list and looks them up by name. Read, called through DataTable's
 * Load and Parse, starts each entry from a default-built EnemyType and replaces what the file
 * gives, using ReadLook for the outfit. Faults are recorded in the file and do not stop the pass.
 * Has and Find then search the finished list in file order.
 */
#include "data/EnemyTypes.h"

#include <algorithm>

#include "data/ModelParts.h"
#include "data/SoundName.h"

namespace data {

namespace {

// How the type is dressed; a value left out keeps the rifleman's.
shooter::SoldierLook ReadLook(const DataNode& n) {
    // Starts from the defaults, and each is replaced only if its key is present; reading without
    // the Has test would report every omitted field as missing.
    shooter::SoldierLook look;
    if (!n.ExpectObject("a soldier's look {headgear, headgearColor, vest, skin, backpack, "
                        "heavyArmour, gun}"))
        return look;
    n.AllowOnly({"headgear", "headgearColor", "vest", "skin", "backpack", "heavyArmour", "gun"});
    // The index from Choice is cast straight to the enum, so these texts must stay in the order of
    // Headgear's values. An unknown text is reported and gives index 0.
    if (n.Has("headgear"))
        look.headgear =
            static_cast<shooter::Headgear>(n["headgear"].Choice({"helmet", "cap", "boonie"}, 0));
    if (n.Has("headgearColor")) look.headgearColor = n["headgearColor"].Colour(look.headgearColor);
    if (n.Has("vest")) look.vestColor = n["vest"].Colour(look.vestColor);
    if (n.Has("skin")) look.skinColor = n["skin"].Colour(look.skinColor);
    if (n.Has("backpack")) look.backpack = n["backpack"].Bool(false);
    if (n.Has("heavyArmour")) look.heavyArmour = n["heavyArmour"].Bool(false);
    if (n.Has("gun")) look.gun = ModelParts::Read(n["gun"]);
    return look;
}

}  // namespace

EnemyTypes EnemyTypes::Read(DataFile& file) {
    EnemyTypes out;
    DataNode root = file.Root();
    if (root.ExpectObject("an object with \"types\"")) {
        root.AllowOnly({"types"});
        for (const DataNode& n : root["types"].Items()) {
            // A non-object entry is reported once and skipped, rather than once per field.
            if (!n.ExpectObject("an enemy type")) continue;
            n.AllowOnly({"name", "about", "sightRange", "fieldOfView", "accuracy", "damagePerShot",
                         "fireInterval", "reactionTime", "turnSpeed", "walkSpeed", "runSpeed",
                         "color", "fireSound", "look"});
            // d stays untouched as the source of defaults while t is filled.
            shooter::EnemyType d;
            shooter::EnemyType t;
            t.name = n["name"].String(d.name);
            // For the designer only: what the type is meant to do in a mission.
            if (n.Has("about")) (void)n["about"].String("");
            // Read without a Has test, so leaving this field out is reported, as for the four
            // below it. An accuracy of 1.5 is outside 0 to 1: it is reported and the default
            // stands.
            t.sightRange = n["sightRange"].Float(d.sightRange, 1.0f, 2000.0f);
            t.fieldOfView = n["fieldOfView"].Float(d.fieldOfView, 1.0f, 360.0f);
            t.accuracy = n["accuracy"].Float(d.accuracy, 0.0f, 1.0f);
            t.damagePerShot = n["damagePerShot"].Float(d.damagePerShot, 0.0f, 100000.0f);
            t.fireInterval = n["fireInterval"].Float(d.fireInterval, 0.05f, 60.0f);
            // From here to the colour the fields are optional: absent ones keep the default
            // without a message, but a wrong value is still reported.
            if (n.Has("reactionTime"))
                t.reactionTime = n["reactionTime"].Float(d.reactionTime, 0.0f, 30.0f);
            if (n.Has("turnSpeed")) t.turnSpeed = n["turnSpeed"].Float(d.turnSpeed, 1.0f, 3600.0f);
            if (n.Has("walkSpeed")) t.walkSpeed = n["walkSpeed"].Float(d.walkSpeed, 0.0f, 20.0f);
            if (n.Has("runSpeed")) t.runSpeed = n["runSpeed"].Float(d.runSpeed, 0.0f, 30.0f);
            if (n.Has("color")) t.color = n["color"].Colour(d.color);
            if (std::string sound = SoundName(n["fireSound"]); !sound.empty()) t.fireSound = sound;
            if (n.Has("look")) t.look = ReadLook(n["look"]);
            // Checked after all fields are read, so faults inside a duplicate are reported too.
            // The first type of a name is kept. An entry without a name takes the default one, so
            // two such entries also clash.
            if (out.Has(t.name)) {
                n["name"].Problem("a second type named \"" + t.name + "\"");
                continue;
            }
            out.types_.push_back(std::move(t));
        }
    }
    // Also reached when the root is no object or every entry was skipped.
    if (out.types_.empty()) root["types"].Problem("at least one enemy type");
    return out;
}

bool EnemyTypes::Has(std::string_view name) const {
    return std::any_of(types_.begin(), types_.end(),
                       [&](const shooter::EnemyType& t) { return t.name == name; });
}

const shooter::EnemyType& EnemyTypes::Find(std::string_view name) const {
    // Never fails, so an unknown name looks like a hit; ask Has first where that matters. The
    // reference points into this table and must not outlive it.
    for (const shooter::EnemyType& t : types_)
        if (t.name == name) return t;
    return types_.empty() ? fallback_ : types_.front();
}

}  // namespace data
