/*
 * Checks how the parts that make up gun models are read, and that the shipped guns and soldiers
 * look as the game needs them. The first tests hand a small text to DataFile and its root to
 * ModelParts::Read, which returns the parts and leaves its complaints in that file's problems. The
 * later ones go through the weapon table and the enemy types and inspect the finished models and
 * looks. Wrong values must be reported and replaced, so that a usable model or look still comes
 * back.
 */
#include <gtest/gtest.h>

#include "data/EnemyTypes.h"
#include "data/ModelParts.h"
#include "data/WeaponTable.h"

namespace {

bool Mentions(const std::vector<std::string>& problems, const std::string& what) {
    for (const std::string& p : problems)
        if (p.find(what) != std::string::npos) return true;
    return false;
}

TEST(ModelPartsTest, APartReadsEveryFieldInTheModelsAxes) {
    data::DataFile file = data::DataFile::Parse(
        R"([{"shape": "tube", "position": [0, 0.01, 0.3], "size": [0.02, 0.02, 0.4],
             "rotation": [0, 0, 45], "taper": 0.5, "color": [0.1, 0.2, 0.3]}])",
        "parts.json");
    std::vector<engine::ModelPart> parts = data::ModelParts::Read(file.Root());
    ASSERT_TRUE(file.ok()) << file.problems().messages().front();
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].shape, engine::PartShape::Tube);
    EXPECT_FLOAT_EQ(parts[0].position.z, 0.3f);
    EXPECT_FLOAT_EQ(parts[0].size.z, 0.4f);
    EXPECT_FLOAT_EQ(parts[0].rotation.z, 45.0f);
    EXPECT_FLOAT_EQ(parts[0].taper, 0.5f);
    EXPECT_FLOAT_EQ(parts[0].color.b, 0.3f);
    // The text gives only three colour numbers; the alpha it leaves out reads as 1.
    EXPECT_FLOAT_EQ(parts[0].color.a, 1.0f);
}

TEST(ModelPartsTest, AWrongPartIsReportedWhereItIsAndFallsBack) {
    struct Case {
        const char* text;
        const char* mentions;
        std::size_t parts;  // kept
    };
    // A wrong or unknown field costs only that field, and its part is kept. An entry that is no
    // object, the 7, is dropped, which leaves 1 part; a root that is no array leaves 0.
    const Case cases[] = {
        {R"([{"shape": "cone", "size": [1, 1, 1]}])", "[0].shape", 1},
        {R"([{"shape": "box", "size": [0, 1, 1]}])", "[0].size", 1},
        {R"([{"shape": "box", "size": [1, 1, 9]}])", "[0].size", 1},
        {R"([{"shape": "box", "size": [1, 1]}])", "[0].size", 1},
        {R"([{"shape": "box", "taper": -1}])", "[0].taper", 1},
        {R"([{"shape": "box", "colour": [1, 0, 0]}])", "colour", 1},
        {R"([{"shape": "box"}, 7])", "[1]", 1},
        {R"({"shape": "box"})", "parts.json", 0},
    };
    for (const Case& c : cases) {
        data::DataFile file = data::DataFile::Parse(c.text, "parts.json");
        std::vector<engine::ModelPart> parts = data::ModelParts::Read(file.Root());
        EXPECT_TRUE(Mentions(file.problems().messages(), c.mentions))
            << c.text << " -> " << (file.ok() ? "no problem" : file.problems().messages().front());
        EXPECT_EQ(parts.size(), c.parts) << c.text;
        for (const engine::ModelPart& p : parts)
            for (int i = 0; i < 3; ++i)
                EXPECT_GT(p.size[i], 0.0f) << c.text;
    }
}

