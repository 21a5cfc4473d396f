#include "platform/engine/animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/appearance.h"
#include "platform/engine/camera.h"
#include "platform/engine/display_settings.h"
#include "platform/engine/log.h"

namespace mb {

namespace {

// Frame times are sums of rounded floats: a state exactly N frames long must still end on frame N.
constexpr double TIME_EPS = 1e-5;
constexpr double FADE_EPS = 1e-6;
// Bounds the hops one step may take through very short chained states.
constexpr int MAX_HOPS = 16;

Vec4 Lerp4(const Vec4& a, const Vec4& b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t), Lerp(a.w, b.w, t)};
}

Vec3 Xyz(const Vec4& v) {
    return {v.x, v.y, v.z};
}

const char* TypeName(ParamType t) {
    switch (t) {
        case ParamType::Trigger:
            return "trigger";
        case ParamType::Bool:
            return "bool";
        case ParamType::Float:
            return "float";
        case ParamType::Int:
            return "int";
    }
    return "?";
}

bool Compatible(ParamType a, ParamType b) {
    auto boolish = [](ParamType t) { return t == ParamType::Trigger || t == ParamType::Bool; };
    return a == b || (boolish(a) && boolish(b));
}

// Where a state's tracks are sampled: loops wrap, everything else holds its ends.
float TrackTime(const AnimatorState& s, double t) {
    if (s.loop) return static_cast<float>(t - std::floor(t));
    return static_cast<float>(std::clamp(t, 0.0, 1.0));
}

Vec4 Sample(const Track& track, float u) {
    const auto& k = track.keys;
    if (k.empty()) return {};
    if (u <= k.front().time) return k.front().value;
    if (u >= k.back().time) return k.back().value;
    size_t i = 1;
    while (i < k.size() && k[i].time < u) ++i;
    const Keyframe& a = k[i - 1];
    const Keyframe& b = k[i];
    float span = b.time - a.time;
    float f = span > 0 ? (u - a.time) / span : 1;
    if (track.ease == Ease::Smooth) f = f * f * (3 - 2 * f);
    return Lerp4(a.value, b.value, f);
}

// Whether the transition's exit point allows it now; `past` is how far beyond the point the
// state ran when the point was crossed during this step (normalized), else 0.
bool ExitReached(const Transition& t, const AnimatorState& s, double before, double now,
                 double& past) {
    past = 0;
    if (!t.hasExitTime) return true;
    const double x = t.exitTime;
    if (s.loop && x < 1) {
        double kNow = std::floor(now - x + TIME_EPS), kBefore = std::floor(before - x + TIME_EPS);
        if (kNow <= kBefore) return false;
        past = std::max(0.0, now - (kNow + x));
        return true;
    }
    if (now < x - TIME_EPS) return false;
    if (before < x - TIME_EPS) past = std::max(0.0, now - x);
    return true;
}

void ResolveTransition(AnimatorController& c, int layer, Transition& t, const std::string& from) {
    t.targetIndex = c.FindState(layer, t.target);
    if (t.targetIndex < 0)
        Log("animator controller {}: transition from {} to unknown state {}", c.name, from,
            t.target);
    // A transition with nothing to wait for would fire every step: it waits for the end.
    if (t.conditions.empty() && !t.hasExitTime) {
        t.hasExitTime = true;
        t.exitTime = 1;
    }
    for (Condition& cond : t.conditions) {
        cond.parameterIndex = c.FindParameter(cond.parameter);
        if (cond.parameterIndex >= 0) continue;
        ParamType type = ParamType::Float;
        if (cond.mode == ConditionMode::If || cond.mode == ConditionMode::IfNot)
            type = ParamType::Bool;
        else if (cond.mode == ConditionMode::Equals || cond.mode == ConditionMode::NotEqual)
            type = ParamType::Int;
        c.parameters.push_back({cond.parameter, type, 0});
        cond.parameterIndex = static_cast<int>(c.parameters.size()) - 1;
    }
}

}  // namespace

// --- Controller ---

void AnimatorController::Resolve() {
    if (layers.empty()) layers.push_back({"Base Layer", {}, 0, {}});
    for (int li = 0; li < static_cast<int>(layers.size()); ++li) {
        AnimatorLayer& layer = layers[li];
        if (layer.defaultState < 0 || layer.defaultState >= static_cast<int>(layer.states.size()))
            layer.defaultState = 0;
        for (AnimatorState& s : layer.states) {
            if (!(s.length >= MIN_STATE_LENGTH)) s.length = MIN_STATE_LENGTH;
            s.nextIndex = -1;
            if (!s.next.empty()) {
                s.nextIndex = FindState(li, s.next);
                if (s.nextIndex < 0)
                    Log("animator controller {}: state {} names unknown next state {}", name,
                        s.name, s.next);
                else if (s.loop)
                    Log("animator controller {}: looping state {} never reaches its next state",
                        name, s.name);
            }
            for (Track& track : s.tracks) {
                std::stable_sort(
                    track.keys.begin(), track.keys.end(),
                    [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
                if (track.keys.empty())
                    Log("animator controller {}: state {} has a track without keys", name, s.name);
            }
            for (Transition& t : s.transitions) ResolveTransition(*this, li, t, s.name);
        }
        for (Transition& t : layer.anyState) ResolveTransition(*this, li, t, "any state");
    }
    resolved_ = true;
}

int AnimatorController::FindState(int layer, std::string_view state) const {
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
    const auto& states = layers[layer].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view parameter) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameter) return static_cast<int>(i);
    return -1;
}

