#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"

namespace engine {
class AudioClip;
class Button;
class Label;
}  // namespace engine

namespace menu {

// The prize wheel of the menu. One free spin is available at a time and comes back 12 hours
// after it was used (or at once, when a video reward writes `spin`); a paid spin costs 10 gold
// at any time, then locks itself for 5 s. The prize is drawn uniformly among the segments
// before the wheel moves; the turn then eases the drawn segment under the pointer, ticking
// past every peg, and the reward panel shows the prize for the player to collect.
//
// The component sits on the wheel itself: its z rotation shows the turn, and segment i is
// drawn at i x `anglePerItem` degrees, so a rotation of that much brings it to the pointer.
class SpinWheel : public engine::Component {
public:
    // Exposes the handlers at once, so a screen's buttons can be bound while it is built.
    SpinWheel();

    static constexpr int kCooldownHours = 12;
    static constexpr int kGoldSpinPrice = 10;
    static constexpr float kGoldSpinLock = 5.0f;
    static constexpr float kSpinSeconds = 2.0f;
    static constexpr float kCollectDelay = 1.0f;

    // Maps the progress of a turn, 0..1, to the part of it turned, 0..1: an ease-out of the
    // given power, optionally swinging `overshoot` past the end and settling back.
    struct EasingCurve {
        float power = 3.0f;
        float overshoot = 0.0f;
        float Evaluate(float t) const;
    };

    // What a prize code pays on collect; an unknown code pays nothing.
    enum class PrizeKind { None, Energy, Gold, Cash, Grenade };
    struct Prize {
        PrizeKind kind = PrizeKind::None;
        int amount = 0;
    };
    static Prize PrizeOf(int code);
    // Degrees per segment for a wheel of that many: 360 in whole-number division.
    static float AnglePerItem(std::size_t segments);

    // The hub whose counts are refreshed (through its `SetCashGoldEnergy_Texts`).
    engine::Ref<engine::Component> MainUi;
    // Prize code per segment.
    std::vector<int> prize{3, 2, 1, 5, 7, 4, 6, 8};
    std::vector<EasingCurve> animationCurves{{3.0f, 0.0f}, {4.0f, 0.0f}, {3.0f, 0.25f}};
    bool spinning = false;
    std::shared_ptr<const engine::AudioClip> bonusSound, clickSound, tickSound;
    engine::Ref<engine::GameObject> cam;
    float anglePerItem = 0.0f;
    int randomTime = 0;
    int itemNumber = 0;
    // Prize icons inside the reward panel.
    engine::Ref<engine::GameObject> gold, cash, energy, gernade;
    engine::Ref<engine::GameObject> rewardPanel;
    // The top-up panels.
    engine::Ref<engine::GameObject> goldPanel, cashPanel, energyPanel;
    engine::Ref<engine::Label> cashCount, goldCount, energyCount;
    // The free spin's countdown.
    engine::Ref<engine::Label> time;
    // Shown while a collected prize is paid.
    engine::Ref<engine::GameObject> particles;
    // Non-zero while a paid spin is locked.
    int goldSpin = 0;

    // Beyond the rules, for the look: the amount beside the prize icon, a burst shown when
    // the wheel stops, and the pointer flap that each peg knocks aside.
    engine::Ref<engine::Label> prizeAmount;
    engine::Ref<engine::GameObject> prizeBurst;
    engine::Ref<engine::GameObject> pointer;
    // Shown while a free spin is available, and while one is being waited for (the countdown).
    engine::Ref<engine::GameObject> freeSpinReady, freeSpinWaiting;
    // The free spin's button takes no press while its spin is used, and the shade greys it
    // then, so it never looks pressable when it is not.
    engine::Ref<engine::Button> freeSpinButton;
    engine::Ref<engine::GameObject> freeSpinShade;

    void Spin();
    void OnGoldSpin();
    void OnCollect();
    void OnEnergy();
    void OnGold();
    void OnCash();

    // The wheel's angle in degrees as it was last set, not wrapped into one turn.
    float wheelAngle() const { return wheelAngle_; }
    // A prize stopped under the pointer and waits to be collected.
    bool prizeWaiting() const { return prizeWaiting_; }

    void Start() override;
    void Update() override;

    engine::Task SpinTheWheel(float time, float maxAngle);

private:
    engine::Task spinnerWaiter();
    engine::Task waitParticles();
    bool CanTurn();
    void ChooseResult();
    void HideIcons();
    void SetWheelAngle(float degrees);
    void Play(const std::shared_ptr<const engine::AudioClip>& clip, float volume = 1.0f);
    void RefreshHub();
    void RefreshCountdown();
    void ShowFreeSpin(bool ready);

    float wheelAngle_ = 0.0f;
    float pointerKick_ = 0.0f;
    float pointerRest_ = 0.0f;
    bool prizeWaiting_ = false;
    bool warnedEmpty_ = false;
};

}  // namespace menu
