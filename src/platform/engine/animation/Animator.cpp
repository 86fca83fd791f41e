/*
 * Runs a layered state machine whose states play clips, and blends them into one pose on the
 * object. SetController resolves the controller's names to indices; after that the parameter
 * setters only store values, which count when Step next tests the transitions. For each layer Step
 * advances the clocks, gathers events and takes at most one transition, then it mixes the layers,
 * applies the pose and only after that calls out to the game object. Play and CrossFade skip the
 * conditions but go through Enter, the same path transitions take.
 */
#include "platform/engine/animation/Animator.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

namespace engine {

namespace {
// Lives outside any call, so currentStateName can return a reference to it.
const std::string kNoState;

bool TestsBool(AnimatorConditionMode m) {
    return m == AnimatorConditionMode::If || m == AnimatorConditionMode::IfNot;
}

// Int accepts the four comparisons, Float only Greater and Less, since exact equality means little
// for a running float.
bool Fits(AnimatorParameterType type, AnimatorConditionMode mode) {
    switch (type) {
        case AnimatorParameterType::Bool:
        case AnimatorParameterType::Trigger:
            return TestsBool(mode);
        case AnimatorParameterType::Float:
            return mode == AnimatorConditionMode::Greater || mode == AnimatorConditionMode::Less;
        case AnimatorParameterType::Int:
            return !TestsBool(mode);
    }
    return false;
}
}  // namespace

// Compiles the controller into index-based tables, so that Step compares numbers instead of names.
// Faulty entries are reported and dropped while the rest still works; a null controller leaves
// both tables empty.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    parameters_.clear();
    layers_.clear();
    if (!controller_) return;
    const std::string where = DebugName() + " controller '" + controller_->name + "': ";
    Log& log = world().log();

    for (const auto& p : controller_->parameters) {
        // The first declaration wins, the same one ResetToDefaults finds when it looks up the
        // default value.
        if (FindParameter(p.name) >= 0) {
            log.Warning(where + "parameter '" + p.name + "' is declared twice");
            continue;
        }
        parameters_.push_back({p.name, p.type, 0.0f});
    }
    for (const auto& def : controller_->layers) {
        Layer layer;
        // Points into the controller's own data, which stays alive because controller_ holds it.
        layer.def = &def;
        if (def.states.empty()) {
            log.Warning(where + "layer '" + def.name + "' has no states");
        } else if (!def.defaultState.empty()) {
            int found = FindState(layer, def.defaultState);
            if (found < 0)
                log.Warning(where + "default state '" + def.defaultState + "' does not exist");
            // An unknown default falls back to the first state.
            layer.defaultState = found < 0 ? 0 : found;
        }
        for (const auto& t : def.transitions) {
            const std::string name =
                "transition " + (t.from.empty() ? "Any State" : t.from) + " -> " + t.to + " ";
            // Here -1 means any state, but FindState also returns -1 for a failed lookup, so the
            // check below looks at whether t.from was empty to tell the two apart.
            int from = t.from.empty() ? -1 : FindState(layer, t.from);
            int to = FindState(layer, t.to);
            if ((from < 0 && !t.from.empty()) || to < 0) {
                log.Warning(where + name + "names a state that does not exist");
                continue;
            }
            // Holds would accept such a transition on every step.
            if (t.conditions.empty() && !t.hasExitTime) {
                log.Warning(where + name + "has neither a condition nor an exit time");
                continue;
            }
            Transition compiled{from,
                                to,
                                {},
                                t.hasExitTime,
                                t.exitTime,
                                std::max(0.0f, t.duration),
                                t.canTransitionToSelf};
            // One bad condition drops the whole transition; leaving out just that condition would
            // let the transition fire on the remaining ones.
            bool ok = true;
            for (const auto& c : t.conditions) {
                int p = FindParameter(c.parameter);
                if (p < 0 || !Fits(parameters_[p].type, c.mode)) {
                    log.Warning(where + name + "tests parameter '" + c.parameter +
                                (p < 0 ? "', which does not exist" : "' the wrong way"));
                    ok = false;
                    break;
                }
                compiled.conditions.push_back({p, c.mode, c.threshold});
            }
            if (ok) layer.transitions.push_back(std::move(compiled));
        }
        // A layer without states is added too, so layer indices keep matching the controller's
        // list.
        layers_.push_back(std::move(layer));
    }
    // Must come last, as it fills in values and enters states from the tables built above.
    ResetToDefaults();
}