// --- Builder ---

ControllerBuilder::ControllerBuilder(std::string name) {
    controller_.name = std::move(name);
    controller_.layers.push_back({"Base Layer", {}, 0, {}});
}

ControllerBuilder& ControllerBuilder::Layer(std::string name) {
    controller_.layers.push_back({std::move(name), {}, 0, {}});
    openState_ = -1;
    openTransitionState_ = -2;
    openTransition_ = -1;
    return *this;
}

ControllerBuilder& ControllerBuilder::State(std::string name, float length, bool loop) {
    AnimatorState s;
    s.name = std::move(name);
    s.length = length;
    s.loop = loop;
    auto& states = controller_.layers.back().states;
    states.push_back(std::move(s));
    openState_ = static_cast<int>(states.size()) - 1;
    openTransitionState_ = -2;
    openTransition_ = -1;
    return *this;
}

AnimatorState* ControllerBuilder::OpenState(const char* call) {
    if (openState_ < 0) {
        Log("animator controller {}: {} before any State", controller_.name, call);
        return nullptr;
    }
    return &controller_.layers.back().states[openState_];
}

Transition* ControllerBuilder::OpenTransition(const char* call) {
    if (openTransition_ < 0) {
        Log("animator controller {}: {} before any To or AnyState", controller_.name, call);
        return nullptr;
    }
    AnimatorLayer& layer = controller_.layers.back();
    return openTransitionState_ == -1
               ? &layer.anyState[openTransition_]
               : &layer.states[openTransitionState_].transitions[openTransition_];
}

ControllerBuilder& ControllerBuilder::Default() {
    if (OpenState("Default")) controller_.layers.back().defaultState = openState_;
    return *this;
}

ControllerBuilder& ControllerBuilder::Speed(float speed) {
    if (AnimatorState* s = OpenState("Speed")) s->speed = speed;
    return *this;
}

ControllerBuilder& ControllerBuilder::Calm(CalmMotion calm) {
    if (AnimatorState* st = OpenState("Calm")) st->calm = calm;
    return *this;
}

ControllerBuilder& ControllerBuilder::Next(std::string state, float fadeSeconds) {
    if (AnimatorState* s = OpenState("Next")) {
        s->next = std::move(state);
        s->nextFadeSeconds = fadeSeconds;
    }
    return *this;
}

ControllerBuilder& ControllerBuilder::AddKeys(std::string target, AnimProperty property,
                                              std::vector<Keyframe> keys, Ease ease) {
    return AddTrack({std::move(target), property, std::move(keys), ease});
}

ControllerBuilder& ControllerBuilder::AddTrack(mb::Track track) {
    if (AnimatorState* s = OpenState("a track")) s->tracks.push_back(std::move(track));
    return *this;
}

namespace {
std::vector<Keyframe> Keys(std::initializer_list<Key3> keys) {
    std::vector<Keyframe> out;
    for (const Key3& k : keys) out.push_back({k.time, {k.value.x, k.value.y, k.value.z, 0}});
    return out;
}
std::vector<Keyframe> Keys(std::initializer_list<Key1> keys) {
    std::vector<Keyframe> out;
    for (const Key1& k : keys) out.push_back({k.time, {k.value, 0, 0, 0}});
    return out;
}
std::vector<Keyframe> Keys(std::initializer_list<KeyColor> keys) {
    std::vector<Keyframe> out;
    for (const KeyColor& k : keys)
        out.push_back({k.time, {k.value.r, k.value.g, k.value.b, k.value.a}});
    return out;
}
}  // namespace

