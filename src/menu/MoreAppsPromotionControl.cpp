/*
 * Lets each promotion button open its own link. The constructor exposes one numbered handler per
 * button, Awake fills the link fields, and ButtonPressed passes the chosen link to the opener
 * system, if there is one.
 */
#include "menu/MoreAppsPromotionControl.h"

#include "platform/engine/World.h"
#include "platform/services/Opener.h"
#include "platform/services/Settings.h"

namespace menu {

MoreAppsPromotionControl::MoreAppsPromotionControl() {
    for (int n = 1; n <= 4; ++n)
        Expose("ButtonPressed" + std::to_string(n), [this, n] { ButtonPressed(n); });
}

void MoreAppsPromotionControl::Awake() {
    const auto& links = services::Settings::Of(world()).addresses.promotionLinks;
    std::string* fields[] = {&GameA_link, &GameB_link, &GameC_link, &GameD_link};
    // A link already set on the component wins over the settings.
    for (std::size_t i = 0; i < links.size(); ++i)
        if (fields[i]->empty()) *fields[i] = links[i];
}

void MoreAppsPromotionControl::ButtonPressed(int index) {
    const std::string* links[] = {&GameA_link, &GameB_link, &GameC_link, &GameD_link};
    if (index < 1 || index > 4) return;
    if (auto* opener = world().FindSystem<services::Opener>()) opener->Open(*links[index - 1]);
}

}  // namespace menu
