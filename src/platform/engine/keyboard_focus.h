// Keyboard play: Tab / Shift+Tab and the arrow keys move a focus over what a pointer could press
// right now — the canvases' controls in reading order, then the world objects marked with a
// FocusTarget — and Enter or Space presses it: a button clicks, a field starts editing, a world
// target gets the tap a pointer would give. Holding the key on a world target taps it again and
// again. The ring shows from the first focus key until the pointer is used.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/handle.h"
#include "platform/engine/input.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace mb {

// Marks an object with a collider as a keyboard target: pressing it taps the collider's screen
// point through the main camera, so the scene's own tap handling answers. On a canvas object
// (a RectTransform, no collider) it is reachable where nothing covers its centre, and pressing
// it runs `onPress`, which a world target may set too in place of the tap.
class FocusTarget : public Component {
  public:
    std::function<void()> onPress;
    void OnEnable() override;
};

class KeyboardFocus : public EngineModule {
  public:
    // A held press first repeats after REPEAT_DELAY seconds, then every REPEAT_INTERVAL.
    static constexpr float REPEAT_DELAY = 0.35f;
    static constexpr float REPEAT_INTERVAL = 0.12f;

    struct Target {
        GameObject* object = nullptr;
        Rect rect;      // canvas reference coordinates, where the ring goes
        Vec2 tapPoint;  // world targets: the screen pixel a tap goes to
        bool world = false;
    };

    // Every target reachable now: canvas controls in reading order, then world targets.
    std::vector<Target> Targets();
    GameObject* Focused() const { return focused_.Get(); }
    // Where the ring is drawn, when it shows.
    bool RingShown() const { return shown_ && focused_.Alive(); }
    Rect RingRect() const { return ringRect_; }

    // Handed every key the event system does not keep for a field being edited.
    void Key(KeyCode key);
    // While `owner` lives, every key goes to `keys` and none moves the focus: a piece carried
    // with the keys takes the arrows for itself.
    void Grab(GameObject& owner, std::function<void(KeyCode)> keys);
    void Release() { grabOwner_ = {}; }
    // Of `points`, the nearest one the arrow `key` points to from `points[from]` (straying
    // sideways costs double); nothing when none lies that way.
    static std::optional<size_t> NearestThatWay(const std::vector<Vec2>& points, size_t from,
                                                KeyCode key);

    void BeforeUpdate() override;
    void AfterFrame() override;

  private:
    friend class FocusTarget;
    friend class EventSystem;
    // The target as reachable now, or nothing when it is covered, hidden or off screen.
    std::optional<Target> Reach(GameObject& object);
    std::optional<Target> ReachWorld(FocusTarget& target);
    void Move(KeyCode key);
    void Press();
    // The focused target runs its own press rather than a repeatable tap.
    bool PressRuns() const;
    void Tap(const Target& target);
    std::optional<Target> ReachCanvas(FocusTarget& target);
    void FocusOn(const Target& target);

    Engine* engine_ = nullptr;
    std::vector<Handle<FocusTarget>> worldTargets_;
    Handle<GameObject> focused_;
    // Focus lost to a form that opened over it returns when the form is gone.
    std::vector<Handle<GameObject>> covered_;
    Rect ringRect_;
    bool shown_ = false;
    int ownDowns_ = 0;           // our taps' presses not yet seen by the input
    bool tapUpPending_ = false;  // our tap's release goes out next frame
    Vec2 tapPoint_;
    KeyCode heldKey_ = KeyCode::Return;
    bool holding_ = false;
    float nextRepeat_ = 0;
    Handle<GameObject> grabOwner_;
    std::function<void(KeyCode)> grabKeys_;
};

}  // namespace mb