ControllerBuilder& ControllerBuilder::Position(std::initializer_list<Key3> keys, Ease ease) {
    return AddKeys("", AnimProperty::Position, Keys(keys), ease);
}
ControllerBuilder& ControllerBuilder::Position(std::string target, std::initializer_list<Key3> keys,
                                               Ease ease) {
    return AddKeys(std::move(target), AnimProperty::Position, Keys(keys), ease);
}
ControllerBuilder& ControllerBuilder::Rotation(std::initializer_list<Key3> keys, Ease ease) {
    return AddKeys("", AnimProperty::Rotation, Keys(keys), ease);
}
ControllerBuilder& ControllerBuilder::Rotation(std::string target, std::initializer_list<Key3> keys,
                                               Ease ease) {
    return AddKeys(std::move(target), AnimProperty::Rotation, Keys(keys), ease);
}
ControllerBuilder& ControllerBuilder::Scale(std::initializer_list<Key3> keys, Ease ease) {
    return AddKeys("", AnimProperty::Scale, Keys(keys), ease);
}
ControllerBuilder& ControllerBuilder::Scale(std::string target, std::initializer_list<Key3> keys,
                                            Ease ease) {
    return AddKeys(std::move(target), AnimProperty::Scale, Keys(keys), ease);
}
ControllerBuilder& ControllerBuilder::Alpha(std::initializer_list<Key1> keys, Ease ease) {
    return AddKeys("", AnimProperty::Alpha, Keys(keys), ease);
}
ControllerBuilder& ControllerBuilder::Alpha(std::string target, std::initializer_list<Key1> keys,
                                            Ease ease) {
    return AddKeys(std::move(target), AnimProperty::Alpha, Keys(keys), ease);
}
ControllerBuilder& ControllerBuilder::Tint(std::initializer_list<KeyColor> keys, Ease ease) {
    return AddKeys("", AnimProperty::Tint, Keys(keys), ease);
}
ControllerBuilder& ControllerBuilder::Tint(std::string target, std::initializer_list<KeyColor> keys,
                                           Ease ease) {
    return AddKeys(std::move(target), AnimProperty::Tint, Keys(keys), ease);
}

ControllerBuilder& ControllerBuilder::To(std::string state, float duration) {
    if (AnimatorState* s = OpenState("To")) {
        Transition t;
        t.target = std::move(state);
        t.duration = duration;
        s->transitions.push_back(std::move(t));
        openTransitionState_ = openState_;
        openTransition_ = static_cast<int>(s->transitions.size()) - 1;
    }
    return *this;
}

ControllerBuilder& ControllerBuilder::AnyState(std::string state, float duration) {
    Transition t;
    t.target = std::move(state);
    t.duration = duration;
    auto& any = controller_.layers.back().anyState;
    any.push_back(std::move(t));
    openTransitionState_ = -1;
    openTransition_ = static_cast<int>(any.size()) - 1;
    return *this;
}

ControllerBuilder& ControllerBuilder::AddCondition(std::string parameter, ParamType type,
                                                   ConditionMode mode, float threshold) {
    Transition* t = OpenTransition("a condition");
    if (!t) return *this;
    int index = controller_.FindParameter(parameter);
    if (index < 0)
        controller_.parameters.push_back({parameter, type, 0});
    else if (!Compatible(controller_.parameters[index].type, type))
        Log("animator controller {}: parameter {} is a {}, used as a {}", controller_.name,
            parameter, TypeName(controller_.parameters[index].type), TypeName(type));
    t->conditions.push_back({std::move(parameter), mode, threshold, -1});
    return *this;
}

ControllerBuilder& ControllerBuilder::OnTrigger(std::string parameter) {
    return AddCondition(std::move(parameter), ParamType::Trigger, ConditionMode::If, 0);
}

ControllerBuilder& ControllerBuilder::WhenBool(std::string parameter, bool value) {
    return AddCondition(std::move(parameter), ParamType::Bool,
                        value ? ConditionMode::If : ConditionMode::IfNot, 0);
}

ControllerBuilder& ControllerBuilder::WhenFloat(std::string parameter, ConditionMode mode,
                                                float threshold) {
    return AddCondition(std::move(parameter), ParamType::Float, mode, threshold);
}

ControllerBuilder& ControllerBuilder::WhenInt(std::string parameter, ConditionMode mode,
                                              int value) {
    return AddCondition(std::move(parameter), ParamType::Int, mode, static_cast<float>(value));
}

ControllerBuilder& ControllerBuilder::ExitTime(float normalizedTime) {
    if (Transition* t = OpenTransition("ExitTime")) {
        t->hasExitTime = true;
        t->exitTime = normalizedTime;
    }
    return *this;
}

ControllerBuilder& ControllerBuilder::FixedDuration() {
    if (Transition* t = OpenTransition("FixedDuration")) t->fixedDuration = true;
    return *this;
}

ControllerBuilder& ControllerBuilder::Offset(float normalizedTime) {
    if (Transition* t = OpenTransition("Offset")) t->offset = normalizedTime;
    return *this;
}

ControllerBuilder& ControllerBuilder::Parameter(std::string name, ParamType type,
                                                float defaultValue) {
    int index = controller_.FindParameter(name);
    if (index < 0) {
        controller_.parameters.push_back({std::move(name), type, defaultValue});
    } else if (Compatible(controller_.parameters[index].type, type)) {
        controller_.parameters[index].type = type;
        controller_.parameters[index].defaultValue = defaultValue;
    } else {
        Log("animator controller {}: parameter {} is already a {}", controller_.name, name,
            TypeName(controller_.parameters[index].type));
    }
    return *this;
}

