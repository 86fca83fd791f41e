// The mission briefing: the start's energy, the single-item purchases through their
// confirmation and collect panel, the slot swap and the workshop shortcuts.

#include "MenuWorld.h"
#include "platform/engine/ui/RectTransform.h"

namespace menu_test {
namespace {

// The balances go into the store before the menu starts, so its first screen already shows them. A
// test that needs other keys, such as supplies, writes them before calling this. The default of 10
// energy covers a start, which costs 5.
void OpenBriefing(MenuWorld& w, int cash = 0, int gold = 0, int energy = 10) {
    w.Store().SetInt(key::kCash, cash);
    w.Store().SetInt(key::kGold, gold);
    w.Store().SetInt(key::kEnergy, energy);
    w.StartMenu();
    w.Press("OnPlay");
    w.Press("OnLevel1");
    ASSERT_TRUE(w.Shown("missionPanel"));
}

TEST(Briefing, ShowsTheMissionItsObjectivesAndTheStocks) {
    MenuWorld w;
    // The two supplies get different numbers so that swapped counters would show.
    w.Store().SetInt(key::kGernade, 5);
    w.Store().SetInt(key::kHealth, 10);
    OpenBriefing(w, 200, 20, 80);
    const std::string panel = "Menu/missionPanel/";
    EXPECT_EQ(w.Text(panel + "missionNumber"), "Mission 1");
    EXPECT_EQ(w.Text(panel + "objectivesCard/mission1"), "Mission Complete");
    EXPECT_EQ(w.Text(panel + "objectivesCard/mission2"),
              missions_test::ShippedContent().missions().Find(1)->objective2);
    EXPECT_EQ(w.Text(panel + "grenadeSupply/gernadeCount"), "5");
    EXPECT_EQ(w.Text(panel + "kitSupply/healthCount"), "10");
    EXPECT_EQ(w.Text(panel + "energyPill/energy"), "80");
    // No weapon has been stored by this test, so these are the names shown for the slots a new
    // store begins with.
    EXPECT_EQ(w.Text(panel + "primaryCard/primaryName"), "MP5");
    EXPECT_EQ(w.Text(panel + "secondaryCard/secondaryName"), "AS50");
}

// Objectives wrap to one line or two; each starts at the top of its rect, so its first line
// stands level with its star whatever the others need.
TEST(Briefing, EachObjectivesFirstLineStandsLevelWithItsStar) {
    MenuWorld w;
    OpenBriefing(w);
    const std::string card = "Menu/missionPanel/objectivesCard/";
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE("objective " + std::to_string(k));
        engine::GameObject* line = w.Find(card + "mission" + std::to_string(k));
        engine::GameObject* star = w.Find(card + "bullet" + std::to_string(k));
        ASSERT_NE(line, nullptr);
        ASSERT_NE(star, nullptr);
        const auto* label = line->GetComponent<engine::Label>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->vertical, engine::VerticalAlignment::Top);
        const engine::Rect text = line->GetComponent<engine::RectTransform>()->screenRect();
        const float starY = star->GetComponent<engine::RectTransform>()->screenRect().center().y;
        // With the text at the top of its rect, the first line takes up about one font size below
        // min.y. A star centre inside that band is level with the first line, however many lines
        // follow.
        EXPECT_GT(starY, text.min.y);
        EXPECT_LT(starY, text.min.y + label->fontSize);  // the reference screen: 1 px a unit
    }
}

TEST(Briefing, StartTakesFiveEnergyOnceAndOpensTheLoadingScreen) {
    struct Case {
        int energy;
        bool starts;
    };
    // 5 is exactly the price and leaves 0, 4 is one short and stays 4, and 80 drops to 75, which
    // shows that a fixed amount is taken.
    for (Case c : {Case{5, true}, Case{4, false}, Case{80, true}}) {
        SCOPED_TRACE(std::to_string(c.energy) + " energy");
        MenuWorld w;
        OpenBriefing(w, 0, 0, c.energy);
        w.Press("OnStart");
        // A second press inside the energy animation charges nothing more.
        if (c.starts) w.Call("Menu/missionPanel", "OnStart");
        EXPECT_EQ(w.Get(key::kEnergy), c.starts ? c.energy - 5 : c.energy);
        // Too little energy opens the energy panel in place of the star animation, and the
        // briefing stays up behind it.
        EXPECT_EQ(w.Shown("energyPanel"), !c.starts);
        EXPECT_EQ(w.Shown("missionStar"), c.starts);
        // The loading screen replaces the briefing only once the energy animation is over, so the
        // test waits a little more than a second.
        w.StepSeconds(1.05);
        EXPECT_EQ(w.Shown("LoadingCont"), c.starts);
        EXPECT_EQ(w.Shown("missionPanel"), !c.starts);
        // Read again after the wait, because a second charge could also come at the end of the
        // animation.
        EXPECT_EQ(w.Get(key::kEnergy), c.starts ? c.energy - 5 : c.energy);
    }
}