void Animator::ResetToDefaults() {
    if (!controller_) return;
    for (size_t i = 0; i < parameters_.size(); ++i) {
        const AnimatorParameter* def = nullptr;
        // The search always finds a match, because parameters_ was built from this same list; def
        // is therefore not null below.
        for (const auto& p : controller_->parameters)
            if (p.name == parameters_[i].name) {
                def = &p;
                break;
            }
        switch (parameters_[i].type) {
            case AnimatorParameterType::Float:
                parameters_[i].value = def->defaultFloat;
                break;
            case AnimatorParameterType::Int:
                parameters_[i].value = static_cast<float>(def->defaultInt);
                break;
            case AnimatorParameterType::Bool:
                parameters_[i].value = def->defaultBool ? 1.0f : 0.0f;
                break;
            case AnimatorParameterType::Trigger:
                parameters_[i].value = 0.0f;
                break;
        }
    }
    // Clearing both indices drops any running fade. A layer without states stays at -1, which the
    // other methods read as having no current state.
    for (Layer& layer : layers_) {
        layer.current = -1;
        layer.previous = -1;
        if (!layer.def->states.empty()) Enter(layer, layer.defaultState, 0.0f, 0.0f);
    }
}

int Animator::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

int Animator::FindState(const Layer& layer, std::string_view name) const {
    const auto& states = layer.def->states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// The set holds only the name, so a parameter is reported once whatever the complaint, and calls
// made each frame do not flood the log.
void Animator::Report(std::string_view name, const std::string& what) const {
    if (reported_.insert(std::string(name)).second)
        world().log().Warning(DebugName() + ": parameter '" + std::string(name) + "' " + what);
}

// Writing demands the exact type, so SetBool on a trigger is refused.
Animator::Parameter* Animator::Writable(std::string_view name, AnimatorParameterType type) {
    int i = FindParameter(name);
    if (i < 0) {
        Report(name, "does not exist");
        return nullptr;
    }
    if (parameters_[i].type != type) {
        Report(name, "has another type");
        return nullptr;
    }
    return &parameters_[i];
}

// Reading accepts any type and leaves the conversion to the caller: GetInteger on a float
// parameter of 2.7 gives 2, and GetBool gives true.
const Animator::Parameter* Animator::Readable(std::string_view name) const {
    int i = FindParameter(name);
    if (i < 0) {
        Report(name, "does not exist");
        return nullptr;
    }
    return &parameters_[i];
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Parameter* p = Writable(name, AnimatorParameterType::Bool)) p->value = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(std::string_view name) const {
    const Parameter* p = Readable(name);
    return p != nullptr && p->value != 0.0f;
}
void Animator::SetFloat(std::string_view name, float value) {
    // A NaN would make both Greater and Less fail, so the last good value is kept.
    if (!std::isfinite(value)) return;
    if (Parameter* p = Writable(name, AnimatorParameterType::Float)) p->value = value;
}
float Animator::GetFloat(std::string_view name) const {
    const Parameter* p = Readable(name);
    return p != nullptr ? p->value : 0.0f;
}
// Integers are kept in a float, which is exact up to 16777216 either way.
void Animator::SetInteger(std::string_view name, int value) {
    if (Parameter* p = Writable(name, AnimatorParameterType::Int))
        p->value = static_cast<float>(value);
}
int Animator::GetInteger(std::string_view name) const {
    const Parameter* p = Readable(name);
    return p != nullptr ? static_cast<int>(p->value) : 0;
}
// The trigger stays set until a transition that tests it is taken, or until it is reset, so it may
// wait many frames for its state.
void Animator::SetTrigger(std::string_view name) {
    if (Parameter* p = Writable(name, AnimatorParameterType::Trigger)) p->value = 1.0f;
}
void Animator::ResetTrigger(std::string_view name) {
    if (Parameter* p = Writable(name, AnimatorParameterType::Trigger)) p->value = 0.0f;
}

// Zero freezes the clocks and fades, though Step still tests transitions; a negative speed is
// refused, so only a state's own speed can run it backwards.
void Animator::SetSpeed(float speed) {
    if (std::isfinite(speed) && speed >= 0.0f) speed_ = speed;
}

// Not wrapped: 3 seconds into a 2 second clip gives 1.5. A state with no length counts as finished
// as soon as some time has run, so an exit time of 1 lets go of it after its first step forward.
float Animator::NormalizedTime(const Layer& layer, int state, float time) const {
    const auto& clip = layer.def->states[state].clip;
    float length = clip ? clip->length() : 0.0f;
    if (length > 0.0f) return time / length;
    return time > 0.0f ? 1.0f : 0.0f;
}

// During a fade this describes the state being entered, since Enter makes it current at once.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int index) const {
    AnimatorStateInfo info;
    if (index < 0 || index >= layerCount() || layers_[index].current < 0) return info;
    const Layer& layer = layers_[index];
    const AnimatorStateDef& state = layer.def->states[layer.current];
    info.name = state.name;
    info.normalizedTime = NormalizedTime(layer, layer.current, layer.time);
    info.length = state.clip ? state.clip->length() : 0.0f;
    info.speed = state.speed;
    info.loop = state.clip && (state.clip->wrapMode() == WrapMode::Loop ||
                               state.clip->wrapMode() == WrapMode::PingPong);
    return info;
}

