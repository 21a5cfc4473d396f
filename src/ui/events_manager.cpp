/*
 * Turns button presses into actions. BindButtons hooks the buttons of an object tree to
 * CanvasButtonEvent, which runs the first table row that matches the button's name. A press
 * without a row takes the slower way: its click state is started, and Update calls
 * CanvasButtonStartEvent once that state has played far enough.
 */
#include "ui/events_manager.h"

#include "core/character_audio_manager.h"
#include "platform/engine/canvas.h"

namespace mb {

bool EventsManager::Matches(std::string_view rowName, std::string_view objectName) {
    // A star counts only at the end: "Button_*" matches "Button_Go_Home", and a lone "*" matches
    // every name.
    if (!rowName.empty() && rowName.back() == '*')
        return objectName.starts_with(rowName.substr(0, rowName.size() - 1));
    return rowName == objectName;
}

void EventsManager::CanvasButtonEvent(GameObject& buttonObject) {
    if (audioManager != nullptr) audioManager->Play(audioManager->audioClick);

    // The table is held for the press: a row may close the form whose dispatcher this is.
    const std::shared_ptr<const DispatchTable> table = rows;
    if (table)
        for (const DispatchRow& row : *table) {
            // The first match wins, so a specific row must stand before a starred one that covers
            // it.
            if (!Matches(row.name, buttonObject.Name())) continue;
            // The animation comes before the action, since the action may destroy the button.
            if (row.press == PressAnimation::Animate) AnimateButtonWithoutEvent(buttonObject);
            if (row.action) row.action(buttonObject);
            return;
        }
    UpdateCurrentAnimatiorAndStartEvent(buttonObject);
}

void EventsManager::CanvasButtonStartEvent(std::string_view /*buttonName*/) {}

void EventsManager::AnimateButtonWithoutEvent(GameObject& buttonObject) {
    currentAnimator = buttonObject.GetComponent<Animator>();
    if (Animator* animator = currentAnimator.Get(); animator && animator->HasState(0, STATE_CLICK))
        animator->Play(STATE_CLICK);
}

void EventsManager::UpdateCurrentAnimatiorAndStartEvent(GameObject& buttonObject) {
    currentAnimator = buttonObject.GetComponent<Animator>();
    StartAnimationClick();
}

void EventsManager::StartAnimationClick() {
    Animator* animator = currentAnimator.Get();
    // A button without a click state has nothing to watch.
    if (animator == nullptr || !animator->HasState(0, STATE_CLICK)) return;
    isAnimationStarted = true;
    animator->Play(STATE_CLICK);
}

bool EventsManager::IsPlayingAnimation() const {
    const Animator* animator = currentAnimator.Get();
    // A vanished animator counts as finished, so Update stops waiting and then skips the event.
    return animator != nullptr &&
           animator->GetCurrentStateInfo(0).normalizedTime < normalizedLength;
}

void EventsManager::Update() {
    if (!isAnimationStarted || IsPlayingAnimation()) return;
    // Cleared before the event, so one start gives at most one event and the handler may begin
    // another.
    isAnimationStarted = false;
    if (Animator* animator = currentAnimator.Get())
        CanvasButtonStartEvent(animator->GetGameObject().Name());
}

void EventsManager::BindButtons(GameObject& root) {
    Bind(root, root);
}

void EventsManager::Bind(GameObject& object, const GameObject& root) {
    if (&object != &root) {
        const EventsManager* own = object.GetComponent<EventsManager>();
        // Returning here leaves out the whole subtree, whose buttons belong to the other manager.
        // The root is exempt from this check.
        if (own != nullptr && own != this) return;
    }
    for (Button* button : object.GetComponents<Button>()) {
        // Assignment replaces the earlier handler, so binding the same tree again does not double
        // a press.
        button->onClick = [self = Handle<EventsManager>(this)](GameObject& pressed) {
            if (EventsManager* events = self.Get()) events->CanvasButtonEvent(pressed);
        };
    }
    for (const auto& child : object.Children()) Bind(*child, root);
}

}  // namespace mb
