// Animators: state machines that play named states over time and, through tracks, move, turn,
// scale, fade or tint objects. A controller is shared content built in code (ControllerBuilder);
// an Animator component runs one, and the AnimatorSystem module advances every enabled animator.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace mb {

class Tintable;

// --- Content ---

enum class AnimProperty { Position, Rotation, Scale, Alpha, Tint };
enum class Ease { Linear, Smooth };

struct Keyframe {
    float time = 0;  // normalized time of the state, 0..1
    // Position / Scale: local xyz. Rotation: local euler degrees. Alpha: x, multiplied into each
    // colour's own alpha. Tint: rgb in xyz (alpha untouched).
    Vec4 value;
};

struct Track {
    std::string target;  // "" = the animator's own object, else a child path "A/B"
    AnimProperty property = AnimProperty::Position;
    std::vector<Keyframe> keys;  // linear (or smooth-step) between keys; sorted when resolved
    Ease ease = Ease::Linear;
};

enum class ParamType { Trigger, Bool, Float, Int };
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

// If / IfNot test a trigger or bool; the others compare a float or int with `threshold`.
struct Condition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
    int parameterIndex = -1;  // set by Resolve
};

struct Transition {
    std::string target;
    std::vector<Condition> conditions;  // all must hold; triggers among them are consumed
    float duration = 0;  // cross-fade: fraction of the source state's length, or seconds if fixed
    bool fixedDuration = false;
    // With exit time the transition may fire only once the source's normalized time reaches
    // exitTime (on a loop with exitTime < 1: each time the loop passes it).
    bool hasExitTime = false;
    float exitTime = 1;
    float offset = 0;      // normalized time the target starts at
    int targetIndex = -1;  // set by Resolve
};

// What a state's moves become when the player asks for less motion (DisplaySettings): none of
// them changes the state's length, transitions or events, only the pose drawn.
enum class CalmMotion {
    Keep,       // moves as designed
    HoldStart,  // moves stand at their first key (a form that shrinks away only fades)
    HoldEnd,    // moves stand at their last key (a camera swoop cuts to where it goes)
    Pulse,      // a bounce or shake: moves stand at their first key and the object's colours
                // (its own and its children's) pulse in alpha over the state instead
};

struct AnimatorState {
    std::string name;
    float length = 1;  // seconds; Resolve raises anything smaller to MIN_STATE_LENGTH
    bool loop = false;
    float speed = 1;
    // Entered when a non-looping state reaches normalized time 1; leftover time carries over.
    std::string next;
    float nextFadeSeconds = 0;
    std::vector<Transition> transitions;
    std::vector<Track> tracks;
    CalmMotion calm = CalmMotion::Keep;
    int nextIndex = -1;  // set by Resolve
};

// Layers run side by side; a later layer's track overwrites an earlier one's on the same
// property of the same object (there are no layer weights).
struct AnimatorLayer {
    std::string name;
    std::vector<AnimatorState> states;
    int defaultState = 0;
    std::vector<Transition> anyState;  // checked first; never re-enter the state they lead to
};

struct AnimatorParameter {
    std::string name;
    ParamType type = ParamType::Bool;
    float defaultValue = 0;
};

inline constexpr float MIN_STATE_LENGTH = 1e-3f;

class AnimatorController {
  public:
    std::string name;
    std::vector<AnimatorLayer> layers;
    std::vector<AnimatorParameter> parameters;  // Resolve adds every name a condition uses

    // Links names to indices, sorts keys and fixes lengths; logs each name that does not resolve.
    // A condition on an undeclared parameter declares it: If / IfNot a bool, Greater / Less a
    // float, Equals / NotEqual an int (triggers come from OnTrigger or Parameter).
    // ControllerBuilder::Build does it; an Animator resolves a copy of an unresolved controller.
    void Resolve();
    bool Resolved() const { return resolved_; }
    int FindState(int layer, std::string_view state) const;  // -1 when unknown
    int FindParameter(std::string_view parameter) const;

  private:
    bool resolved_ = false;
};

struct Key3 {
    float time;
    Vec3 value;
};
struct Key1 {
    float time;
    float value;
};
struct KeyColor {
    float time;
    Color value;
};

inline constexpr bool LOOP = true;

// Fluent construction: State() opens a state that the track and Next() calls add to; To() and
// AnyState() open a transition that the condition calls refine.
//   ControllerBuilder("Form")
//       .State("Open", 0.3f).Next("Idle").Scale({{0, {0, 0, 0}}, {1, {1, 1, 1}}}, Ease::Smooth)
//       .State("Idle", 1, LOOP)
//       .State("Close", 0.25f).Next("Destroy").Alpha({{0, 1}, {1, 0}})
//       .State("Destroy", 0.1f)
//       .AnyState("Close").OnTrigger("Close")
//       .Build();
class ControllerBuilder {
  public:
    explicit ControllerBuilder(std::string name);