std::shared_ptr<const AnimatorController> ControllerBuilder::Build() {
    AnimatorController built = controller_;
    built.Resolve();
    return std::make_shared<const AnimatorController>(std::move(built));
}

// --- Animator: set-up ---

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
    SetController(std::move(controller));
}

Animator::~Animator() {
    if (system_) system_->Remove(*this);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    if (controller && !controller->Resolved()) {
        auto copy = std::make_shared<AnimatorController>(*controller);
        copy->Resolve();
        controller = std::move(copy);
    }
    controller_ = std::move(controller);
    layers_.clear();
    tints_.clear();
    params_.clear();
    if (controller_)
        for (const AnimatorParameter& p : controller_->parameters)
            params_.push_back({p.name, p.type, p.defaultValue});
    Rebind();
}

void Animator::Rebind() {
    for (Param& p : params_) {
        p.f = p.defaultValue;
        p.i = static_cast<int>(std::lround(p.defaultValue));
        p.b = p.type != ParamType::Trigger && p.defaultValue != 0;
    }
    if (!controller_) return;
    layers_.resize(controller_->layers.size());
    for (size_t li = 0; li < layers_.size(); ++li) {
        const AnimatorLayer& layer = controller_->layers[li];
        EnterCurrent(layers_[li], layer.states.empty() ? -1 : layer.defaultState, 0);
        MarkEntered(layers_[li]);
    }
    ApplyTracks();
}

void Animator::Awake() {
    awake_ = true;
    for (LayerRun& run : layers_) MarkEntered(run);
    ApplyTracks();
}

void Animator::OnEnable() {
    GetEngine().Module<AnimatorSystem>().Add(*this);
    if (resetOnEnable_) {
        resetOnEnable_ = false;
        Rebind();
    }
}

void Animator::OnDisable() {
    if (system_) system_->Remove(*this);
    // Switching the component off pauses it; the object going inactive resets it.
    if (Enabled() && !keepStateOnDisable) resetOnEnable_ = true;
}

void Animator::MarkEntered(LayerRun& run) {
    if (awake_) run.enteredFrame = GetEngine().FrameCount();
}

// --- Animator: playing ---

const AnimatorState* Animator::StateAt(int layer, int index) const {
    if (!controller_ || layer < 0 || layer >= static_cast<int>(controller_->layers.size()))
        return nullptr;
    const auto& states = controller_->layers[layer].states;
    return index >= 0 && index < static_cast<int>(states.size()) ? &states[index] : nullptr;
}

int Animator::ResolveState(std::string_view state, int layer, const char* call) const {
    if (!controller_) {
        Log("animator on {}: no controller, cannot {} {}", Name(), call, state);
        return -1;
    }
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) {
        Log("animator on {}: no layer {}, cannot {} {}", Name(), layer, call, state);
        return -1;
    }
    int index = controller_->FindState(layer, state);
    if (index < 0)
        Log("animator on {}: no state {} on layer {} of {}, cannot {} it", Name(), state, layer,
            controller_->name, call);
    return index;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    int index = ResolveState(state, layer, "Play");
    if (index < 0) return;
    LayerRun& run = layers_[layer];
    EnterCurrent(run, index, normalizedTime);
    MarkEntered(run);
    ApplyTracks();
}

void Animator::CrossFade(std::string_view state, float normalizedDuration, int layer,
                         float normalizedOffset) {
    int index = ResolveState(state, layer, "CrossFade");
    if (index < 0) return;
    LayerRun& run = layers_[layer];
    if (run.next == index) return;  // already fading there: restarting would only stutter
    bool interrupted = run.next >= 0;
    if (interrupted) FinishFade(run);  // the fade's target becomes the source of the new one
    const AnimatorState* source = StateAt(layer, run.current);
    double seconds = source ? static_cast<double>(normalizedDuration) * source->length : 0;
    BeginFade(layer, index, seconds, normalizedOffset, 0, interrupted);
    MarkEntered(run);
    ApplyTracks();
}

void Animator::CrossFadeInFixedTime(std::string_view state, float seconds, int layer,
                                    float normalizedOffset) {
    int index = ResolveState(state, layer, "CrossFadeInFixedTime");
    if (index < 0) return;
    LayerRun& run = layers_[layer];
    if (run.next == index) return;
    bool interrupted = run.next >= 0;
    if (interrupted) FinishFade(run);
    BeginFade(layer, index, seconds, normalizedOffset, 0, interrupted);
    MarkEntered(run);
    ApplyTracks();
}

void Animator::EnterCurrent(LayerRun& run, int state, double time) {
    run.current = state;
    run.time = time;
    run.next = -1;
    run.nextTime = 0;
    run.fadeDuration = run.fadeElapsed = 0;
    run.interrupted = false;
    run.currentBound = run.nextBound = false;
}

