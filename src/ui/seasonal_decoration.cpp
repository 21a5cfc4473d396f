/*
 * Gives each decoration its behaviour in a small component of its own, and the components share no
 * state. ChristmasManager reacts to button presses by flipping an object's active flag and then
 * setting the status dot from that flag, so the object itself is the record of what is on. The
 * rays and the safe-area fitting work in Update on every frame, while the delayed steps run as
 * routines that wait and then act.
 */
#include "ui/seasonal_decoration.h"

#include "platform/engine/engine.h"
#include "platform/engine/screen.h"

namespace mb {

// --- ChristmasManager ---

void ChristmasManager::Initialize() {
    // Needs transformChristmasClock to be set already; without it the home position keeps its
    // earlier value.
    if (RectTransform* clock = transformChristmasClock.Get())
        anchoredPositionClockFirst = clock->anchoredPosition;
}

void ChristmasManager::ShowStatus(const Handle<RawImage>& status, bool on) {
    if (RawImage* image = status.Get()) image->texture = on ? textureOn : textureOff;
}

void ChristmasManager::ShowChristmasClock() {
    RectTransform* clock = transformChristmasClock.Get();
    if (clock == nullptr) return;
    GameObject& panel = clock->GetGameObject();
    panel.SetActive(!panel.ActiveSelf());
    // Reads the flag back after the switch, so the dot follows the panel's real state.
    ShowStatus(imageStatusClock, panel.ActiveSelf());
}

void ChristmasManager::ClockPositionUp() {
    if (RectTransform* clock = transformChristmasClock.Get())
        clock->anchoredPosition = anchoredPositionClock;
}

void ChristmasManager::ClockPositionDown() {
    if (RectTransform* clock = transformChristmasClock.Get())
        clock->anchoredPosition = anchoredPositionClockFirst;
}

void ChristmasManager::StartSnow() {
    // While the button rests, a press ends here and changes neither the snow nor the dot.
    if (isStartSnowDisabled) return;
    GameObject* snow = snowObj.Get();
    if (snow == nullptr) return;
    snow->SetActive(!snow->ActiveSelf());
    const bool on = snow->ActiveSelf();
    // Only switching on rests the button: a fresh snowfall restarts its particles, and
    // switching off at once must stay possible.
    if (on) {
        isStartSnowDisabled = true;
        if (Image* icon = imageIconSnow.Get()) icon->color = colorSnowButtonDisabled;
        StartRoutine(IEnableSnowButton());
    }
    ShowStatus(imageStatusSnow, on);
}

Routine ChristmasManager::IEnableSnowButton() {
    co_await WaitSeconds(DISABLED_TIME);
    isStartSnowDisabled = false;
    if (Image* icon = imageIconSnow.Get()) icon->color = colorSnowButtonEnabled;
}

// --- RaysRotation ---

void RaysRotation::Update() {
    // Scaled by the frame time to keep the speed independent of the frame rate: 12 degrees a
    // second over a 0.02 second frame is 0.24 degrees.
    const float degrees = (left ? speed : -speed) * GetEngine().DeltaTime();
    Transform& t = GetGameObject().GetTransform();
    t.SetLocalRotation(t.LocalRotation() * Quat::AngleAxis(degrees, {0, 0, 1}));
}

// --- DestroyObj ---

void DestroyObj::Start() {
    StartRoutine(IDestroy());
}

Routine DestroyObj::IDestroy() {
    co_await WaitSeconds(time);
    GetEngine().Destroy(GetGameObject());
}

// --- SetCanvasBounds ---

void SetCanvasBounds::Update() {
    const Screen& screen = ScreenOf(GetEngine());
    const Rect safe = screen.safeArea;
    // A panel added to the list after a fit waits for the next change of the safe area.
    if (safe.x == lastSafeArea_.x && safe.y == lastSafeArea_.y &&
        safe.width == lastSafeArea_.width && safe.height == lastSafeArea_.height)
        return;
    // Avoids dividing by zero. The area is not recorded here, so the next Update tries again.
    if (screen.width <= 0 || screen.height <= 0) return;
    const float w = static_cast<float>(screen.width);
    const float h = static_cast<float>(screen.height);
    for (const Handle<RectTransform>& handle : panels) {
        RectTransform* panel = handle.Get();
        if (panel == nullptr) continue;
        // On a 1080 x 1920 screen with a safe area from y 60 to 1860, the vertical anchors become
        // 0.03125 and 0.96875.
        panel->anchorMin = {safe.x / w, safe.y / h};
        panel->anchorMax = {(safe.x + safe.width) / w, (safe.y + safe.height) / h};
    }
    lastSafeArea_ = safe;
}

}  // namespace mb