    ControllerBuilder& Layer(std::string name);  // starts another layer (layer 0 exists already)
    ControllerBuilder& State(std::string name, float length, bool loop = false);
    ControllerBuilder& Default();  // the open state is its layer's default (else the first one)
    ControllerBuilder& Speed(float speed);
    ControllerBuilder& Calm(CalmMotion calm);
    ControllerBuilder& Next(std::string state, float fadeSeconds = 0);

    ControllerBuilder& Position(std::initializer_list<Key3> keys, Ease ease = Ease::Linear);
    ControllerBuilder& Position(std::string target, std::initializer_list<Key3> keys,
                                Ease ease = Ease::Linear);
    ControllerBuilder& Rotation(std::initializer_list<Key3> keys, Ease ease = Ease::Linear);
    ControllerBuilder& Rotation(std::string target, std::initializer_list<Key3> keys,
                                Ease ease = Ease::Linear);
    ControllerBuilder& Scale(std::initializer_list<Key3> keys, Ease ease = Ease::Linear);
    ControllerBuilder& Scale(std::string target, std::initializer_list<Key3> keys,
                             Ease ease = Ease::Linear);
    ControllerBuilder& Alpha(std::initializer_list<Key1> keys, Ease ease = Ease::Linear);
    ControllerBuilder& Alpha(std::string target, std::initializer_list<Key1> keys,
                             Ease ease = Ease::Linear);
    ControllerBuilder& Tint(std::initializer_list<KeyColor> keys, Ease ease = Ease::Linear);
    ControllerBuilder& Tint(std::string target, std::initializer_list<KeyColor> keys,
                            Ease ease = Ease::Linear);
    ControllerBuilder& AddTrack(mb::Track track);

    // Duration is a fraction of the source state's length unless FixedDuration() follows.
    ControllerBuilder& To(std::string state, float duration = 0);
    ControllerBuilder& AnyState(std::string state, float duration = 0);
    ControllerBuilder& OnTrigger(std::string parameter);
    ControllerBuilder& WhenBool(std::string parameter, bool value);
    ControllerBuilder& WhenFloat(std::string parameter, ConditionMode mode, float threshold);
    ControllerBuilder& WhenInt(std::string parameter, ConditionMode mode, int value);
    ControllerBuilder& ExitTime(float normalizedTime);
    ControllerBuilder& FixedDuration();
    ControllerBuilder& Offset(float normalizedTime);

    ControllerBuilder& Parameter(std::string name, ParamType type, float defaultValue = 0);

    std::shared_ptr<const AnimatorController> Build();

  private:
    AnimatorState* OpenState(const char* call);
    Transition* OpenTransition(const char* call);
    ControllerBuilder& AddKeys(std::string target, AnimProperty property,
                               std::vector<Keyframe> keys, Ease ease);
    ControllerBuilder& AddCondition(std::string parameter, ParamType type, ConditionMode mode,
                                    float threshold);

    AnimatorController controller_;
    int openState_ = -1;
    // The transition being refined: layer's any-state list (state -1) or a state's list.
    int openTransitionState_ = -2;
    int openTransition_ = -1;
};

// --- Runtime ---

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0;  // keeps growing past 1 (loops count up; a finished state too)
    float length = 0;          // seconds
    float speed = 1;
    bool loop = false;
    bool IsName(std::string_view n) const { return name == n; }
};

class AnimatorSystem;

// Calls made during a frame take effect at once: Play switches the reported state and pose now,
// CrossFade starts its fade now, and the layer is not advanced again in the frame it was entered.
// A disabled animator holds its state; deactivating the object resets it to the default states
// and parameter values on the next activation unless keepStateOnDisable is set.
// Alpha and Tint tracks reach the Tintable components their object has when this animator first
// animates it; the alpha those colours have then is the one Alpha tracks scale.
class Animator : public Component {
  public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    ~Animator() override;

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& Controller() const { return controller_; }

    void Play(std::string_view state, int layer = 0, float normalizedTime = 0);
    // The fade lasts normalizedDuration times the current state's length. During a fade the
    // fade's target becomes the source of the new one; fading again to that same target is
    // ignored.
    void CrossFade(std::string_view state, float normalizedDuration, int layer = 0,
                   float normalizedOffset = 0);
    void CrossFadeInFixedTime(std::string_view state, float seconds, int layer = 0,
                              float normalizedOffset = 0);
    // Back to every layer's default state at time 0 and the parameters' default values.
    void Rebind();

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;

