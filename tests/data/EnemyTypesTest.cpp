/*
 * Checks how enemy types are read: the shipped file must load without problems, and damaged texts
 * must be reported yet still yield a type the game can use. Each damaged text goes through Parse;
 * then its problems are searched for a telling piece, and the type "a" is inspected.
 */
#include <gtest/gtest.h>

#include "data/EnemyTypes.h"

namespace {

TEST(EnemyTypesTest, ShippedTypesLoadClean) {
    data::EnemyTypes types = data::EnemyTypes::Load(FS_DATA_DIR "/enemies.json");
    EXPECT_TRUE(types.ok()) << (types.problems().empty() ? "" : types.problems().front());
    for (const char* name : {"rifleman", "sniper", "heavy"})
        EXPECT_TRUE(types.Has(name)) << name;
    EXPECT_GT(types.Find("sniper").sightRange, types.Find("rifleman").sightRange);
    // Each kind sounds like his gun.
    EXPECT_EQ(types.Find("rifleman").fireSound, "rifleShot");
    EXPECT_EQ(types.Find("sniper").fireSound, "sniperShot");
    EXPECT_EQ(types.Find("heavy").fireSound, "machineGunShot");
}

TEST(EnemyTypesTest, BrokenEntriesAreReportedAndFallBack) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    const Case cases[] = {
        {R"({"types": [{"name": "a", "accuracy": 2}]})", "types[0].accuracy"},
        {R"({"types": [{"name": "a", "acuracy": 0.5}]})", "acuracy"},
        {R"({"types": [{"name": "a"}, {"name": "a"}]})", "second type"},
        {R"({"types": []})", "at least one"},
        {R"({"types": )", "enemies.json"},
        {R"({"types": [{"name": "a", "fireSound": "kazoo"}]})", "types[0].fireSound"},
        {R"({"types": [{"name": "a", "fireSound": 3}]})", "types[0].fireSound"},
    };
    // Two of the texts hold no type "a" at all, the empty list and the one that breaks off. Find
    // must answer for it all the same.
    for (const Case& c : cases) {
        data::EnemyTypes types = data::EnemyTypes::Parse(c.text, "enemies.json");
        ASSERT_FALSE(types.ok()) << c.text;
        bool found = false;
        for (const std::string& m : types.problems())
            found = found || m.find(c.mentions) != std::string::npos;
        EXPECT_TRUE(found) << c.text << " -> " << types.problems().front();
        // Whatever was wrong, a usable type comes back.
        EXPECT_GT(types.Find("a").fireInterval, 0.0f);
        // In the first case the text says 2, which must not come through.
        EXPECT_LE(types.Find("a").accuracy, 1.0f);
        EXPECT_EQ(types.Find("a").fireSound, "rifleShot");
    }
}

}  // namespace
