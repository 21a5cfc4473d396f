// Turns SDL events into the engine's input and application events: mouse and first finger into
// the Input module's single pointer (screen pixels, origin bottom-left), keys (Enter and Space
// held, Tab, Shift+Tab, arrows) and text, focus and minimise into OnApplicationFocus, and tells the
// window loop about quit, full-screen (F11) and statistics (F3) requests.
#pragma once

#include <cstdint>

#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/engine/math.h"

union SDL_Event;

namespace mb {

class DesktopInput {
  public:
    enum class Action { None, Quit, ToggleFullscreen, ToggleStats };

    explicit DesktopInput(Engine& engine) : engine_(engine) {}

    // Window size in SDL's window units (mouse coordinates) and the drawable size in pixels (the
    // Screen module's size); the two differ on high-density displays.
    void SetSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);

    Action Handle(const SDL_Event& event);

    // Minimised or hidden: there is nothing to draw, and the game has been told it lost focus.
    bool Paused() const { return minimised_ || hidden_; }
    // Focused and shown: what the game was last told through OnApplicationFocus.
    bool AppFocused() const { return appFocused_; }
    // A finger, button or key is down: the player is busy even when no event arrives.
    bool Holding() const { return owner_ != Owner::None || heldKeys_ != 0; }
    // Whether the event is the player's doing (a touch, click, motion, wheel or key).
    static bool FromPlayer(const SDL_Event& event);

  private:
    enum class Owner { None, Mouse, Touch };

    Vec2 FromWindow(int x, int y) const;
    Vec2 FromNormalized(float x, float y) const;
    bool PressTakenByAd(Vec2 at);
    void Press(Owner owner, Vec2 at);
    void Move(Owner owner, Vec2 at);
    void Release(Owner owner, Vec2 at);
    void UpdateFocus();
    void HoldKey(KeyCode key, bool repeat);
    void ReleaseKey(KeyCode key);

    Engine& engine_;
    int windowWidth_ = 1, windowHeight_ = 1;
    int pixelWidth_ = 1, pixelHeight_ = 1;
    // The pointer belongs to whichever device pressed first until it lets go.
    Owner owner_ = Owner::None;
    int64_t finger_ = 0;
    Vec2 last_;
    bool windowFocused_ = true;
    bool minimised_ = false;
    bool hidden_ = false;
    bool appFocused_ = true;
    unsigned heldKeys_ = 0;  // bit per KeyCode
};

}  // namespace mb
