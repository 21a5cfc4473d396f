/*
 * Replays the frame's input events in arrival order against the canvases and turns them into
 * selection, clicks, drags and text edits. A press hit-tests the canvases and keeps what it found
 * as handles; later moves and the release act on those handles, which read null once a callback
 * has destroyed their target. Hit tests depend on a cached layout and on sorted_, so code that may
 * change the interface clears layoutFresh_ and the next Raycast rebuilds both. AddCanvas has to
 * run first, because it supplies engine_, without which the events are ignored.
 */
#include "platform/engine/event_system.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/keyboard_focus.h"
#include "platform/engine/screen.h"

namespace mb {

// --- Canvases ---

void EventSystem::AddCanvas(Canvas& c) {
    engine_ = &c.GetEngine();
    // Added here, never from inside the frame's module hooks.
    engine_->Module<Input>();
    engine_->Module<KeyboardFocus>().engine_ = engine_;
    Handle<Canvas> h(&c);
    // Handles compare by slot and generation, so adding a canvas twice keeps one entry in its
    // first place. That place settles ties between equal sorting orders.
    if (std::find(canvases_.begin(), canvases_.end(), h) == canvases_.end()) canvases_.push_back(h);
    layoutFresh_ = false;
}

void EventSystem::RemoveCanvas(Canvas& c) {
    std::erase(canvases_, Handle<Canvas>(&c));
    // sorted_ may still hold a raw pointer to this canvas; clearing the flag makes the next hit
    // test rebuild the list before using it.
    layoutFresh_ = false;
}

// Returns the shared sorted_ buffer, which the next call clears and refills, so the reference is
// good only until then. Orders 2, 0, 2, 1 come out as 0, 1, 2, 2, with the two 2s in their order
// of adding.
const std::vector<Canvas*>& EventSystem::Canvases() {
    // Dead handles go first because the loop below uses Get() without a null check.
    std::erase_if(canvases_, [](const Handle<Canvas>& h) { return !h.Alive(); });
    sorted_.clear();
    for (auto& h : canvases_)
        if (Canvas* c = h.Get(); c->IsActiveAndEnabled()) sorted_.push_back(c);
    // Insertion sort: stable, and no allocation for the handful of canvases a scene has.
    for (size_t i = 1; i < sorted_.size(); ++i)
        for (size_t j = i; j > 0 && sorted_[j - 1]->sortingOrder > sorted_[j]->sortingOrder; --j)
            std::swap(sorted_[j - 1], sorted_[j]);
    return sorted_;
}

const Screen& EventSystem::GetScreen() const {
    return ScreenOf(*engine_);
}

void EventSystem::EnsureLayout() {
    if (layoutFresh_) return;
    for (Canvas* c : Canvases()) c->UpdateLayout();
    layoutFresh_ = true;
}

EventSystem::Hit EventSystem::Raycast(Vec2 screen) {
    Hit hit;
    if (!engine_) return hit;
    EnsureLayout();
    const Vec2 p = ScreenToCanvasPoint(GetScreen(), screen);
    // Walks from the highest sorting order down and stops at the first canvas that is hit, so
    // upper canvases block lower ones.
    for (size_t i = sorted_.size(); i-- > 0;) {
        Canvas* c = sorted_[i];
        const int n = c->Raycast(p);
        if (n < 0) continue;
        const auto& nodes = c->nodes_;
        const Canvas::Node& node = nodes[static_cast<size_t>(n)];
        hit.canvas = c;
        hit.node = n;
        hit.object = node.object;
        // Owners are indices into the same node array, negative when there is none. A plain
        // graphic therefore gives an object without a selectable, yet still hides the controls
        // under it.
        if (node.selectableOwner >= 0)
            hit.selectable = nodes[static_cast<size_t>(node.selectableOwner)].selectable;
        if (node.dragOwner >= 0) {
            const Canvas::Node& d = nodes[static_cast<size_t>(node.dragOwner)];
            hit.slider = d.slider;
            hit.scroll = d.slider ? nullptr : d.scroll;
        }
        return hit;
    }
    return hit;
}

// --- Queries ---

bool EventSystem::IsPointerOverUI() {
    if (!engine_) return false;
    const Input* input = engine_->GetModule<Input>();
    if (!input) return false;
    const Vec2 pos = input->PointerPosition();
    // Repeated questions in one frame about an unmoved pointer reuse the first answer, which saves
    // a full layout each time.
    if (overFrame_ == engine_->FrameCount() && overPosition_ == pos) return overUi_;
    layoutFresh_ = false;  // asked from game code: the interface may have changed since
    overUi_ = Raycast(pos).object != nullptr;
    overFrame_ = engine_->FrameCount();
    overPosition_ = pos;
    return overUi_;
}

GameObject* EventSystem::RaycastObject(Vec2 screen) {
    layoutFresh_ = false;
    return Raycast(screen).object;
}

// A field can stay selected after its edit has ended, as after Return, so selection and focus are
// both checked.
InputField* EventSystem::EditingField() const {
    GameObject* o = selected_.Get();
    if (!o) return nullptr;
    InputField* f = o->GetComponent<InputField>();
    return f && f->IsFocused() ? f : nullptr;
}

bool EventSystem::TextInputWanted() const {
    return EditingField() != nullptr;
}

// --- Keyboard reach ---

std::vector<EventSystem::Reachable> EventSystem::ReachableControls(const Selectable* only) {
    std::vector<Reachable> out;
    if (!engine_) return out;
    layoutFresh_ = false;
    // Bringing the layout up to date here means the Raycast calls inside the loop find it fresh
    // and leave sorted_ alone while it is being walked.
    EnsureLayout();
    const Screen& screen = GetScreen();
    for (Canvas* c : sorted_) {
        for (size_t i = 0; i < c->nodes_.size(); ++i) {
            const Canvas::Node& n = c->nodes_[i];
            Selectable* s = n.selectable;
            if (!s || (only && s != only) || !s->IsInteractable()) continue;
            if (!dynamic_cast<Button*>(s) && !dynamic_cast<InputField*>(s)) continue;
            const Canvas::Placed& p = c->placed_[i];
            Rect r = p.world;
            // Cuts the rect down to its visible part: x from 0 to 100 under a clip from 60 to 160
            // leaves 60 to 100, so the probe below lands at x 80. A control clipped away entirely
            // is skipped.
            if (p.clipped) {
                const float x0 = std::max(r.x, p.clip.x), y0 = std::max(r.y, p.clip.y);
                const float x1 = std::min(r.x + r.width, p.clip.x + p.clip.width);
                const float y1 = std::min(r.y + r.height, p.clip.y + p.clip.height);
                if (x1 <= x0 || y1 <= y0) continue;
                r = {x0, y0, x1 - x0, y1 - y0};
            }
            if (r.width <= 0 || r.height <= 0) continue;
            // Probes with a real hit test, so a control whose visible centre is covered by another
            // graphic is left out.
            if (Raycast(CanvasToScreenPoint(screen, r.Center())).selectable != s) continue;
            out.push_back({s, r});
        }
    }
    return out;
}

void EventSystem::Activate(GameObject& control) {
    layoutFresh_ = false;
    if (control.GetComponent<InputField>()) {
        SetSelected(&control);
        return;
    }
    auto* button = control.GetComponent<Button>();
    // A control that cannot click returns before the deselection, leaving any running edit
    // untouched.
    if (!button || !button->IsInteractable() || !button->onClick) return;
    // A press elsewhere ends an edit; so does the keyboard's.
    SetSelected(nullptr);
    auto callback = button->onClick;  // the handler may rebind or destroy the button
    callback(control);
}

// --- Selection ---

void EventSystem::SetSelected(GameObject* object) {
    GameObject* old = selected_.Get();
    if (old == object) return;
    // Taken before EndEdit, which may run game code: if that destroys the new object, the handle
    // reads null and no edit begins.
    Handle<GameObject> next(object);
    // The old element hears about its deselection while it is still the selected one.
    if (old)
        if (InputField* f = old->GetComponent<InputField>()) f->EndEdit();
    selected_ = next;
    layoutFresh_ = false;
    if (GameObject* now = selected_.Get())
        if (InputField* f = now->GetComponent<InputField>()) f->BeginEdit();
}

// Clears the handles directly rather than through SetSelected, so no EndEdit is called on a field
// that is being forgotten.
void EventSystem::Forget(Selectable& s) {
    if (pressed_.Get() == &s) {
        pressed_ = {};
        clickEligible_ = false;
    }
    if (sliderDrag_.Get() == &s) sliderDrag_ = {};
    if (selected_.Get() == &s.GetGameObject()) selected_ = {};
}

// --- The frame ---

void EventSystem::BeforeUpdate() {
    Input* in = engine_ ? engine_->GetModule<Input>() : nullptr;
    if (!in) return;
    Input& input = *in;
    layoutFresh_ = false;
    // The flag survives the frame of the release, so game code can still ask then where the press
    // began. It drops in the first frame without pointer activity.
    if (!input.PointerHeld() && !input.PointerDown() && !input.PointerUp()) pressOnUi_ = false;
    for (const InputEvent& e : input.Events()) {
        switch (e.type) {
            case InputEvent::Type::PointerDown:
                PointerDown(e.position);
                break;
            case InputEvent::Type::PointerMove:
                PointerMove(e.position);
                break;
            case InputEvent::Type::PointerUp:
                PointerUp(e.position);
                break;
            case InputEvent::Type::Text:
                TypeText(e.text);
                break;
            case InputEvent::Type::Key:
                Key(e.key);
                break;
            case InputEvent::Type::KeyUp:
                break;
        }
    }
}

void EventSystem::PointerDown(Vec2 screen) {
    Input& input = *engine_->GetModule<Input>();  // BeforeUpdate checked it
    // A press that arrives while one is held replaces it without a click.
    if (Selectable* old = pressed_.Get()) old->pointerDown_ = old->pointerInside_ = false;
    pressed_ = {};
    clickEligible_ = false;
    sliderDrag_ = {};
    scrollCandidate_ = {};
    if (ScrollRect* s = scrollDrag_.Get()) {
        // Cleared before EndDrag, so anything that call triggers already sees the drag as over.
        scrollDrag_ = {};
        s->EndDrag();
    }

    const Hit hit = Raycast(screen);
    pressOnUi_ = hit.object != nullptr;
    input.downOverUi_ = pressOnUi_;
    pressScreen_ = screen;

    // A control that is not interactable counts as no target, so pressing it clears the selection
    // just as pressing empty space does.
    Selectable* target =
        hit.selectable && hit.selectable->IsInteractable() ? hit.selectable : nullptr;
    // Keep handles: the deselection below may run game code that destroys things.
    Handle<Selectable> targetHandle(target);
    Handle<Slider> slider(hit.slider && hit.slider->IsInteractable() ? hit.slider : nullptr);
    Handle<ScrollRect> scroll(hit.scroll);

    GameObject* targetObject = target ? &target->GetGameObject() : nullptr;
    if (selected_.Get() != targetObject) {
        SetSelected(targetObject);
    } else if (targetObject) {
        // Pressing the selected field again after Enter resumes editing.
        if (InputField* f = targetObject->GetComponent<InputField>(); f && !f->IsFocused())
            f->BeginEdit();
    }

    // Checked again because the selection change above may have disabled or destroyed the control.
    if (Selectable* s = targetHandle.Get(); s && s->IsInteractable()) {
        pressed_ = s;
        s->pointerDown_ = s->pointerInside_ = true;
        clickEligible_ = true;
    }
    const Vec2 p = ScreenToCanvasPoint(GetScreen(), screen);
    // A slider starts dragging on the press itself, while a scroll view only becomes a candidate
    // until the pointer has travelled far enough. A press never starts both.
    if (Slider* s = slider.Get(); s && s->IsInteractable()) {
        sliderDrag_ = s;
        s->PointerDown(p);
        layoutFresh_ = false;
    } else if (ScrollRect* r = scroll.Get(); r && r->IsActiveAndEnabled()) {
        scrollCandidate_ = r;
    }
}

void EventSystem::PointerMove(Vec2 screen) {
    const Vec2 p = ScreenToCanvasPoint(GetScreen(), screen);
    if (Slider* s = sliderDrag_.Get(); s && s->IsInteractable()) {
        s->Drag(p);
        layoutFresh_ = false;
    }
    if (ScrollRect* r = scrollCandidate_.Get(); r && !scrollDrag_.Alive()) {
        // Measured from the press, not from the last move, so slow movement adds up. With the
        // default threshold of 10, a press at (100, 100) moved to (106, 108) has travelled exactly
        // 10 and starts the drag.
        const Vec2 d = screen - pressScreen_;
        if (d.Length() >= dragThreshold && r->IsActiveAndEnabled()) {
            // The drag takes over the press: the control under it will not click.
            scrollCandidate_ = {};
            scrollDrag_ = r;
            if (Selectable* s = pressed_.Get()) s->pointerDown_ = s->pointerInside_ = false;
            pressed_ = {};
            clickEligible_ = false;
            r->BeginDrag(p);
            layoutFresh_ = false;
        }
    }
    if (ScrollRect* r = scrollDrag_.Get(); r && r->IsActiveAndEnabled()) {
        r->Drag(p);
        layoutFresh_ = false;
    }
    // Comes after the drags, since they may have shifted the layout under the pointer.
    if (pressed_.Alive()) UpdateInside(screen);
}

void EventSystem::UpdateInside(Vec2 screen) {
    Selectable* s = pressed_.Get();
    if (!s) return;
    // Leaving the control only clears this flag and keeps the press, so coming back before the
    // release still gives a click.
    s->pointerInside_ = Raycast(screen).selectable == s;
}

void EventSystem::PointerUp(Vec2 screen) {
    const Hit hit = Raycast(screen);
    Selectable* pressed = pressed_.Get();
    // A click needs the release to land on the control that took the press, and that control to be
    // interactable still.
    const bool click =
        pressed && clickEligible_ && hit.selectable == pressed && pressed->IsInteractable();
    // The raw pointer is not used after EndDrag, which may run other code; the handle tells
    // whether the control survived.
    Handle<Selectable> pressedHandle(pressed);
    if (pressed) pressed->pointerDown_ = pressed->pointerInside_ = false;
    pressed_ = {};
    clickEligible_ = false;
    sliderDrag_ = {};
    scrollCandidate_ = {};
    if (ScrollRect* r = scrollDrag_.Get()) {
        scrollDrag_ = {};
        r->EndDrag();
        layoutFresh_ = false;
    }
    if (!click) return;
    // The cast gives null for a dead control as well as for one that is not a button, so one test
    // covers both.
    auto* button = dynamic_cast<Button*>(pressedHandle.Get());
    if (!button || !button->onClick) return;
    auto callback = button->onClick;  // the handler may rebind or destroy the button
    layoutFresh_ = false;
    callback(button->GetGameObject());
}

void EventSystem::TypeText(const std::string& utf8) {
    if (InputField* f = EditingField()) {
        f->Type(utf8);
        layoutFresh_ = false;
    }
}

void EventSystem::Key(KeyCode key) {
    // An edited field consumes its keys and returns, so keyboard focus does not also react to
    // them. Tab and BackTab end the edit and then fall through to move the focus.
    if (InputField* f = EditingField()) {
        layoutFresh_ = false;
        if (key == KeyCode::Return) f->EndEdit();
        if (key == KeyCode::Backspace) f->Backspace();
        // Space arrives as typed text; Tab leaves the field for the next control.
        if (key != KeyCode::Tab && key != KeyCode::BackTab) return;
        f->EndEdit();
    }
    if (KeyboardFocus* focus = engine_->GetModule<KeyboardFocus>()) focus->Key(key);
}

}  // namespace mb