void Animator::BeginFade(int layer, int target, double seconds, float offset, double carrySeconds,
                         bool interrupted) {
    LayerRun& run = layers_[layer];
    const AnimatorState* to = StateAt(layer, target);
    if (!to) return;
    double start = offset + carrySeconds * to->speed / to->length;
    if (seconds <= FADE_EPS || carrySeconds >= seconds - FADE_EPS) {
        EnterCurrent(run, target, start);
        return;
    }
    run.next = target;
    run.nextTime = start;
    run.fadeDuration = seconds;
    run.fadeElapsed = carrySeconds;
    run.interrupted = interrupted;
    run.nextBound = false;
}

void Animator::FinishFade(LayerRun& run) {
    run.current = run.next;
    run.time = run.nextTime;
    if (run.nextBound) {
        std::swap(run.currentBindings, run.nextBindings);
        for (Binding& b : run.currentBindings) {
            b.pair = -1;
            b.paired = false;
        }
        run.currentBound = true;
    } else {
        run.currentBound = false;
    }
    run.next = -1;
    run.nextTime = 0;
    run.fadeDuration = run.fadeElapsed = 0;
    run.interrupted = false;
    run.nextBound = false;
}

// --- Animator: advancing ---

void Animator::Advance(float deltaTime) {
    if (!controller_) return;
    const uint64_t frame = GetEngine().FrameCount();
    const float dt = deltaTime * speed;
    for (size_t li = 0; li < layers_.size(); ++li)
        if (layers_[li].enteredFrame != frame) AdvanceLayer(static_cast<int>(li), dt);
    ApplyTracks();
}

void Animator::AdvanceLayer(int layer, float dt) {
    LayerRun& run = layers_[layer];
    const AnimatorState* s = StateAt(layer, run.current);
    if (!s) return;
    if (run.next >= 0) {
        const AnimatorState* to = StateAt(layer, run.next);
        run.time += static_cast<double>(dt) * s->speed / s->length;
        run.nextTime += static_cast<double>(dt) * to->speed / to->length;
        run.fadeElapsed += std::fabs(dt);
        if (run.fadeElapsed >= run.fadeDuration - FADE_EPS) FinishFade(run);
        return;
    }
    double before = run.time;
    run.time += static_cast<double>(dt) * s->speed / s->length;
    for (int hop = 0; hop < MAX_HOPS && TryTransitions(layer, before); ++hop) {
    }
}

// Fires the first transition that holds. Returns true when it switched at once with time left
// over, so the new state may itself end within this step.
bool Animator::TryTransitions(int layer, double& before) {
    LayerRun& run = layers_[layer];
    const AnimatorLayer& content = controller_->layers[layer];
    const AnimatorState& s = content.states[run.current];
    const double now = run.time;
    auto toSeconds = [&](double normalized) {
        return std::fabs(s.speed) > 1e-6f ? normalized * s.length / std::fabs(s.speed) : 0.0;
    };
    auto fire = [&](const Transition& t, double past) {
        ConsumeTriggers(t);
        double seconds = t.fixedDuration ? t.duration : static_cast<double>(t.duration) * s.length;
        double carry = toSeconds(past);
        BeginFade(layer, t.targetIndex, seconds, t.offset, carry, false);
        before = t.offset;
        return run.next < 0 && carry > 0;
    };

    double past = 0;
    for (const Transition& t : content.anyState)
        if (t.targetIndex >= 0 && t.targetIndex != run.current && ConditionsHold(t) &&
            ExitReached(t, s, before, now, past))
            return fire(t, past);
    for (const Transition& t : s.transitions)
        if (t.targetIndex >= 0 && ConditionsHold(t) && ExitReached(t, s, before, now, past))
            return fire(t, past);
    if (!s.loop && s.nextIndex >= 0 && now >= 1 - TIME_EPS) {
        double carry = toSeconds(std::max(0.0, now - 1));
        BeginFade(layer, s.nextIndex, s.nextFadeSeconds, 0, carry, false);
        before = 0;
        return run.next < 0 && carry > 0;
    }
    return false;
}

