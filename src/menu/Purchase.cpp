/*
 * Handles payment and button sounds for the shop screens without keeping state. TrySpend returns
 * true only after the price has been taken, so a caller should deliver the goods on true alone.
 */
#include "menu/Purchase.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/engine/audio/AudioSource.h"
#include "progress/Keys.h"
#include "progress/ProgressStore.h"

namespace menu::purchase {

bool TrySpend(engine::World& world, data::Price price, engine::GameObject* cashTopUp,
              engine::GameObject* goldTopUp) {
    if (!price.forSale()) {
        world.log().Warning("the catalogue has no valid price for this; nothing was bought");
        return false;
    }
    const bool inCash = price.currency == data::Currency::Cash;
    const std::string_view balanceKey = inCash ? progress::key::kCash : progress::key::kGold;
    progress::ProgressStore store(world);
    const int balance = store.GetInt(balanceKey);
    // A balance of 300 covers a price of 300 and leaves 0; 299 takes nothing and opens the panel,
    // if one was given.
    if (balance < price.amount) {
        if (engine::GameObject* panel = inCash ? cashTopUp : goldTopUp) panel->SetActive(true);
        return false;
    }
    store.SetInt(balanceKey, balance - price.amount);
    return true;
}

void PlayThrough(engine::GameObject* camera, const std::shared_ptr<const engine::AudioClip>& clip) {
    if (camera == nullptr || !clip) return;
    if (auto* source = camera->GetComponent<engine::AudioSource>()) source->PlayOneShot(clip);
}

}  // namespace menu::purchase
