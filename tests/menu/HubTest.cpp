// The hub: a new player's start-up, the welcome reward, the settings toggles on the mixer and
// the music, the energy exchange, the slot swap and the outside links.

#include <algorithm>
#include <string>
#include <vector>

#include "MenuWorld.h"
#include "data/ScreenPalette.h"
#include "menu/MainMenuUI.h"
#include "menu/MoreAppsPromotionControl.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/UiSystem.h"
#include "platform/services/Settings.h"

namespace menu_test {
namespace {

TEST(Hub, ANewPlayersFirstStartSeedsTheStoreAndOffersTheWelcomeReward) {
    MenuWorld w(/*newPlayer=*/true);
    w.StartMenu();
    struct Expect {
        std::string key;
        int value;
    };
    std::vector<Expect> expected = {
        {"UpgradeFromGameplay", 0},
        {"day1", 1},
        {"spin", 1},
        {"spinC", -1},
        {"PrimaryWeapon", 1},
        {"SecondaryWeapon", 6},
        {"rifle1", 1},
        {"sniper1", 1},
        {"pri", -1},
        {"sec", -1},
        {"MouseSens", -1},
        {"Sound", 1},
        {"Music", 1},
        {"cash", 0},
        {"gold", 0},
        {"energy", 0},
    };
    for (int k = 1; k <= 5; ++k) {
        for (const char* family : {"R%dD", "R%dBu", "R%dR", "S%dD", "S%dBu", "S%dR", "S%dB"}) {
            char name[8];
            std::snprintf(name, sizeof name, family, k);
            expected.push_back({name, 1});
        }
    }
    for (const Expect& e : expected)
        EXPECT_EQ(w.Get(e.key), e.value) << e.key;
    for (int k = 1; k <= 5; ++k)
        EXPECT_FALSE(w.Store().HasKey("R" + std::to_string(k) + "B")) << "no rifle burst key";
    EXPECT_FLOAT_EQ(w.Store().GetFloat(key::kMouseSensitivity), 0.8f);
    EXPECT_TRUE(w.Shown("startReward"));
    EXPECT_TRUE(w.Shown("MainPanel1"));
}

TEST(Hub, TheWelcomeRewardSetsTheStartingStockOnceAndCloses) {
    MenuWorld w(/*newPlayer=*/true);
    w.Store().SetInt(key::kCash, 500);
    w.StartMenu();
    w.Press("OnCollectOneTime");
    EXPECT_EQ(w.Get(key::kCash), 200) << "the reward sets, it does not add";
    EXPECT_EQ(w.Get(key::kGold), 20);
    EXPECT_EQ(w.Get(key::kGernade), 5);
    EXPECT_EQ(w.Get(key::kHealth), 10);
    EXPECT_EQ(w.Get(key::kEnergy), 80);
    EXPECT_EQ(w.Get(key::kStartReward), -1);
    EXPECT_EQ(w.Text("Menu/MainPanel1/energyPill/energyCount"), "80");
    EXPECT_TRUE(w.Shown("particless"));
    w.StepSeconds(1.6);
    EXPECT_FALSE(w.Shown("startReward"));
    EXPECT_FALSE(w.Shown("particless"));
    // The next start of the menu offers nothing again.
    w.LoadSceneNow(scenes::GameScenes::kMenu);
    w.StepFrames(1);
    EXPECT_FALSE(w.Shown("startReward"));
}

TEST(Hub, SoundAndMusicTogglesReachTheMixerAndTheMusicAndComeBackAtTheNextStart) {
    MenuWorld w;
    w.Store().SetInt(key::kSound, 0);
    w.Store().SetInt(key::kMusic, 0);
    w.StartMenu();
    EXPECT_EQ(w.Get(key::kSound), 1) << "every hub start turns sound and music back on";
    EXPECT_FLOAT_EQ(engine::AudioSystem::Of(w).volume(), 1.0f);
    w.Press("OnSetting");
    EXPECT_TRUE(w.Shown("soundOnImage"));
    w.Press("OnSound");
    EXPECT_EQ(w.Get(key::kSound), 0);
    EXPECT_FLOAT_EQ(engine::AudioSystem::Of(w).volume(), 0.0f);
    EXPECT_TRUE(w.Shown("soundOffImage"));
    EXPECT_FALSE(w.Shown("soundOnImage"));
    w.Press("OnMusic");
    EXPECT_EQ(w.Get(key::kMusic), 0);
    EXPECT_FALSE(w.Shown("backGroundMusic"));
    w.Press("OnMusic");
    EXPECT_EQ(w.Get(key::kMusic), 1);
    EXPECT_TRUE(w.Shown("backGroundMusic"));
    w.LoadSceneNow(scenes::GameScenes::kMenu);
    w.StepFrames(1);
    EXPECT_EQ(w.Get(key::kSound), 1);
    EXPECT_FLOAT_EQ(engine::AudioSystem::Of(w).volume(), 1.0f);
}

// The flags start true at every hub start while Notify keeps its stored value, so a stored 0
// takes two presses to become 1.
TEST(Hub, TheNotificationToggleStartsFromItsFlagNotTheStore) {
    MenuWorld w;
    w.Store().SetInt(key::kNotify, 0);
    w.StartMenu();
    w.Press("OnSetting");
    EXPECT_TRUE(w.Shown("notifyOffImage"));
    w.Press("OnNotify");
    EXPECT_EQ(w.Get(key::kNotify), 0);
    w.Press("OnNotify");
    EXPECT_EQ(w.Get(key::kNotify), 1);
}

TEST(Hub, TheSensitivitySliderWritesTheStoredSensitivity) {
    MenuWorld w;
    w.Store().SetFloat(key::kMouseSensitivity, 1.25f);
    w.StartMenu();
    w.Press("OnSetting");
    auto* slider = w.Find("mouseSens")->GetComponent<engine::Slider>();
    EXPECT_FLOAT_EQ(slider->value(), 1.25f);
    slider->SetValue(0.5f);
    EXPECT_FLOAT_EQ(w.Store().GetFloat(key::kMouseSensitivity), 0.5f);
}

TEST(Hub, FifteenGoldBuyFiftyEnergy) {
    struct Case {
        int gold;
        bool offered;
    };
    for (Case c : {Case{15, true}, Case{14, false}}) {
        SCOPED_TRACE(std::to_string(c.gold) + " gold");
        MenuWorld w;
        w.Store().SetInt(key::kGold, c.gold);
        w.Store().SetInt(key::kEnergy, 3);
        w.StartMenu();
        w.Press("OnEnergy");
        w.Press("goldEnergy");
        EXPECT_EQ(w.Shown("permissionPanel"), c.offered);
        EXPECT_EQ(w.Shown("buyGold"), !c.offered);
        if (!c.offered) continue;
        w.Press("OnPerYes");
        EXPECT_EQ(w.Get(key::kGold), 0);
        EXPECT_EQ(w.Get(key::kEnergy), 3) << "the energy comes with the collect button";
        w.Press("OnCollect");
        EXPECT_EQ(w.Get(key::kEnergy), 53);
        w.StepSeconds(0.4);
        EXPECT_FALSE(w.Shown("collectEnergy"));
    }
}

TEST(Hub, TheSlotSwapTradesTheSlotsAndTwiceRestoresThem) {
    MenuWorld w;
    w.StartMenu();
    EXPECT_EQ(w.Text("Menu/MainPanel2/primaryCard/primaryName"), "MP5");
    w.Press("mainChange");
    EXPECT_EQ(w.Get(key::kPrimaryWeapon), 6);
    EXPECT_EQ(w.Get(key::kSecondaryWeapon), 1);
    EXPECT_EQ(w.Text("Menu/MainPanel2/primaryCard/primaryName"), "AS50");
    auto* hub = w.FindObjectOfType<menu::MainMenuUI>();
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(hub->primaryWeapon[5] && hub->primaryWeapon[0]);
    EXPECT_TRUE(hub->primaryWeapon[5]->activeSelf()) << "the primary stand shows the AS50";
    EXPECT_FALSE(hub->primaryWeapon[0]->activeSelf());
    w.Press("mainChange");
    EXPECT_EQ(w.Get(key::kPrimaryWeapon), 1);
    EXPECT_EQ(w.Get(key::kSecondaryWeapon), 6);
}

TEST(Hub, TheOutsideLinksOpenTheirSettingsAddresses) {
    MenuWorld w;
    services::AddressSettings& addresses = services::Settings::Of(w).addresses;
    w.StartMenu();
    w.Press("OnMoreGames");
    w.Press("OnSetting");
    w.Press("OnRateUs");
    w.Press("OnPrivacyPolicy");
    EXPECT_EQ(w.launcher->opened,
              (std::vector<std::string>{addresses.makerStorePage, addresses.gameStorePage,
                                        addresses.privacyPolicy}));
    EXPECT_EQ(w.Get(key::kRated), 1);
}

TEST(Hub, PromotionButtonsOpenTheirLinkAndNoOtherIndexOpensAnything) {
    MenuWorld w;
    w.StartMenu();
    auto* promotion =
        w.Find("MoreAppsPromotionControl")->GetComponent<menu::MoreAppsPromotionControl>();
    ASSERT_NE(promotion, nullptr);
    for (int index : {0, 5, -1})
        promotion->ButtonPressed(index);
    EXPECT_TRUE(w.launcher->opened.empty());
    w.Press("OnSetting");
    w.Press("OnEXitGame");
    w.Press("ButtonPressed3");
    EXPECT_EQ(w.launcher->opened,
              std::vector<std::string>{services::Settings::Of(w).addresses.promotionLinks[2]});
    w.Press("OnNoQuit");
    EXPECT_FALSE(w.Shown("quitPanel"));
}

TEST(Hub, QuittingAsksFirstAndYesEndsTheGame) {
    MenuWorld w;
    w.StartMenu();
    w.Press("OnSetting");
    w.Press("OnEXitGame");
    EXPECT_TRUE(w.Shown("quitPanel"));
    EXPECT_FALSE(w.quitRequested());
    w.Press("OnYesQuit");
    EXPECT_TRUE(w.quitRequested());
}

TEST(Hub, SettingsAndCreditsOpenAndCloseThroughTheirAnimation) {
    MenuWorld w;
    w.StartMenu();
    w.Press("OnSetting");
    EXPECT_TRUE(w.Shown("settingPanel"));
    w.Press("OnCredits");
    EXPECT_TRUE(w.Shown("creditPanel"));
    EXPECT_FALSE(w.Shown("settingPanel"));
    w.Press("CrossCredit");
    EXPECT_TRUE(w.Shown("settingPanel"));
    EXPECT_FALSE(w.Shown("creditPanel"));
    w.Press("crossSetting");
    EXPECT_TRUE(w.Shown("settingPanel")) << "the closing plays first";
    w.StepSeconds(0.4);
    EXPECT_FALSE(w.Shown("settingPanel"));
}

// The days of the shipped calendar drawn with something in the accent colour.
std::vector<int> DaysInTheAccent(MenuWorld& w) {
    const engine::Vec4 accent = data::FindPaletteEntry("accent")->colour;
    std::vector<int> days;
    for (const engine::UiDrawItem& item : w.ui->DrawList()) {
        if (item.image == nullptr || glm::distance(item.color, accent) > 1e-3f) continue;
        for (const engine::Transform* t = &item.graphic->transform(); t != nullptr;
             t = t->parent()) {
            const std::string& name = t->gameObject().name();
            if (name.size() == 4 && name.rfind("day", 0) == 0 && name[3] >= '1' && name[3] <= '6') {
                const int day = name[3] - '0';
                if (std::find(days.begin(), days.end(), day) == days.end()) days.push_back(day);
                break;
            }
        }
    }
    return days;
}

// On the shipped calendar the day to collect is the one in the accent, whichever it is; the
// big reward of day 6 has a look of its own that is not the accent.
TEST(Hub, TheCalendarShowsTodaysRewardInTheAccent) {
    for (int today : {1, 3, 6}) {
        SCOPED_TRACE("day " + std::to_string(today));
        MenuWorld w;
        for (int d = 1; d < today; ++d)
            w.Store().SetInt(key::Day(d), -1);
        w.Store().SetInt(key::Day(today), 1);
        w.StartMenu();
        w.Press("OnDailyBonus");
        w.StepSeconds(0.5);
        EXPECT_EQ(DaysInTheAccent(w), std::vector<int>{today});
        EXPECT_TRUE(w.Shown("todayMark" + std::to_string(today)));
    }
    MenuWorld w;
    w.StartMenu();
    w.Press("OnDailyBonus");
    w.StepSeconds(0.5);
    EXPECT_EQ(DaysInTheAccent(w), std::vector<int>{}) << "nothing to collect, nothing lit";
}

// Every panel's close button is a disc: a tap in the corner of its square, outside the disc,
// does not close the panel; a tap in the disc does.
TEST(Hub, APanelsRoundCloseButtonTakesTapsOnlyOnItsDisc) {
    MenuWorld w;
    w.StartMenu();
    w.Press("OnSetting");
    w.StepSeconds(0.5);  // open: the opening animation scales the body
    engine::GameObject* cross = w.Find("settingPanel/body/cross");
    ASSERT_NE(cross, nullptr);
    const engine::Rect r = cross->GetComponent<engine::RectTransform>()->screenRect();
    const engine::Vec2 corner = r.min + r.size * 0.06f;
    w.ui->PointerDown(0, corner);
    w.ui->PointerUp(0, corner);
    w.StepSeconds(0.5);
    EXPECT_TRUE(w.Shown("settingPanel")) << "a tap beside the disc closed the panel";
    const engine::Vec2 inside = r.center() + engine::Vec2{r.size.x * 0.3f, r.size.y * 0.3f};
    w.ui->PointerDown(0, inside);
    w.ui->PointerUp(0, inside);
    w.StepSeconds(0.5);
    EXPECT_FALSE(w.Shown("settingPanel"));
}

// A phone held sideways, the reference 16:9 screen and a tablet.
const engine::Vec2 kScreens[] = {{2340.0f, 1080.0f}, {1280.0f, 720.0f}, {2048.0f, 1536.0f}};

// The menu on a screen of that size, with the hub's button of that handler pressed.
void OpenOn(MenuWorld& w, engine::Vec2 screen, const char* handler) {
    w.ui->SetScreenSize(screen);
    w.StartMenu();
    w.Press(handler);
}

// The store's tabs and cards stand midway between the top bar and the bottom, as the
// workshop's panels do, on a wide screen as on a tablet, where they used to hang under the bar
// over an empty third of the screen.
TEST(Hub, TheStoresPagesStandMidwayBelowTheTopBar) {
    for (const engine::Vec2 screen : kScreens) {
        SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
        MenuWorld w;
        OpenOn(w, screen, "OnShop");
        ASSERT_TRUE(w.Shown("weaponBuyPanel"));
        const auto rect = [&](const std::string& path) {
            engine::GameObject* object = w.Find("Menu/weaponBuyPanel/" + path);
            EXPECT_NE(object, nullptr) << path;
            return object != nullptr ? object->GetComponent<engine::RectTransform>()->screenRect()
                                     : engine::Rect{};
        };
        const float barBottom = rect("topShade").max().y;
        const float pagesTop = rect("tabs").min.y;
        const float above = pagesTop - barBottom;
        const engine::Rect rifle = rect("rifles/rifleCard1");
        const float below = screen.y - rifle.max().y;
        EXPECT_GT(above, 0.0f) << "the tabs run under the top bar";
        EXPECT_GT(below, 0.0f) << "the cards run off the screen";
        EXPECT_NEAR(above, below, 0.1f * (above + below));
        // The other pages' cards stand where the rifles' do.
        w.Press("OnSniper");
        EXPECT_NEAR(rect("snipers/sniperCard5").center().y, rifle.center().y, 1.0f);
        w.Press("OnPackages");
        EXPECT_NEAR(rect("packages/luxuryCard").center().y, rifle.center().y, 1.0f);
    }
}

// The wheel screen's column of controls, from its title to the hint under the video button,
// fits between the top bar and the bottom of the screen: on a phone's wide screen the canvas
// is shorter than on a 16:9 one, and the title ran under the bar and the hint off the screen.
TEST(Hub, TheWheelScreensControlsFitUnderTheTopBar) {
    for (const engine::Vec2 screen : kScreens) {
        SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
        MenuWorld w;
        OpenOn(w, screen, "OnSpin");
        ASSERT_TRUE(w.Shown("spinPanel"));
        engine::GameObject* bar = w.Find("Menu/spinPanel/spinTopShade");
        ASSERT_NE(bar, nullptr);
        const float barBottom = bar->GetComponent<engine::RectTransform>()->screenRect().max().y;
        for (const char* name : {"spinTitle", "freeCaption", "FreeSpin", "timeBox", "GoldSpin",
                                 "videoSlot", "prizeHint"}) {
            SCOPED_TRACE(name);
            engine::GameObject* widget = w.Find(std::string("Menu/spinPanel/spinControls/") + name);
            ASSERT_NE(widget, nullptr);
            const engine::Rect r = widget->GetComponent<engine::RectTransform>()->screenRect();
            EXPECT_GE(r.min.y, barBottom);
            EXPECT_LE(r.max().y, screen.y);
        }
    }
}

// Every button of the hub's side column shows its picture beside its word, settings too.
TEST(Hub, EverySideButtonCarriesItsIcon) {
    MenuWorld w;
    w.StartMenu();
    for (const char* name :
         {"SpinButton", "ShopButton", "RateButton", "MoreGamesButton", "SettingsButton"}) {
        SCOPED_TRACE(name);
        engine::GameObject* icon =
            w.Find(std::string("Menu/MainPanel1/sideButtons/") + name + "/icon");
        ASSERT_NE(icon, nullptr);
        const auto* image = icon->GetComponent<engine::Image>();
        ASSERT_NE(image, nullptr);
        EXPECT_NE(image->icon, engine::Icon::None);
        EXPECT_TRUE(icon->activeInHierarchy());
    }
}

}  // namespace
}  // namespace menu_test
