#include "platform/sdl/desktop_input.h"

#include <SDL.h>

#include <algorithm>

#include "platform/ads/ad_networks.h"
#include "platform/engine/canvas.h"
#include "platform/engine/input.h"
#include "platform/sdl/render_ads.h"

namespace mb {

void DesktopInput::SetSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
    windowWidth_ = std::max(1, windowWidth);
    windowHeight_ = std::max(1, windowHeight);
    pixelWidth_ = std::max(1, pixelWidth);
    pixelHeight_ = std::max(1, pixelHeight);
}

// --- Coordinates ---

// SDL reports the pixel a pointer is in, counted from the top; the engine wants the point at that
// pixel's centre measured from the bottom.
Vec2 DesktopInput::FromWindow(int x, int y) const {
    float sx = static_cast<float>(pixelWidth_) / windowWidth_;
    float sy = static_cast<float>(pixelHeight_) / windowHeight_;
    return {(x + 0.5f) * sx, pixelHeight_ - (y + 0.5f) * sy};
}

Vec2 DesktopInput::FromNormalized(float x, float y) const {
    return {x * pixelWidth_, (1.0f - y) * pixelHeight_};
}

// --- Pointer ---

// A full-screen ad or the consent form takes every press, as it does on a phone: its close
// button (or the form's accept button) ends it, the game below gets nothing.
bool DesktopInput::PressTakenByAd(Vec2 at) {
    Ads* ads = engine_.GetModule<Ads>();
    const std::optional<AdOverlay> overlay = ads ? ads->ActiveOverlay() : std::nullopt;
    if (!overlay) return false;
    const Vec2 p = ScreenToCanvasPoint(ScreenOf(engine_), at);
    if (AD_CLOSE_BUTTON.Contains(p) ||
        (overlay->kind == AdOverlayKind::ConsentForm && AD_CONSENT_ACCEPT.Contains(p)))
        ads->CloseOverlay();
    return true;
}

void DesktopInput::Press(Owner owner, Vec2 at) {
    if (owner_ != Owner::None || PressTakenByAd(at)) return;
    owner_ = owner;
    last_ = at;
    engine_.Module<Input>().QueuePointerDown(at);
}

void DesktopInput::Move(Owner owner, Vec2 at) {
    // Only a held pointer moves: a touch screen has no hover, and the game is built for one.
    if (owner_ != owner) return;
    last_ = at;
    engine_.Module<Input>().QueuePointerMove(at);
}

void DesktopInput::Release(Owner owner, Vec2 at) {
    if (owner_ != owner) return;
    owner_ = Owner::None;
    last_ = at;
    engine_.Module<Input>().QueuePointerUp(at);
}

// --- Focus ---

void DesktopInput::UpdateFocus() {
    bool focused = windowFocused_ && !Paused();
    if (focused == appFocused_) return;
    appFocused_ = focused;
    // A press cut off by the focus change would otherwise stay held for ever.
    if (!focused && owner_ != Owner::None) Release(owner_, last_);
    if (!focused)
        for (KeyCode key : {KeyCode::Return, KeyCode::Space, KeyCode::Left, KeyCode::Right})
            ReleaseKey(key);
    engine_.SendApplicationFocus(focused);
}

// --- Events ---

