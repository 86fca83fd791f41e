#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/animation/AnimatorController.h"
#include "platform/engine/animation/AppliedPose.h"

namespace engine {

// Where a layer of an animator is: its state's name and how far its clip has played.
struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0.0f;
    float length = 0.0f;
    float speed = 1.0f;
    bool loop = false;
    bool IsName(std::string_view n) const { return name == n; }
};

// Game time, or real time for menus that animate while the game is paused.
enum class AnimatorUpdateMode { Normal, UnscaledTime };

// Runs an AnimatorController on its object: the game sets parameters, and each frame (in
// Update) every layer advances its state, fires its clip's events on the object, takes the
// first transition whose conditions hold (transitions from any state first) and lays the
// blended pose of its states on the object. Deactivating the object resets the animator to
// its default states and parameters and takes its pose off, so a panel opens afresh each time
// it is shown.
class Animator : public Component {
public:
    // Checks the controller: transitions naming an unknown state or parameter, testing a
    // parameter the wrong way, or having neither a condition nor an exit time are reported and
    // left out. Starts every layer in its default state.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }

    // Parameters. An unknown name or a value of the wrong type is reported once and ignored;
    // reading one gives false or 0.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const { return FindParameter(name) >= 0; }

    // The current state of a layer (0 is the base layer); empty for a layer that does not
    // exist.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    const std::string& currentStateName(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    int layerCount() const { return static_cast<int>(layers_.size()); }
    // Jumps a layer to a state at a normalised time, or blends into it over duration seconds.
    bool Play(std::string_view state, int layer = 0, float normalizedTime = 0.0f);
    bool CrossFade(std::string_view state, float duration, int layer = 0);

    // A multiplier on every state's speed.
    float speed() const { return speed_; }
    void SetSpeed(float speed);
    AnimatorUpdateMode updateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }

    // Advances the machine by dt seconds. The world does it each frame.
    void Step(float dt);

    void Update() override;
    void OnDisable() override;

private:
    struct Condition {
        int parameter;
        AnimatorConditionMode mode;
        float threshold;
    };
    struct Transition {
        int from;  // -1: any state
        int to;
        std::vector<Condition> conditions;
        bool hasExitTime;
        float exitTime;
        float duration;
        bool canTransitionToSelf;
    };
    struct Parameter {
        std::string name;
        AnimatorParameterType type;
        float value;  // ints and bools are held exactly in a float
    };
    struct Layer {
        const AnimatorLayerDef* def = nullptr;
        std::vector<Transition> transitions;
        int defaultState = 0;
        int current = -1;
        float time = 0.0f;
        bool justEntered = false;
        int previous = -1;
        float previousTime = 0.0f;
        float fadeElapsed = 0.0f;
        float fadeDuration = 0.0f;
    };

    int FindParameter(std::string_view name) const;
    int FindState(const Layer& layer, std::string_view name) const;
    // The state's index in the layer, or -1 with a message.
    int RequireState(std::string_view state, int layer) const;
    Parameter* Writable(std::string_view name, AnimatorParameterType type);
    const Parameter* Readable(std::string_view name) const;
    void Report(std::string_view name, const std::string& what) const;
    void ResetToDefaults();
    void Enter(Layer& layer, int state, float duration, float normalizedTime);
    bool Holds(const Transition& t, const Layer& layer) const;
    bool TakeTransition(Layer& layer, bool fromAnyState);
    float NormalizedTime(const Layer& layer, int state, float time) const;
    ClipPose LayerPose(const Layer& layer) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Parameter> parameters_;
    std::vector<Layer> layers_;
    mutable std::set<std::string, std::less<>> reported_;
    AppliedPose pose_;
    float speed_ = 1.0f;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
};

}  // namespace engine
