#pragma once

#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"

namespace engine {
class Label;
class World;
}  // namespace engine

namespace ads {

// A mission countdown whose length depends on the stored level number, shown as minutes and
// seconds on the label of its own object. Its time left and its stop flag belong to the class,
// not to one countdown: every CountDown of the world shares them, and they keep their values
// across scene loads. When it runs out it stops, and nothing else happens.
class CountDown : public engine::Component {
public:
    struct Shared {
        float timeLeft = 300.0f;
        bool stop = true;
    };
    // The class-wide fields of this world's countdowns.
    static Shared& shared(engine::World& world);

    float minutes = 0.0f;
    float seconds = 0.0f;
    engine::Ref<engine::Label> text;

    // The countdown of a level, in seconds; none for a number that is no level.
    static std::optional<int> LengthFor(int level);

    // Starts counting from this many seconds, with one step counted at once.
    void startTimer(float from);

    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    void Count();
    void StartDisplay();
    engine::Task updateTimer();

    engine::TaskHandle display_;
    bool shows_ = false;  // this one started a countdown and writes it on its label
};

}  // namespace ads
