#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/animation/AnimationClip.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

// A named value the game sets and transitions test. A trigger is a bool that a transition
// resets when it fires on it.
struct AnimatorParameter {
    std::string name{};
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

// If / IfNot test a bool or trigger; Greater and Less a float or int; Equals and NotEqual an
// int.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    std::string parameter{};
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

// A move from one state (or from any state, when from is empty) to another once every
// condition holds and, with an exit time, the current state has reached that normalised time.
// The two states are blended over duration seconds.
struct AnimatorTransition {
    std::string from{};
    std::string to{};
    std::vector<AnimatorCondition> conditions{};
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float duration = 0.1f;
    // For a transition from any state: whether it may restart the state it leads to.
    bool canTransitionToSelf = false;
};

struct AnimatorStateDef {
    std::string name{};
    // The clip the state plays; a state without one only holds its name and time.
    std::shared_ptr<const AnimationClip> clip{};
    float speed = 1.0f;
    // Deactivates the object when the state's clip has played to its end: what lets a
    // panel's closing animation hide the panel.
    bool deactivateObjectWhenDone = false;
};

struct AnimatorLayerDef {
    std::string name = "Base Layer";
    std::vector<AnimatorStateDef> states{};
    std::vector<AnimatorTransition> transitions{};
    // The first state when empty.
    std::string defaultState{};
    // How much the layer's pose overrides the layers below it; the base layer always counts
    // fully.
    float weight = 1.0f;
};

// A small state machine as data: parameters and layers of states and transitions. Shared by
// every animator that runs it.
struct AnimatorController {
    std::string name{};
    std::vector<AnimatorParameter> parameters{};
    std::vector<AnimatorLayerDef> layers{};

    // The controller of a panel with an open and a close animation: the bool "panel" false
    // plays "Open", true plays "Close", and the close hides the panel when it ends. Without
    // clips, a short pop in and shrink out on the panel's scale are used.
    static std::shared_ptr<const AnimatorController> Panel(
        std::shared_ptr<const AnimationClip> open = nullptr,
        std::shared_ptr<const AnimationClip> close = nullptr);
};

}  // namespace engine
