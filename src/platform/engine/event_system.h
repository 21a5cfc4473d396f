// Routes the pointer to the canvases: the topmost graphic under a press, the selected element,
// button clicks, slider and scroll drags, typed text for the field being edited. It runs in
// BeforeUpdate, so components' Update already sees this frame's selection and clicks.
#pragma once

#include <vector>

#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"

namespace mb {

class EventSystem : public EngineModule {
  public:
    // Screen pixels the pointer must travel before a press becomes a scroll drag.
    float dragThreshold = 10;

    void BeforeUpdate() override;

    // The selected element: set by a press on an interactable control, cleared by a press on
    // anything else. Selecting or deselecting an input field starts or ends its edit.
    GameObject* CurrentSelected() const { return selected_.Get(); }
    void SetSelected(GameObject* object);
    void Deselect() { SetSelected(nullptr); }

    // The pointer is over a raycast-target graphic of an active canvas right now.
    bool IsPointerOverUI();
    // The press now held (or released this frame) began over a canvas graphic.
    bool PressStartedOnUI() const { return pressOnUi_; }
    // The topmost raycast-target graphic's object at a screen point, or nullptr.
    GameObject* RaycastObject(Vec2 screen);
    // An input field is being edited (the backend shows a keyboard / starts text input).
    bool TextInputWanted() const;

    // Buttons and fields a press could reach now: interactable, and the topmost graphic at the
    // centre of what shows of them belongs to them. Rects in canvas reference coordinates.
    struct Reachable {
        Selectable* control = nullptr;
        Rect rect;
    };
    // With `only`, that control alone (or nothing).
    std::vector<Reachable> ReachableControls(const Selectable* only = nullptr);
    // What a pointer's click on the control does: a button runs its click, a field starts editing.
    void Activate(GameObject& control);

    // Active canvases in draw order (lowest sortingOrder first; equal orders by enabling order).
    const std::vector<Canvas*>& Canvases();

  private:
    friend class Canvas;
    friend class Selectable;
    struct Hit {
        Canvas* canvas = nullptr;
        int node = -1;
        GameObject* object = nullptr;      // the graphic's object
        Selectable* selectable = nullptr;  // nearest Selectable, this or an ancestor
        Slider* slider = nullptr;          // nearest drag handler is a slider
        ScrollRect* scroll = nullptr;      // nearest drag handler is a scroll view
    };

    void AddCanvas(Canvas& c);
    void RemoveCanvas(Canvas& c);
    void Forget(Selectable& s);
    const Screen& GetScreen() const;
    void EnsureLayout();
    Hit Raycast(Vec2 screen);
    void PointerDown(Vec2 screen);
    void PointerMove(Vec2 screen);
    void PointerUp(Vec2 screen);
    void TypeText(const std::string& utf8);
    void Key(KeyCode key);
    InputField* EditingField() const;
    void UpdateInside(Vec2 screen);

    Engine* engine_ = nullptr;
    std::vector<Handle<Canvas>> canvases_;
    std::vector<Canvas*> sorted_;
    bool layoutFresh_ = false;

    Handle<GameObject> selected_;
    Handle<Selectable> pressed_;
    bool clickEligible_ = false;
    Handle<Slider> sliderDrag_;
    Handle<ScrollRect> scrollCandidate_;
    Handle<ScrollRect> scrollDrag_;
    Vec2 pressScreen_;
    bool pressOnUi_ = false;

    uint64_t overFrame_ = 0;
    Vec2 overPosition_;
    bool overUi_ = false;
};

}  // namespace mb
