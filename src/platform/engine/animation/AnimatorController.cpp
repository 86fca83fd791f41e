/*
 * Builds a ready-made two-state controller as plain data: one bool parameter, one layer and a
 * transition each way. A null clip is replaced by a built-in scale animation before the states
 * take hold of it. States, transitions and the parameter refer to each other by name, so a renamed
 * one has to change everywhere it appears here.
 */
#include "platform/engine/animation/AnimatorController.h"

namespace engine {

std::shared_ptr<const AnimatorController> AnimatorController::Panel(
    std::shared_ptr<const AnimationClip> open, std::shared_ptr<const AnimationClip> close) {
    // Each clip falls back on its own, so a caller may supply just one. The scale overshoots to
    // 1.04 at 0.14 s and settles on 1, where the default closing clip starts.
    if (!open)
        open = AnimationClip::Create({.name = "PanelOpen",
                                      .length = 0.2f,
                                      .wrapMode = WrapMode::Once,
                                      .keys = {{.time = 0.0f, .scale = Vec3{0.85f}},
                                               {.time = 0.14f, .scale = Vec3{1.04f}},
                                               {.time = 0.2f, .scale = Vec3{1.0f}}},
                                      .events = {}});
    if (!close)
        close = AnimationClip::Create(
            {.name = "PanelClose",
             .length = 0.15f,
             .wrapMode = WrapMode::Once,
             .keys = {{.time = 0.0f, .scale = Vec3{1.0f}}, {.time = 0.15f, .scale = Vec3{0.85f}}},
             .events = {}});
    auto controller = std::make_shared<AnimatorController>();
    controller->name = "Panel";
    controller->parameters = {{.name = "panel", .type = AnimatorParameterType::Bool}};
    AnimatorLayerDef layer;
    layer.states = {{.name = "Open", .clip = open},
                    {.name = "Close", .clip = close, .deactivateObjectWhenDone = true}};
    layer.defaultState = "Open";
    // With no exit time, a change of the bool is acted on even mid-clip, and a duration of 0 cuts
    // to the other state instead of blending.
    layer.transitions = {
        {.from = "Open",
         .to = "Close",
         .conditions = {{.parameter = "panel", .mode = AnimatorConditionMode::If}},
         .duration = 0.0f},
        {.from = "Close",
         .to = "Open",
         .conditions = {{.parameter = "panel", .mode = AnimatorConditionMode::IfNot}},
         .duration = 0.0f}};
    controller->layers.push_back(std::move(layer));
    return controller;
}

}  // namespace engine