const std::string& Animator::currentStateName(int index) const {
    if (index < 0 || index >= layerCount() || layers_[index].current < 0) return kNoState;
    return layers_[index].def->states[layers_[index].current].name;
}

bool Animator::IsInTransition(int index) const {
    return index >= 0 && index < layerCount() && layers_[index].previous >= 0;
}

// With a duration the outgoing state keeps its time and goes on playing underneath; without one
// the change is a cut. Only one outgoing state is kept: entering C while A still fades to B makes
// B the outgoing state and drops A from the blend.
void Animator::Enter(Layer& layer, int state, float duration, float normalizedTime) {
    if (duration > 0.0f && layer.current >= 0) {
        layer.previous = layer.current;
        layer.previousTime = layer.time;
        layer.fadeElapsed = 0.0f;
        layer.fadeDuration = duration;
    } else {
        layer.previous = -1;
    }
    layer.current = state;
    const auto& clip = layer.def->states[state].clip;
    layer.time = clip ? normalizedTime * clip->length() : 0.0f;
    // Makes the next step count an event that lies exactly at the entry time.
    layer.justEntered = true;
}

// A bad layer index fails silently, while an unknown state is logged on each call.
int Animator::RequireState(std::string_view state, int index) const {
    if (index < 0 || index >= layerCount()) return -1;
    int s = FindState(layers_[index], state);
    if (s < 0) world().log().Warning(DebugName() + " has no state '" + std::string(state) + "'");
    return s;
}

bool Animator::Play(std::string_view state, int index, float normalizedTime) {
    const int s = RequireState(state, index);
    if (s < 0) return false;
    Enter(layers_[index], s, 0.0f, std::isfinite(normalizedTime) ? normalizedTime : 0.0f);
    return true;
}

bool Animator::CrossFade(std::string_view state, float duration, int index) {
    const int s = RequireState(state, index);
    if (s < 0) return false;
    // A zero or negative duration reaches Enter as a cut.
    Enter(layers_[index], s, std::isfinite(duration) ? duration : 0.0f, 0.0f);
    return true;
}

