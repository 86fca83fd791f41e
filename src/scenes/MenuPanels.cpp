#include "scenes/MenuPanels.h"

#include "scenes/DailyBonusScreen.h"
#include "scenes/OfferScreens.h"
#include "scenes/ShopScreens.h"
#include "scenes/SpinWheelScreen.h"

namespace scenes {

namespace {

// One line per panel; each installer lives in the file of its own screen.
constexpr MenuPanelInstaller kInstallers[] = {
    // First: the other panels bind their offer buttons to the rewardedScene it makes.
    InstallOffers,
    InstallSpinWheel,
    InstallDailyBonus,
    InstallEnergyTimer,
    InstallShop,
    nullptr,
};

}  // namespace

std::span<const MenuPanelInstaller> MenuPanelInstallers() {
    // The list ends at its first empty entry, so that it compiles with no panel in it yet.
    std::size_t n = 0;
    while (n < std::size(kInstallers) && kInstallers[n] != nullptr)
        ++n;
    return {kInstallers, n};
}

}  // namespace scenes
