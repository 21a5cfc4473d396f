/*
 * Collects queued input and publishes it one frame at a time, both as an event list and as
 * summed-up pointer, key and text state. SampleInput swaps the queue in, resets what belongs to a
 * single frame, replays the events and feeds pointer events to the swipe detectors. Detectors only
 * record a swipe at that point; BeforeUpdate later runs their callbacks, once sampling is
 * complete. Events queued after the swap wait for the next sample.
 */
#include "platform/engine/input.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/canvas.h"
#include "platform/engine/screen.h"

namespace mb {

namespace {

// Each key takes one bit of an unsigned, so KeyCode values must stay below its width, usually 32.
unsigned KeyBit(KeyCode key) {
    return 1u << static_cast<unsigned>(key);
}

}  // namespace

// --- Input: queue ---

void Input::QueuePointerDown(Vec2 screen) {
    // KeyCode::Back is only filler in pointer and text events; the key is read for Key and KeyUp
    // alone.
    queued_.push_back({InputEvent::Type::PointerDown, screen, KeyCode::Back, {}});
}

void Input::QueuePointerMove(Vec2 screen) {
    queued_.push_back({InputEvent::Type::PointerMove, screen, KeyCode::Back, {}});
}

void Input::QueuePointerUp(Vec2 screen) {
    queued_.push_back({InputEvent::Type::PointerUp, screen, KeyCode::Back, {}});
}

void Input::QueueKey(KeyCode key) {
    queued_.push_back({InputEvent::Type::Key, {}, key, {}});
}

void Input::QueueKeyHold(KeyCode key) {
    // The trailing true marks the key as held, so it stays in keysHeld_ until QueueKeyRelease,
    // whereas a plain key press lasts one frame.
    queued_.push_back({InputEvent::Type::Key, {}, key, {}, true});
}

void Input::QueueKeyRelease(KeyCode key) {
    queued_.push_back({InputEvent::Type::KeyUp, {}, key, {}});
}

void Input::QueueText(std::string utf8) {
    if (utf8.empty()) return;
    queued_.push_back({InputEvent::Type::Text, {}, KeyCode::Back, std::move(utf8)});
}

// --- Input: the frame ---

void Input::SampleInput() {
    // Swap so both vectors keep their capacity: no allocation in a steady frame.
    frame_.swap(queued_);
    queued_.clear();
    text_.clear();
    keysDown_ = 0;
    // held_ and keysHeld_ are left out of this reset because they span frames.
    downThisFrame_ = upThisFrame_ = downOverUi_ = false;
    previousPosition_ = position_;

    for (auto& h : detectors_)
        if (SwipeDetector* d = h.Get()) d->BeginFrame();

    for (const InputEvent& e : frame_) {
        switch (e.type) {
            case InputEvent::Type::PointerDown:
                downThisFrame_ = true;
                held_ = true;
                position_ = downPosition_ = e.position;
                // A fresh press has no motion of its own.
                previousPosition_ = e.position;
                break;
            case InputEvent::Type::PointerMove:
                position_ = e.position;
                break;
            case InputEvent::Type::PointerUp:
                // A release without a press before it moves the pointer but is not reported as a
                // release.
                if (held_) upThisFrame_ = true;
                held_ = false;
                position_ = e.position;
                break;
            case InputEvent::Type::Key:
                keysDown_ |= KeyBit(e.key);
                if (e.held) keysHeld_ |= KeyBit(e.key);
                break;
            case InputEvent::Type::KeyUp:
                keysHeld_ &= ~KeyBit(e.key);
                break;
            case InputEvent::Type::Text:
                text_ += e.text;
                break;
        }
        if (e.type == InputEvent::Type::PointerDown || e.type == InputEvent::Type::PointerUp ||
            e.type == InputEvent::Type::PointerMove) {
            for (size_t i = 0; i < detectors_.size(); ++i)
                if (SwipeDetector* d = detectors_[i].Get(); d && d->IsActiveAndEnabled())
                    d->Feed(e);
        }
    }
}

void Input::BeforeUpdate() {
    // Callbacks may add, disable or destroy detectors: walk a snapshot of the count by index.
    const size_t count = detectors_.size();
    for (size_t i = 0; i < count && i < detectors_.size(); ++i) {
        SwipeDetector* d = detectors_[i].Get();
        if (!d || !d->notify_) continue;
        // Cleared before the callback so that each detection is announced once; a detector
        // disabled in the meantime loses its notice.
        d->notify_ = false;
        if (d->onSwipe && d->IsActiveAndEnabled()) {
            auto callback = d->onSwipe;  // the handler may replace onSwipe while it runs
            callback(d->detected_);
        }
    }
    // Dead entries are erased only after the walk, so indices do not shift under it.
    std::erase_if(detectors_, [](const Handle<SwipeDetector>& h) { return !h.Alive(); });
}

bool Input::KeyDown(KeyCode key) const {
    return (keysDown_ & KeyBit(key)) != 0;
}

bool Input::KeyHeld(KeyCode key) const {
    return (keysHeld_ & KeyBit(key)) != 0;
}

Touch Input::GetTouch(int /*index*/) const {
    Touch t;
    t.position = position_;
    t.deltaPosition = position_ - previousPosition_;
    // Began is tested first, so a press and release sampled in the same frame report Began, not
    // Ended.
    if (downThisFrame_)
        t.phase = TouchPhase::Began;
    else if (upThisFrame_)
        t.phase = TouchPhase::Ended;
    else if (t.deltaPosition.x != 0 || t.deltaPosition.y != 0)
        t.phase = TouchPhase::Moved;
    else
        t.phase = TouchPhase::Stationary;
    return t;
}

void Input::AddDetector(SwipeDetector& d) {
    Handle<SwipeDetector> h(&d);
    if (std::find(detectors_.begin(), detectors_.end(), h) == detectors_.end())
        detectors_.push_back(h);
}

// --- SwipeDetector ---

void SwipeDetector::OnEnable() {
    // Forgets a press from before the detector was disabled, so its release cannot complete a
    // swipe now.
    tracking_ = false;
    detected_ = SwipeDirection::None;
    notify_ = false;
    GetEngine().Module<Input>().AddDetector(*this);
}

// Reading consumes the swipe: a second call gives None until another is detected.
SwipeDirection SwipeDetector::Poll() {
    SwipeDirection d = detected_;
    detected_ = SwipeDirection::None;
    return d;
}

void SwipeDetector::Feed(const InputEvent& e) {
    const double now = GetEngine().Time();
    if (e.type == InputEvent::Type::PointerDown) {
        tracking_ = true;
        start_ = e.position;
        startTime_ = now;
        return;
    }
    if (e.type != InputEvent::Type::PointerUp || !tracking_) return;
    tracking_ = false;
    float threshold = minDistance;
    // A negative minDistance means a tenth of the screen width, such as 108 pixels on a screen
    // 1080 wide.
    if (threshold < 0) threshold = static_cast<float>(ScreenOf(GetEngine()).width) * 0.1f;
    const Vec2 d = e.position - start_;
    // A small tolerance keeps a press held for exactly maxTime (in frame steps) a swipe.
    if (now - startTime_ > static_cast<double>(maxTime) + 1e-6) return;
    // Only mostly horizontal motion counts. With a threshold of 108, (-150, 40) is a swipe to the
    // left, while (120, 120) is rejected because neither axis dominates.
    if (std::fabs(d.x) < threshold || std::fabs(d.x) <= std::fabs(d.y)) return;
    detected_ = d.x < 0 ? SwipeDirection::Left : SwipeDirection::Right;
    notify_ = true;
}

}  // namespace mb