bool Animator::Holds(const Transition& t, const Layer& layer) const {
    if (t.from >= 0 && t.from != layer.current) return false;
    // Only transitions from any state need this guard. Without it, one whose condition stays true
    // would enter its target again each step and hold it at the start.
    if (t.from < 0 && t.to == layer.current && !t.canTransitionToSelf) return false;
    // The time is unwrapped, so on a looping clip an exit time of 0.75 holds from the first 0.75
    // onwards, not just near that point of each pass.
    if (t.hasExitTime && NormalizedTime(layer, layer.current, layer.time) < t.exitTime)
        return false;
    for (const Condition& c : t.conditions) {
        const float v = parameters_[c.parameter].value;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = v != 0.0f;
                break;
            case AnimatorConditionMode::IfNot:
                ok = v == 0.0f;
                break;
            case AnimatorConditionMode::Greater:
                ok = v > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = v < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // Equality is only allowed on Int parameters, so the threshold is brought to a
                // whole number first: 1.9999 compares as 2.
                ok = v == std::round(c.threshold);
                break;
            case AnimatorConditionMode::NotEqual:
                ok = v != std::round(c.threshold);
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// The first transition in list order that holds is taken, so the order in the controller sets the
// priority.
bool Animator::TakeTransition(Layer& layer, bool fromAnyState) {
    for (const Transition& t : layer.transitions) {
        if ((t.from < 0) != fromAnyState || !Holds(t, layer)) continue;
        // Taking the transition uses up its triggers. Parameters are shared by all layers, so a
        // later layer tested in the same step no longer sees them.
        for (const Condition& c : t.conditions)
            if (parameters_[c.parameter].type == AnimatorParameterType::Trigger)
                parameters_[c.parameter].value = 0.0f;
        Enter(layer, t.to, t.duration, 0.0f);
        return true;
    }
    return false;
}

void Animator::Update() {
    const Time& time = world().time();
    Step(updateMode_ == AnimatorUpdateMode::Normal ? time.deltaTime() : time.unscaledDeltaTime());
}

void Animator::Step(float dt) {
    if (!controller_) return;
    dt *= speed_;
    // Names are copied and sent after the loop, because a handler may call Play or SetController
    // and so change the layers being walked here.
    std::vector<std::string> events;
    bool deactivate = false;
    for (Layer& layer : layers_) {
        if (layer.current < 0) continue;
        const AnimatorStateDef& state = layer.def->states[layer.current];
        const float before = layer.time;
        layer.time += dt * state.speed;
        if (state.clip)
            state.clip->EventsBetween(before, layer.time, layer.justEntered, WrapMode::Default,
                                      [&](const std::string& n) { events.push_back(n); });
        layer.justEntered = false;
        // The outgoing state keeps moving but fires no events. The fade runs on the animator's
        // speed, not the state's: at speed 2 a 0.3 second fade takes 0.15 seconds.
        if (layer.previous >= 0) {
            layer.previousTime += dt * layer.def->states[layer.previous].speed;
            layer.fadeElapsed += dt;
            if (layer.fadeElapsed >= layer.fadeDuration) layer.previous = -1;
        }
        const bool loops = state.clip && (state.clip->wrapMode() == WrapMode::Loop ||
                                          state.clip->wrapMode() == WrapMode::PingPong);
        // The object is not switched off while the state is still fading in, nor for a clip that
        // repeats, as that has no end.
        if (state.deactivateObjectWhenDone && !loops && layer.previous < 0 &&
            NormalizedTime(layer, layer.current, layer.time) >= 1.0f)
            deactivate = true;

        // Transitions from any state come first, then the current state's, each as listed.
        if (!TakeTransition(layer, true)) TakeTransition(layer, false);
    }

    // A transition taken above already shows here: a cut gives the new state's entry pose, while a
    // fade with no time elapsed still gives the outgoing one.
    ClipPose pose;
    // The first layer is the base and its weight is not read; each later one is mixed over the
    // result so far, so list order matters.
    for (size_t i = 0; i < layers_.size(); ++i) {
        ClipPose layerPose = LayerPose(layers_[i]);
        pose = i == 0 ? layerPose
                      : AppliedPose::Mix(pose, layerPose, math::Clamp01(layers_[i].def->weight));
    }
    pose_.Apply(transform(), pose);
    for (const std::string& name : events)
        gameObject().SendMessage(name);
    // Comes last, so the handlers above run before this step switches the object off.
    if (deactivate) gameObject().SetActive(false);
}

// With 0.1 of a 0.4 second fade elapsed, the current state gets a share of 0.25. A state without a
// clip gives no offset, so fading into one eases the object back to rest.
ClipPose Animator::LayerPose(const Layer& layer) const {
    auto sample = [&](int state, float time) {
        const auto& clip = layer.def->states[state].clip;
        if (!clip) return ClipPose{};
        return clip->Sample(clip->LocalTime(time, WrapMode::Default));
    };
    if (layer.current < 0) return ClipPose{};
    ClipPose current = sample(layer.current, layer.time);
    if (layer.previous < 0 || layer.fadeDuration <= 0.0f) return current;
    return AppliedPose::Mix(sample(layer.previous, layer.previousTime), current,
                            math::Clamp01(layer.fadeElapsed / layer.fadeDuration));
}

// Unlike Animation, which freezes its clips, this starts over: parameters and pending triggers
// return to their defaults and each layer with states re-enters its default one.
void Animator::OnDisable() {
    pose_.Clear(transform());
    ResetToDefaults();
}

}  // namespace engine