    float speed = 1;  // multiplies every state's speed; 0 freezes
    bool keepStateOnDisable = false;

    int LayerCount() const;
    bool HasState(int layer, std::string_view name) const;
    AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;
    AnimatorStateInfo GetNextStateInfo(int layer = 0) const;  // empty name when not fading
    bool IsInTransition(int layer = 0) const;

    // One animation step of deltaTime seconds (before `speed`); the AnimatorSystem calls it.
    // Layers entered from outside during the engine's current frame count are not advanced.
    void Advance(float deltaTime);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class AnimatorSystem;

    // A track tied to the object it moves, resolved when its state is entered.
    struct Binding {
        const Track* track = nullptr;
        Handle<GameObject> object;
        uint32_t tintFirst = 0, tintCount = 0;  // range in tints_ (Alpha / Tint)
        int pair = -1;        // next state: the current state's binding of the same channel
        bool paired = false;  // current state: a next-state binding blends over this one
        Vec4 from;            // next state without a pair: the channel's value as the fade began
    };
    struct TintTarget {
        Handle<Component> component;
        Tintable* tintable = nullptr;
        HandleId object;
        float baseAlpha = 1;  // Alpha tracks scale this, so faded colours keep their own alpha
    };
    struct LayerRun {
        int current = -1;
        double time = 0;
        int next = -1;  // fading towards this state when >= 0
        double nextTime = 0;
        double fadeDuration = 0, fadeElapsed = 0;  // seconds
        bool interrupted = false;  // the fade began mid-fade: blend from the pose it left
        bool currentBound = false, nextBound = false;
        uint64_t enteredFrame = 0;  // entered from outside during this frame: not advanced in it
        std::vector<Binding> currentBindings, nextBindings;
    };
    struct Param {
        std::string name;
        ParamType type = ParamType::Bool;
        float defaultValue = 0;
        float f = 0;
        int i = 0;
        bool b = false;
    };

    const AnimatorState* StateAt(int layer, int index) const;
    int ResolveState(std::string_view state, int layer, const char* call) const;
    void EnterCurrent(LayerRun& run, int state, double time);
    void BeginFade(int layer, int target, double seconds, float offset, double carrySeconds,
                   bool interrupted);
    void FinishFade(LayerRun& run);
    void AdvanceLayer(int layer, float dt);
    bool TryTransitions(int layer, double& before);
    bool ConditionsHold(const Transition& t) const;
    void ConsumeTriggers(const Transition& t);
    void MarkEntered(LayerRun& run);

    void ApplyTracks();
    // Whether reduced motion holds the moves of `t` in `s` still.
    bool HeldStill(const AnimatorState& s, const Track& t) const;
    // The track time drawn for `u`: the state's own, or where reduced motion holds it.
    float DrawnTime(const AnimatorState& s, const Track& t, float u) const;
    void Pulse(float u);
    void EndPulse();
    void VeilCameraCut(bool calm);
    void Bind(const AnimatorState& state, std::vector<Binding>& out);
    void PairNext(LayerRun& run);
    void FindTints(GameObject& object, uint32_t& first, uint32_t& count);
    Vec4 Capture(const Binding& b) const;
    void Write(const Binding& b, const Vec4& v);
    void WriteBlend(const Binding& b, const Vec4& from, const Vec4& to, float w);

    Param* FindParam(std::string_view name, ParamType type, bool create);
    const Param* FindParam(std::string_view name, ParamType type) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<LayerRun> layers_;
    std::vector<Param> params_;  // the controller's parameters first, in its order
    std::vector<TintTarget> tints_;
    // The colours a Pulse state fades (indices in tints_, gathered at the first pulse) and
    // their alpha as the pulse began.
    std::vector<std::pair<uint32_t, float>> pulseTints_;
    bool pulseGathered_ = false;
    bool pulsing_ = false;
    int veiledState_ = -1;  // layer 0's state whose camera cut has had its veil
    bool awake_ = false;
    bool resetOnEnable_ = false;
    bool loggedMissingTarget_ = false;
    AnimatorSystem* system_ = nullptr;
    size_t systemSlot_ = 0;
};

// Advances every active and enabled animator once per frame, after late update.
class AnimatorSystem : public EngineModule {
  public:
    void AdvanceAnimation(float deltaTime) override;
    size_t Count() const { return animators_.size(); }

  private:
    friend class Animator;
    void Add(Animator& animator);
    void Remove(Animator& animator);
    // Animators join in OnEnable and leave in OnDisable (or their destructor), so every entry
    // is alive; AdvanceAnimation runs no game code that could change the list.
    std::vector<Animator*> animators_;
};

}  // namespace mb
