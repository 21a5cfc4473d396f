// Timers and tweens: callbacks after a delay, and moves, scales, turns, fades, tints and plain
// values eased over time, with loops and completion callbacks. The Tweens module owns them all; a
// tween bound to an object that dies is dropped without its callbacks.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace mb {

// --- Easing ---

enum class Easing {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    OutElastic,
    OutBounce,
};

// The eased fraction for t in [0, 1]; exactly 0 at t <= 0 and 1 at t >= 1. Back and elastic
// curves leave [0, 1] in between.
float ApplyEasing(Easing easing, float t);

// --- Tweens ---

// Names one timer or tween; 0 names none. Ids are never reused.
struct TweenId {
    uint64_t value = 0;
    constexpr bool operator==(const TweenId&) const = default;
};

// Restart jumps back to the start value for each pass; PingPong plays every other pass backwards.
enum class LoopType { Restart, PingPong };

class Tweens;

// Settings of a tween just made. Each setter finds the tween by id, so a builder kept after its
// tween ended or was cancelled changes nothing.
class TweenBuilder {
  public:
    TweenBuilder(Tweens& tweens, TweenId id) : tweens_(&tweens), id_(id) {}

    TweenBuilder& SetDuration(float seconds);
    // Waits this long before starting; the start value is read when the wait ends.
    TweenBuilder& SetDelay(float seconds);
    TweenBuilder& SetEase(Easing easing);
    // Total passes: 1 plays once, -1 repeats forever (and never completes). A ping-pong there and
    // back is two passes.
    TweenBuilder& SetLoops(int passes, LoopType type = LoopType::Restart);
    // Runs once, after the last pass has set the exact end value. Not on cancel or target death.
    TweenBuilder& OnComplete(std::function<void()> callback);
    // Runs after every step with the eased fraction that was applied.
    TweenBuilder& OnUpdate(std::function<void(float eased)> callback);

    TweenId Id() const { return id_; }
    operator TweenId() const { return id_; }

  private:
    Tweens* tweens_;
    TweenId id_;
};

// Advances in AdvanceAnimation, after the components' Update and LateUpdate, so a tween has the
// last word on what the frame shows. Anything started (or any timer set) during a frame, by any
// code or by a tween's own callback, first advances in the next frame: a timer of 0 s fires on a
// later frame, never the one that set it. Callbacks may start and cancel tweens freely, their own
// included.
class Tweens : public EngineModule {
  public:
    Tweens();
    ~Tweens() override;

    // Timer: runs `callback` once after `seconds`. Dropped if `owner` was given and has died.
    TweenId Delay(float seconds, std::function<void()> callback, Handle<GameObject> owner = {});

    // Local position, all axes or one (the other axes stay free for other tweens).
    TweenBuilder Move(Handle<GameObject> target, Vec3 to, float seconds);
    TweenBuilder MoveX(Handle<GameObject> target, float to, float seconds);
    TweenBuilder MoveY(Handle<GameObject> target, float to, float seconds);
    TweenBuilder Scale(Handle<GameObject> target, Vec3 to, float seconds);
    // Turns the local euler Z angle from its current value (in [0, 360)) to `degrees`, without
    // wrapping: 0 -> 360 is a full turn.
    TweenBuilder RotateZ(Handle<GameObject> target, float degrees, float seconds);
    // Turns the local rotation the short way to Euler(`eulerDegrees`).
    TweenBuilder Rotate(Handle<GameObject> target, Vec3 eulerDegrees, float seconds);
    // Alpha of every Tintable component on the object (and, if asked, on all its descendants,
    // active or not), each from its own start alpha; colours are left alone.
    TweenBuilder Alpha(Handle<GameObject> target, float to, float seconds,
                       bool includeChildren = false);
    // Colour (rgb) of the same Tintables; alpha is left to Alpha, so both can run at once.
    TweenBuilder Color(Handle<GameObject> target, mb::Color to, float seconds,
                       bool includeChildren = false);
    // A float from `from` to `to`, handed to `onValue` every step. Dropped if `owner` was given and
    // has died.
    TweenBuilder Value(float from, float to, float seconds, std::function<void(float)> onValue,
                       Handle<GameObject> owner = {});

    // Stops without the complete callback. Unknown or finished ids are ignored.
    void Cancel(TweenId id);
    // Stops every tween and timer bound to the object.
    void CancelAll(Handle<GameObject> target);
    // Whether a tween (not a plain timer) on this object is waiting or running.
    bool IsTweening(Handle<GameObject> target) const;
    // Waiting for its delay or running, and its object (if any) still alive.
    bool IsRunning(TweenId id) const;

    void BeforeUpdate() override;
    void AdvanceAnimation(float deltaTime) override;

  private:
    friend class TweenBuilder;
    struct Entry;

    TweenBuilder Add(Entry entry);
    Entry* Find(TweenId id);
    const Entry* Find(TweenId id) const;
    void Step(Entry& e, double dt);
    static bool Capture(Entry& e);
    static bool Apply(Entry& e, float eased);
    // Applies and runs OnUpdate; false if the tween ended on the way (cancelled, target died).
    static bool SetAndReport(Entry& e, float eased);

    uint64_t nextId_ = 1;
    // Both sorted by id: new tweens wait in pending_ until the next frame admits them, so nothing
    // a callback does can move active_ while it is being walked.
    std::vector<Entry> active_;
    std::vector<Entry> pending_;
};

}  // namespace mb