// Each item is tried with exactly its price, 300 cash or 30 gold, and with one less. The exact
// price must be accepted and leave 0; one less must change no balance and open the top-up panel
// for the currency that is short.
TEST(Briefing, AnItemIsPaidAtTheConfirmationAndDeliveredAtCollect) {
    struct Case {
        const char* what;
        const char* buy;
        int cash, gold;
        bool confirms;
        int cashAfter, goldAfter, grenadesAfter, kitsAfter;
        const char* topUp;
    };
    const Case cases[] = {
        {"a grenade with exactly 300 cash", "OnGernadeBuy", 300, 0, true, 0, 0, 1, 0, nullptr},
        {"a grenade with 299 cash", "OnGernadeBuy", 299, 0, false, 299, 0, 0, 0, "buyCash"},
        {"a kit with exactly 30 gold", "OnHealthBuy", 0, 30, true, 0, 0, 0, 1, nullptr},
        {"a kit with 29 gold", "OnHealthBuy", 0, 29, false, 0, 29, 0, 0, "buyGold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuWorld w;
        OpenBriefing(w, c.cash, c.gold);
        w.Press(c.buy);
        EXPECT_EQ(w.Shown("briefPermission"), c.confirms);
        if (c.topUp != nullptr) {
            EXPECT_TRUE(w.Shown(c.topUp));
            // HasKey is stricter than comparing with 0: a refused purchase must not write the
            // choice at all.
            EXPECT_FALSE(w.Store().HasKey(key::kMissionBuy));
        }
        if (c.confirms) {
            w.Press("OnPerYes");
            EXPECT_TRUE(w.Shown("collectPanel"));
            // The sum covers both supplies, so neither the bought item nor the other one may have
            // arrived before collecting.
            EXPECT_EQ(w.Get(key::kGernade) + w.Get(key::kHealth), 0) << "not delivered yet";
            w.Press("OnCollect");
            // The collect panel closes after a delay, so its state is read after this wait. The
            // choice is back at 0 by then, ready for another purchase.
            w.StepSeconds(1.3);
            EXPECT_FALSE(w.Shown("collectPanel"));
            EXPECT_EQ(w.Get(key::kMissionBuy), 0);
        }
        // Both balances and both supplies are compared in each row, so a charge in the wrong
        // currency or a delivery of the wrong item fails too.
        EXPECT_EQ(w.Get(key::kCash), c.cashAfter);
        EXPECT_EQ(w.Get(key::kGold), c.goldAfter);
        EXPECT_EQ(w.Get(key::kGernade), c.grenadesAfter);
        EXPECT_EQ(w.Get(key::kHealth), c.kitsAfter);
    }
}

// The declined grenade leaves its choice in the store, and the kit chosen next has to replace it.
// If the old choice won, the confirmation would take 300 cash and deliver a grenade.
TEST(Briefing, ADeclinedItemGivesWayToTheNextChoice) {
    MenuWorld w;
    OpenBriefing(w, 1000, 100);
    w.Press("OnGernadeBuy");
    w.Press("OnPerNo");
    EXPECT_FALSE(w.Shown("briefPermission"));
    EXPECT_EQ(w.Get(key::kMissionBuy), 1) << "declining leaves the choice as it was";
    w.Press("OnHealthBuy");
    w.Press("OnPerYes");
    w.Press("OnCollect");
    EXPECT_EQ(w.Get(key::kCash), 1000);
    // Only the kit was paid: 100 gold less 30 leaves 70, while the 1000 cash is untouched.
    EXPECT_EQ(w.Get(key::kGold), 70);
    EXPECT_EQ(w.Get(key::kHealth), 1);
    EXPECT_EQ(w.Get(key::kGernade), 0);
}

TEST(Briefing, TheSwapAndTheWorkshopShortcutsFollowTheSlots) {
    MenuWorld w;
    OpenBriefing(w);
    w.Press("mainChange");
    // The two slots trade values: the AS50, number 6, moves from the secondary to the primary
    // slot, and the MP5, number 1, goes the other way.
    EXPECT_EQ(w.Get(key::kPrimaryWeapon), 6);
    EXPECT_EQ(w.Get(key::kSecondaryWeapon), 1);
    EXPECT_EQ(w.Text("Menu/missionPanel/primaryCard/primaryName"), "AS50");
    w.Press("OnSWeaponUpgrade");
    // Had the shortcut kept the slots from before the swap, this would be 6.
    EXPECT_EQ(w.Get(key::kRifle), 1) << "the workshop opens on the weapon in the secondary slot";
    EXPECT_EQ(w.Get(key::kMissionUp), 1);
    EXPECT_FALSE(w.Shown("missionPanel"));
}

TEST(Briefing, BackReturnsToLevelSelection) {
    MenuWorld w;
    OpenBriefing(w);
    w.Press("OnBack");
    EXPECT_TRUE(w.Shown("levelMain"));
    EXPECT_FALSE(w.Shown("missionPanel"));
}

}  // namespace
}  // namespace menu_test