DesktopInput::Action DesktopInput::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            return Action::Quit;

        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    return Action::Quit;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    windowFocused_ = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    windowFocused_ = true;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimised_ = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    minimised_ = false;
                    break;
                // Unmapped without being minimised (no window manager, another workspace).
                case SDL_WINDOWEVENT_HIDDEN:
                    hidden_ = true;
                    break;
                case SDL_WINDOWEVENT_SHOWN:
                    hidden_ = false;
                    break;
                default:
                    return Action::None;
            }
            UpdateFocus();
            return Action::None;

        // Touch screens also produce mouse events marked SDL_TOUCH_MOUSEID (and SDL can make
        // touch events from the mouse); both copies are skipped so one press counts once.
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
                Press(Owner::Mouse, FromWindow(event.button.x, event.button.y));
            return Action::None;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID)
                Move(Owner::Mouse, FromWindow(event.motion.x, event.motion.y));
            return Action::None;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
                Release(Owner::Mouse, FromWindow(event.button.x, event.button.y));
            return Action::None;

        case SDL_FINGERDOWN:
            if (event.tfinger.touchId != SDL_MOUSE_TOUCHID && owner_ == Owner::None) {
                finger_ = event.tfinger.fingerId;
                Press(Owner::Touch, FromNormalized(event.tfinger.x, event.tfinger.y));
            }
            return Action::None;
        case SDL_FINGERMOTION:
            if (event.tfinger.touchId != SDL_MOUSE_TOUCHID && event.tfinger.fingerId == finger_)
                Move(Owner::Touch, FromNormalized(event.tfinger.x, event.tfinger.y));
            return Action::None;
        case SDL_FINGERUP:
            if (event.tfinger.touchId != SDL_MOUSE_TOUCHID && event.tfinger.fingerId == finger_)
                Release(Owner::Touch, FromNormalized(event.tfinger.x, event.tfinger.y));
            return Action::None;

        case SDL_TEXTINPUT:
            engine_.Module<Input>().QueueText(event.text.text);
            return Action::None;

        case SDL_KEYDOWN: {
            auto& input = engine_.Module<Input>();
            switch (event.key.keysym.scancode) {
                case SDL_SCANCODE_ESCAPE:
                case SDL_SCANCODE_AC_BACK:
                    // A held key repeats; the phone's back button does not.
                    if (!event.key.repeat) input.QueueBackKey();
                    break;
                case SDL_SCANCODE_RETURN:
                case SDL_SCANCODE_KP_ENTER:
                    HoldKey(KeyCode::Return, event.key.repeat != 0);
                    break;
                case SDL_SCANCODE_SPACE:
                    HoldKey(KeyCode::Space, event.key.repeat != 0);
                    break;
                case SDL_SCANCODE_TAB:
                    input.QueueKey((event.key.keysym.mod & KMOD_SHIFT) ? KeyCode::BackTab
                                                                       : KeyCode::Tab);
                    break;
                // Held left and right steer the side games; their repeats still move the focus.
                case SDL_SCANCODE_LEFT:
                case SDL_SCANCODE_RIGHT: {
                    const KeyCode k = event.key.keysym.scancode == SDL_SCANCODE_LEFT
                                          ? KeyCode::Left
                                          : KeyCode::Right;
                    if (event.key.repeat)
                        input.QueueKey(k);
                    else
                        HoldKey(k, false);
                    break;
                }
                case SDL_SCANCODE_DELETE:
                    input.QueueKey(KeyCode::Delete);
                    break;
                case SDL_SCANCODE_UP:
                    input.QueueKey(KeyCode::Up);
                    break;
                case SDL_SCANCODE_DOWN:
                    input.QueueKey(KeyCode::Down);
                    break;
                case SDL_SCANCODE_BACKSPACE:
                    input.QueueKey(KeyCode::Backspace);
                    break;
                case SDL_SCANCODE_F11:
                    if (!event.key.repeat) return Action::ToggleFullscreen;
                    break;
                case SDL_SCANCODE_F3:
                    if (!event.key.repeat) return Action::ToggleStats;
                    break;
                default:
                    break;
            }
            return Action::None;
        }

        case SDL_KEYUP:
            switch (event.key.keysym.scancode) {
                case SDL_SCANCODE_RETURN:
                case SDL_SCANCODE_KP_ENTER:
                    ReleaseKey(KeyCode::Return);
                    break;
                case SDL_SCANCODE_SPACE:
                    ReleaseKey(KeyCode::Space);
                    break;
                case SDL_SCANCODE_LEFT:
                    ReleaseKey(KeyCode::Left);
                    break;
                case SDL_SCANCODE_RIGHT:
                    ReleaseKey(KeyCode::Right);
                    break;
                default:
                    break;
            }
            return Action::None;

        default:
            return Action::None;
    }
}

// --- Held keys ---

// The game repeats a held press itself (milking), so the system's repeats are dropped.
void DesktopInput::HoldKey(KeyCode key, bool repeat) {
    const unsigned bit = 1u << static_cast<unsigned>(key);
    if (repeat || (heldKeys_ & bit)) return;
    heldKeys_ |= bit;
    engine_.Module<Input>().QueueKeyHold(key);
}

void DesktopInput::ReleaseKey(KeyCode key) {
    const unsigned bit = 1u << static_cast<unsigned>(key);
    if (!(heldKeys_ & bit)) return;
    heldKeys_ &= ~bit;
    engine_.Module<Input>().QueueKeyRelease(key);
}

bool DesktopInput::FromPlayer(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return true;
        default:
            return false;
    }
}

}  // namespace mb
