#pragma once

#include <array>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace engine {
class AudioClip;
class Label;
}  // namespace engine

namespace menu {

// Level selection: the 30 missions on three chapter pages of ten, each mission's earned
// stars, a lock on every mission not yet reached and the star totals that open chapters 2
// and 3. Everything is recomputed from the store every frame, so a star or an unlock earned
// elsewhere shows at once. A mission button opens the briefing once the mission before it has
// been won; entering costs energy only there.
//
// Chapter 2 opens with 22 stars from chapter 1 and chapter 3 with 45 from chapters 1 and 2
// together, for the page arrows and the refresh alike: were the refresh to lift the chapter-3
// lock at 44 while the arrow still wanted 45, page 3 would come up empty at exactly 44.
class LevelController : public engine::Component {
public:
    static constexpr int kChapter2Stars = 22;
    static constexpr int kChapter3Stars = 45;

    LevelController();

    engine::Ref<engine::GameObject> backMain, frontMain;
    engine::Ref<engine::GameObject> levelMain;
    engine::Ref<engine::GameObject> chapter1, chapter2, chapter3;
    engine::Ref<engine::GameObject> leftButton, rightButton;
    engine::Ref<engine::GameObject> missionPanel;
    // Missions 2..30: elements 0..26 are missions 4..30, 27 is mission 3, 28 is mission 2.
    std::array<engine::Ref<engine::GameObject>, 29> locks;
    std::array<engine::Ref<engine::GameObject>, 29> text;
    // Star k of mission n is element 3(n - 1) + (k - 1).
    std::array<engine::Ref<engine::GameObject>, 90> stars;
    int totalStarsC1 = 0;
    int totalStarsC2 = 0;
    engine::Ref<engine::GameObject> chapter2L, chapter3L;
    engine::Ref<engine::Label> starsCount, starsCount2;
    engine::Ref<engine::Label> cashCount, goldCount, energyCount;
    engine::Ref<engine::GameObject> cam;
    engine::Ref<engine::GameObject> mainScript;
    engine::Ref<engine::GameObject> energyBuy, goldBuy, cashBuy;
    std::shared_ptr<const engine::AudioClip> clickSound;

    // The array element of the lock and number label of mission n (2..30).
    static int LockIndex(int mission);

    // Mission n's button.
    void OnLevel(int mission);
    void OnLeft();
    void OnRight();
    void OnBackLevel();
    void OnBuyCash();
    void OnBuyGold();
    void OnEnergy();

    void Start() override;
    void Update() override;

private:
    void Refresh();
    // 1, 2 or 3: the page that is showing, 0 when none is.
    int Page() const;
};

}  // namespace menu