TEST(ModelPartsTest, AModelPastItsLimitKeepsItsFirstParts) {
    std::string text = "[";
    // Writes five boxes more than the limit, with a comma before each but the first.
    for (std::size_t i = 0; i < data::ModelParts::kMaxParts + 5; ++i)
        text += std::string(i ? "," : "") + R"({"shape": "box"})";
    text += "]";
    data::DataFile file = data::DataFile::Parse(text, "parts.json");
    // The surplus is cut off and reported; the model is not refused as a whole.
    EXPECT_EQ(data::ModelParts::Read(file.Root()).size(), data::ModelParts::kMaxParts);
    EXPECT_FALSE(file.ok());
}

TEST(ModelPartsTest, ShippedGunsAndSoldiersHaveModelsOfTheirOwn) {
    data::WeaponTable weapons = data::WeaponTable::Load(FS_DATA_DIR "/weapons.json");
    ASSERT_TRUE(weapons.ok());
    std::vector<std::vector<engine::ModelPart>> seen;
    for (int n = 1; n <= data::WeaponTable::kGunCount; ++n) {
        const data::WeaponSpec* gun = weapons.ForNumber(n);
        ASSERT_NE(gun, nullptr) << n;
        EXPECT_GE(gun->model.size(), 8u) << gun->name;
        // Its barrel reaches the muzzle its shots and flash leave from.
        float front = 0.0f, back = 0.0f;
        engine::PartModel::Extent(gun->model, &front, &back);
        EXPECT_NEAR(front, gun->muzzle.z, 0.03f) << gun->name;
        // The list holds the guns before this one, so every pair is compared once. The counts are
        // compared first because this form of std::equal takes no end for the second list and
        // would read past a shorter one.
        for (const auto& other : seen)
            EXPECT_FALSE(other.size() == gun->model.size() &&
                         std::equal(other.begin(), other.end(), gun->model.begin(),
                                    [](const engine::ModelPart& a, const engine::ModelPart& b) {
                                        // Shape, rotation and colour are left out, so a gun that
                                        // differs from another in colour alone counts as the same.
                                        return a.position == b.position && a.size == b.size;
                                    }))
                << gun->name << " looks like another gun";
        // Added after the comparison, so that no gun is compared with itself.
        seen.push_back(gun->model);
    }
    data::EnemyTypes types = data::EnemyTypes::Load(FS_DATA_DIR "/enemies.json");
    ASSERT_TRUE(types.ok());
    EXPECT_EQ(types.Find("sniper").look.headgear, shooter::Headgear::Boonie);
    EXPECT_TRUE(types.Find("heavy").look.heavyArmour);
    for (const shooter::EnemyType& t : types.types()) {
        float front = 0.0f, back = 0.0f;
        engine::PartModel::Extent(t.look.gun, &front, &back);
        // The enemy's shots leave 0.32 in front of his gun's origin.
        EXPECT_NEAR(front, 0.32f, 0.02f) << t.name;
    }
}

TEST(ModelPartsTest, ALookLeftOutOrWrongDressesARifleman) {
    data::EnemyTypes types = data::EnemyTypes::Parse(
        R"({"types": [{"name": "a"},
                      {"name": "b", "look": {"headgear": "turban", "vest": "green"}},
                      {"name": "c", "look": {"headgear": "cap", "backpack": true}}]})",
        "enemies.json");
    EXPECT_TRUE(Mentions(types.problems(), "types[1].look.headgear"));
    EXPECT_TRUE(Mentions(types.problems(), "types[1].look.vest"));
    // Type a has no look and b has two wrong fields: both get the Helmet, and b's vest takes the
    // colour of a default SoldierLook. The look of c is valid and shows that given values are
    // kept.
    EXPECT_EQ(types.Find("a").look.headgear, shooter::Headgear::Helmet);
    EXPECT_EQ(types.Find("b").look.headgear, shooter::Headgear::Helmet);
    EXPECT_EQ(types.Find("b").look.vestColor, shooter::SoldierLook{}.vestColor);
    EXPECT_EQ(types.Find("c").look.headgear, shooter::Headgear::Cap);
    EXPECT_TRUE(types.Find("c").look.backpack);
}

}  // namespace
