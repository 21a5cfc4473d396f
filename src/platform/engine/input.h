// Pointer, touch, key and text input: the backend (or a test, or the play-script driver) queues
// events at any time and the Input module applies them once per frame, in SampleInput. Mouse and
// touch share one model: a single primary pointer. SwipeDetector turns quick horizontal strokes
// into left / right gestures.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/math.h"

namespace mb {

class SwipeDetector;

// Return and Space double as the keyboard's press; Tab, BackTab (Shift+Tab) and the arrows move
// the keyboard focus.
enum class KeyCode { Back, Return, Backspace, Tab, BackTab, Left, Right, Up, Down, Space, Delete };

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    Vec2 position;       // screen pixels
    Vec2 deltaPosition;  // since the previous frame
    TouchPhase phase = TouchPhase::Stationary;
};

// One input event of this frame, in the order it was queued.
struct InputEvent {
    enum class Type { PointerDown, PointerMove, PointerUp, Key, KeyUp, Text };
    Type type = Type::PointerMove;
    Vec2 position;  // pointer events: screen pixels
    KeyCode key = KeyCode::Back;
    std::string text;   // Text events: UTF-8
    bool held = false;  // Key events: the key stays down until its KeyUp
};

class Input : public EngineModule {
  public:
    // --- Queue (backend side); applied at the next SampleInput ---
    void QueuePointerDown(Vec2 screen);
    void QueuePointerMove(Vec2 screen);
    void QueuePointerUp(Vec2 screen);
    void QueueBackKey() { QueueKey(KeyCode::Back); }
    // A key struck once (down and up within the frame).
    void QueueKey(KeyCode key);
    // A key that goes down and stays held until its release is queued.
    void QueueKeyHold(KeyCode key);
    void QueueKeyRelease(KeyCode key);
    void QueueText(std::string utf8);

    // --- Queries for the current frame ---
    bool PointerDown() const { return downThisFrame_; }  // went down this frame
    bool PointerHeld() const { return held_; }
    bool PointerUp() const { return upThisFrame_; }  // released this frame
    Vec2 PointerPosition() const { return position_; }
    // Where the latest press of this frame went down (equals PointerPosition when it did not move).
    Vec2 PointerDownPosition() const { return downPosition_; }
    // A press that went down this frame and did not start over a canvas graphic. World taps use
    // this so a press on the interface never also reaches the 3D scene. Valid from BeforeUpdate on
    // (the event system decides it there).
    bool PointerDownForWorld() const { return downThisFrame_ && !downOverUi_; }
    // One while the pointer is held, and in the frames it went down or up.
    int TouchCount() const { return (held_ || downThisFrame_ || upThisFrame_) ? 1 : 0; }
    // Only the first touch exists; index is ignored.
    Touch GetTouch(int index = 0) const;
    bool BackKeyDown() const { return KeyDown(KeyCode::Back); }
    // Went down this frame, struck or held.
    bool KeyDown(KeyCode key) const;
    bool KeyHeld(KeyCode key) const;
    const std::string& TextThisFrame() const { return text_; }
    const std::vector<InputEvent>& Events() const { return frame_; }

    void SampleInput() override;
    void BeforeUpdate() override;

  private:
    friend class EventSystem;
    friend class SwipeDetector;
    void AddDetector(SwipeDetector& d);

    std::vector<InputEvent> queued_;
    std::vector<InputEvent> frame_;
    std::string text_;
    Vec2 position_;
    Vec2 previousPosition_;
    Vec2 downPosition_;
    bool held_ = false;
    bool downThisFrame_ = false;
    bool upThisFrame_ = false;
    bool downOverUi_ = false;
    unsigned keysDown_ = 0;  // bit per KeyCode
    unsigned keysHeld_ = 0;
    std::vector<Handle<SwipeDetector>> detectors_;
};

enum class SwipeDirection { None, Left, Right };

// Reports a quick horizontal stroke: released within maxTime seconds of going down, at least
// minDistance pixels sideways and more sideways than up or down. A gesture is visible during the
// frame its release arrives: Poll() hands it out once; onSwipe is called in BeforeUpdate.
class SwipeDetector : public Component {
  public:
    float minDistance = -1;  // screen pixels; below 0 means a tenth of the screen width
    float maxTime = 0.5f;
    std::function<void(SwipeDirection)> onSwipe;

    SwipeDirection Poll();

    void OnEnable() override;

  private:
    friend class Input;
    void Feed(const InputEvent& e);
    void BeginFrame() { detected_ = SwipeDirection::None; }

    bool tracking_ = false;
    Vec2 start_;
    double startTime_ = 0;
    SwipeDirection detected_ = SwipeDirection::None;
    bool notify_ = false;
};

}  // namespace mb