bool Animator::ConditionsHold(const Transition& t) const {
    for (const Condition& c : t.conditions) {
        if (c.parameterIndex < 0 || c.parameterIndex >= static_cast<int>(params_.size()))
            return false;
        const Param& p = params_[c.parameterIndex];
        double v = p.type == ParamType::Float ? p.f
                   : p.type == ParamType::Int ? p.i
                                              : (p.b ? 1.0 : 0.0);
        double threshold = p.type == ParamType::Int ? std::round(c.threshold) : c.threshold;
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If:
                ok = v != 0;
                break;
            case ConditionMode::IfNot:
                ok = v == 0;
                break;
            case ConditionMode::Greater:
                ok = v > threshold;
                break;
            case ConditionMode::Less:
                ok = v < threshold;
                break;
            case ConditionMode::Equals:
                ok = v == threshold;
                break;
            case ConditionMode::NotEqual:
                ok = v != threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::ConsumeTriggers(const Transition& t) {
    for (const Condition& c : t.conditions)
        if (c.parameterIndex >= 0 && c.parameterIndex < static_cast<int>(params_.size()) &&
            params_[c.parameterIndex].type == ParamType::Trigger)
            params_[c.parameterIndex].b = false;
}

// --- Animator: tracks ---

void Animator::ApplyTracks() {
    if (!awake_ || !controller_) return;
    const AnimatorState* pulse = nullptr;
    float pulseTime = 0;
    const bool calm = DisplaySettings::Of(GetEngine()).reduceMotion;
    for (size_t li = 0; li < layers_.size(); ++li) {
        LayerRun& run = layers_[li];
        const int layer = static_cast<int>(li);
        const AnimatorState* s = StateAt(layer, run.current);
        if (!s) continue;
        if (!run.currentBound) {
            Bind(*s, run.currentBindings);
            run.currentBound = true;
        }
        const float u = TrackTime(*s, run.time);
        const AnimatorState* to = run.next >= 0 ? StateAt(layer, run.next) : nullptr;
        if (calm && (to ? to : s)->calm == CalmMotion::Pulse) {
            pulse = to ? to : s;
            pulseTime = to ? TrackTime(*to, run.nextTime) : u;
        }
        if (!to) {
            for (const Binding& b : run.currentBindings)
                Write(b, Sample(*b.track, DrawnTime(*s, *b.track, u)));
            continue;
        }
        if (!run.nextBound) {
            Bind(*to, run.nextBindings);
            PairNext(run);
            run.nextBound = true;
        }
        const float un = TrackTime(*to, run.nextTime);
        const float w = run.fadeDuration > 0
                            ? Clamp01(static_cast<float>(run.fadeElapsed / run.fadeDuration))
                            : 1.0f;
        for (const Binding& b : run.currentBindings)
            if (!b.paired) Write(b, Sample(*b.track, DrawnTime(*s, *b.track, u)));
        for (const Binding& b : run.nextBindings) {
            Vec4 from = b.pair >= 0 ? Sample(*run.currentBindings[b.pair].track,
                                             DrawnTime(*s, *run.currentBindings[b.pair].track, u))
                                    : b.from;
            // With less motion a move between two states is a cut; colours still fade.
            WriteBlend(b, from, Sample(*b.track, DrawnTime(*to, *b.track, un)),
                       HeldStill(*to, *b.track) ? 1.0f : w);
        }
    }
    if (pulse)
        Pulse(pulseTime);
    else if (pulsing_)
        EndPulse();
    VeilCameraCut(calm);
}

// A camera held at the end of its move jumps there: a veil over the world hides the jump.
void Animator::VeilCameraCut(bool calm) {
    const LayerRun* run = layers_.empty() ? nullptr : &layers_[0];
    const int shown = run ? (run->next >= 0 ? run->next : run->current) : -1;
    const AnimatorState* s = run ? StateAt(0, shown) : nullptr;
    if (!calm || !s || s->calm != CalmMotion::HoldEnd || !GetComponent<Camera>()) {
        veiledState_ = -1;
        return;
    }
    if (veiledState_ == shown) return;
    veiledState_ = shown;
    if (DisplaySettings* settings = GetEngine().GetModule<DisplaySettings>())
        settings->veilStart = GetEngine().Time();
}

bool Animator::HeldStill(const AnimatorState& s, const Track& t) const {
    return s.calm != CalmMotion::Keep && t.property != AnimProperty::Alpha &&
           t.property != AnimProperty::Tint && DisplaySettings::Of(GetEngine()).reduceMotion;
}

float Animator::DrawnTime(const AnimatorState& s, const Track& t, float u) const {
    if (!HeldStill(s, t)) return u;
    return s.calm == CalmMotion::HoldEnd ? 1.0f : 0.0f;
}

// From the colours' alpha as the pulse began to PULSE_LOW of it and back, over one run of the
// state; the alpha comes back when the pulse ends.
void Animator::Pulse(float u) {
    constexpr float PULSE_LOW = 0.5f;
    if (!pulseGathered_) {
        pulseGathered_ = true;
        // The object and its children, leaving out each subtree that animates itself.
        std::vector<GameObject*> open{&GetGameObject()};
        while (!open.empty()) {
            GameObject* o = open.back();
            open.pop_back();
            if (o != &GetGameObject() && o->GetComponent<Animator>()) continue;
            uint32_t first = 0, count = 0;
            FindTints(*o, first, count);
            for (uint32_t i = first; i < first + count; ++i) pulseTints_.push_back({i, 1});
            for (const auto& child : o->Children()) open.push_back(child.get());
        }
    }
    if (!pulsing_)
        for (auto& [index, alpha] : pulseTints_)
            if (tints_[index].component.Alive()) alpha = tints_[index].tintable->GetColor().a;
    pulsing_ = true;
    const float f = 1 - (1 - PULSE_LOW) * (0.5f - 0.5f * std::cos(u * 2 * PI));
    for (const auto& [index, alpha] : pulseTints_) {
        const TintTarget& t = tints_[index];
        if (!t.component.Alive()) continue;
        Color c = t.tintable->GetColor();
        c.a = alpha * f;
        t.tintable->SetColor(c);
    }
}

void Animator::EndPulse() {
    pulsing_ = false;
    for (const auto& [index, alpha] : pulseTints_) {
        const TintTarget& t = tints_[index];
        if (!t.component.Alive()) continue;
        Color c = t.tintable->GetColor();
        c.a = alpha;
        t.tintable->SetColor(c);
    }
}

void Animator::Bind(const AnimatorState& state, std::vector<Binding>& out) {
    out.clear();
    for (const Track& track : state.tracks) {
        if (track.keys.empty()) continue;
        Transform* t = track.target.empty() ? &GetTransform() : GetTransform().Find(track.target);
        if (!t) {
            if (!loggedMissingTarget_) {
                loggedMissingTarget_ = true;
                Log("animator on {}: state {} animates {}, which is not there", Name(), state.name,
                    track.target);
            }
            continue;
        }
        Binding b;
        b.track = &track;
        b.object = Handle<GameObject>(&t->GetGameObject());
        if (track.property == AnimProperty::Alpha || track.property == AnimProperty::Tint)
            FindTints(t->GetGameObject(), b.tintFirst, b.tintCount);
        out.push_back(b);
    }
}

void Animator::FindTints(GameObject& object, uint32_t& first, uint32_t& count) {
    const HandleId id = object.Id();
    for (uint32_t i = 0; i < tints_.size(); ++i) {
        if (!(tints_[i].object == id)) continue;
        first = i;
        count = 0;
        while (first + count < tints_.size() && tints_[first + count].object == id) ++count;
        return;
    }
    // First time this object is animated: its colours as they are now are the base alpha.
    first = static_cast<uint32_t>(tints_.size());
    for (const auto& c : object.Components())
        if (auto* tintable = dynamic_cast<Tintable*>(c.get()))
            tints_.push_back({Handle<Component>(c.get()), tintable, id, tintable->GetColor().a});
    count = static_cast<uint32_t>(tints_.size()) - first;
}

void Animator::PairNext(LayerRun& run) {
    for (Binding& c : run.currentBindings) c.paired = false;
    for (Binding& n : run.nextBindings) {
        n.pair = -1;
        for (size_t i = 0; i < run.currentBindings.size(); ++i) {
            Binding& c = run.currentBindings[i];
            if (c.paired || !(c.object == n.object) || c.track->property != n.track->property)
                continue;
            c.paired = true;
            // After an interruption the pose on screen is a blend: start from it, not from the
            // source state alone.
            if (!run.interrupted) n.pair = static_cast<int>(i);
            break;
        }
        if (n.pair < 0) n.from = Capture(n);
    }
}

Vec4 Animator::Capture(const Binding& b) const {
    GameObject* o = b.object.Get();
    if (!o) return Sample(*b.track, 0);
    const Transform& tr = o->GetTransform();
    auto v3 = [](Vec3 v) { return Vec4{v.x, v.y, v.z, 0}; };
    switch (b.track->property) {
        case AnimProperty::Position:
            return v3(tr.LocalPosition());
        case AnimProperty::Rotation:
            return v3(tr.LocalEulerAngles());
        case AnimProperty::Scale:
            return v3(tr.LocalScale());
        case AnimProperty::Alpha:
        case AnimProperty::Tint:
            for (uint32_t i = b.tintFirst; i < b.tintFirst + b.tintCount; ++i) {
                const TintTarget& t = tints_[i];
                if (!t.component.Alive()) continue;
                Color c = t.tintable->GetColor();
                if (b.track->property == AnimProperty::Tint) return {c.r, c.g, c.b, c.a};
                return {t.baseAlpha > 1e-6f ? c.a / t.baseAlpha : 1.0f, 0, 0, 0};
            }
            break;
    }
    return Sample(*b.track, 0);
}

void Animator::Write(const Binding& b, const Vec4& v) {
    GameObject* o = b.object.Get();
    if (!o) return;
    Transform& tr = o->GetTransform();
    switch (b.track->property) {
        case AnimProperty::Position:
            if (!(tr.LocalPosition() == Xyz(v))) tr.SetLocalPosition(Xyz(v));
            return;
        case AnimProperty::Rotation: {
            Quat q = Quat::Euler(Xyz(v));
            if (!(tr.LocalRotation() == q)) tr.SetLocalRotation(q);
            return;
        }
        case AnimProperty::Scale:
            if (!(tr.LocalScale() == Xyz(v))) tr.SetLocalScale(Xyz(v));
            return;
        case AnimProperty::Alpha:
        case AnimProperty::Tint:
            for (uint32_t i = b.tintFirst; i < b.tintFirst + b.tintCount; ++i) {
                const TintTarget& t = tints_[i];
                if (!t.component.Alive()) continue;
                Color c = t.tintable->GetColor();
                Color out = c;
                if (b.track->property == AnimProperty::Alpha) {
                    out.a = t.baseAlpha * v.x;
                } else {
                    out.r = v.x;
                    out.g = v.y;
                    out.b = v.z;
                }
                if (!(out == c)) t.tintable->SetColor(out);
            }
            return;
    }
}

void Animator::WriteBlend(const Binding& b, const Vec4& from, const Vec4& to, float w) {
    if (b.track->property != AnimProperty::Rotation) {
        Write(b, Lerp4(from, to, w));
        return;
    }
    // Euler angles blend the short way round through quaternions.
    GameObject* o = b.object.Get();
    if (!o) return;
    Transform& tr = o->GetTransform();
    Quat q = Slerp(Quat::Euler(Xyz(from)), Quat::Euler(Xyz(to)), w);
    if (!(tr.LocalRotation() == q)) tr.SetLocalRotation(q);
}

// --- Animator: parameters and queries ---

Animator::Param* Animator::FindParam(std::string_view name, ParamType type, bool create) {
    for (Param& p : params_) {
        if (p.name != name) continue;
        if (Compatible(p.type, type)) return &p;
        Log("animator on {}: parameter {} is a {}, not a {}", Name(), name, TypeName(p.type),
            TypeName(type));
        return nullptr;
    }
    if (!create) return nullptr;
    params_.push_back({std::string(name), type, 0});
    return &params_.back();
}

const Animator::Param* Animator::FindParam(std::string_view name, ParamType type) const {
    for (const Param& p : params_) {
        if (p.name != name) continue;
        if (Compatible(p.type, type)) return &p;
        Log("animator on {}: parameter {} is a {}, not a {}", Name(), name, TypeName(p.type),
            TypeName(type));
        return nullptr;
    }
    return nullptr;
}

void Animator::SetTrigger(std::string_view name) {
    if (Param* p = FindParam(name, ParamType::Trigger, true)) p->b = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (Param* p = FindParam(name, ParamType::Trigger, false)) p->b = false;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Param* p = FindParam(name, ParamType::Bool, true)) p->b = value;
}

bool Animator::GetBool(std::string_view name) const {
    const Param* p = FindParam(name, ParamType::Bool);
    return p && p->b;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Param* p = FindParam(name, ParamType::Float, true)) p->f = value;
}

float Animator::GetFloat(std::string_view name) const {
    const Param* p = FindParam(name, ParamType::Float);
    return p ? p->f : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (Param* p = FindParam(name, ParamType::Int, true)) p->i = value;
}

int Animator::GetInteger(std::string_view name) const {
    const Param* p = FindParam(name, ParamType::Int);
    return p ? p->i : 0;
}

int Animator::LayerCount() const {
    return controller_ ? static_cast<int>(controller_->layers.size()) : 0;
}

bool Animator::HasState(int layer, std::string_view name) const {
    return controller_ && controller_->FindState(layer, name) >= 0;
}

namespace {
AnimatorStateInfo InfoOf(const AnimatorState* s, double time) {
    AnimatorStateInfo info;
    if (!s) return info;
    info.name = s->name;
    info.normalizedTime = static_cast<float>(time);
    info.length = s->length;
    info.speed = s->speed;
    info.loop = s->loop;
    return info;
}
}  // namespace

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
    return InfoOf(StateAt(layer, layers_[layer].current), layers_[layer].time);
}

AnimatorStateInfo Animator::GetNextStateInfo(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
    const LayerRun& run = layers_[layer];
    return run.next >= 0 ? InfoOf(StateAt(layer, run.next), run.nextTime) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < static_cast<int>(layers_.size()) && layers_[layer].next >= 0;
}

// --- AnimatorSystem ---

void AnimatorSystem::AdvanceAnimation(float deltaTime) {
    for (Animator* a : animators_) a->Advance(deltaTime);
}

void AnimatorSystem::Add(Animator& animator) {
    if (animator.system_) return;
    animator.system_ = this;
    animator.systemSlot_ = animators_.size();
    animators_.push_back(&animator);
}

void AnimatorSystem::Remove(Animator& animator) {
    if (animator.system_ != this) return;
    size_t slot = animator.systemSlot_;
    Animator* last = animators_.back();
    animators_[slot] = last;
    last->systemSlot_ = slot;
    animators_.pop_back();
    animator.system_ = nullptr;
}

}  // namespace mb
