// SDL events in, engine input and application events out. The events are built by hand, so no
// display is needed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/ad_networks.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/engine/screen.h"
#include "platform/sdl/desktop_input.h"

namespace mb {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

class FocusLog : public Component {
  public:
    explicit FocusLog(std::vector<bool>* calls) : calls_(calls) {}
    void OnApplicationFocus(bool hasFocus) override { calls_->push_back(hasFocus); }

  private:
    std::vector<bool>* calls_;
};

SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
    return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event Key(SDL_Scancode code, bool repeat = false, Uint16 mod = KMOD_NONE,
              Uint32 type = SDL_KEYDOWN) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// A 540 x 960 window drawn at twice the density: 1080 x 1920 pixels.
struct DesktopInputTest : ::testing::Test {
    Engine engine;
    DesktopInput desktop{engine};
    std::vector<bool> focusCalls;

    DesktopInputTest() {
        engine.Module<Screen>().SetSize(1080, 1920);
        desktop.SetSizes(540, 960, 1080, 1920);
        engine.CreateObject("listener").AddComponent<FocusLog>(&focusCalls);
    }

    // Feeds the events, runs a frame and returns what the Input module applied.
    std::vector<InputEvent> Frame(const std::vector<SDL_Event>& events) {
        for (const SDL_Event& e : events) desktop.Handle(e);
        engine.RunFrame(FRAME);
        return engine.Module<Input>().Events();
    }
    Input& In() { return engine.Module<Input>(); }
};

void ExpectAt(const InputEvent& e, InputEvent::Type type, Vec2 at) {
    EXPECT_EQ(e.type, type);
    EXPECT_FLOAT_EQ(e.position.x, at.x);
    EXPECT_FLOAT_EQ(e.position.y, at.y);
}

TEST_F(DesktopInputTest, MouseMapsToPixelsFromTheBottomLeft) {
    auto events = Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200), MouseMotion(110, 250),
                         MouseButton(SDL_MOUSEBUTTONUP, 0, 959)});
    ASSERT_EQ(events.size(), 3u);
    // Window unit (x, y) covers pixels 2x..2x+1; its centre, counted from the bottom.
    ExpectAt(events[0], InputEvent::Type::PointerDown, {201, 1920 - 401});
    ExpectAt(events[1], InputEvent::Type::PointerMove, {221, 1920 - 501});
    ExpectAt(events[2], InputEvent::Type::PointerUp, {1, 1});
}

// A shown ad covers the game: presses go to it, and its close button ends it early.
TEST_F(DesktopInputTest, AShownAdTakesEveryPressAndItsCloseButtonEndsIt) {
    Ads& ads = engine.Module<Ads>();
    ads.NetworkA().LoadRewarded("unit");
    engine.RunFrame(FRAME);
    AdShowResult result = AdShowResult::Failed;
    ads.NetworkA().ShowRewarded("unit", [&](AdShowResult r) { result = r; });
    ASSERT_TRUE(ads.ActiveOverlay());
    EXPECT_TRUE(Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 270, 480),
                       MouseButton(SDL_MOUSEBUTTONUP, 270, 480)})
                    .empty());
    EXPECT_TRUE(ads.ActiveOverlay());
    // The close button's centre, canvas (990, 1830), in window units.
    EXPECT_TRUE(
        Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 495, 45), MouseButton(SDL_MOUSEBUTTONUP, 495, 45)})
            .empty());
    Frame({});
    EXPECT_FALSE(ads.ActiveOverlay());
    EXPECT_EQ(result, AdShowResult::Skipped);
    // The game has its pointer back.
    EXPECT_EQ(Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 270, 480)}).size(), 1u);
}

TEST_F(DesktopInputTest, OnlyTheHeldLeftButtonDrivesThePointer) {
    // Hover, other buttons and SDL's mouse copies of touches are not presses.
    EXPECT_TRUE(
        Frame({MouseMotion(10, 10), MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT),
               MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
               MouseMotion(20, 20, SDL_TOUCH_MOUSEID)})
            .empty());
    EXPECT_FALSE(In().PointerHeld());
}

TEST_F(DesktopInputTest, FirstFingerOwnsThePointerAndTouchIsNotCountedTwice) {
    auto events = Frame({
        Finger(SDL_FINGERDOWN, 7, 0.25f, 0.1f),
        // What SDL makes of the same touch for mouse-only programs:
        MouseButton(SDL_MOUSEBUTTONDOWN, 135, 96, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
        // A second finger and a real mouse while the first finger is down:
        Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f),
        Finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f),
        MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5),
        Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f),
        Finger(SDL_FINGERUP, 8, 0.8f, 0.8f),
        Finger(SDL_FINGERUP, 7, 0.5f, 0.75f),
        // Touches SDL made from the mouse:
        Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID),
    });
    ASSERT_EQ(events.size(), 3u);
    ExpectAt(events[0], InputEvent::Type::PointerDown, {270, 1920 * 0.9f});
    ExpectAt(events[1], InputEvent::Type::PointerMove, {540, 960});
    ExpectAt(events[2], InputEvent::Type::PointerUp, {540, 480});
    // The mouse press that came while the finger was down was dropped, not deferred.
    EXPECT_TRUE(Frame({MouseButton(SDL_MOUSEBUTTONUP, 5, 5)}).empty());
}

TEST(DesktopFocus, ReportedOncePerChange) {
    struct Case {
        const char* name;
        std::vector<Uint8> events;
        std::vector<bool> calls;
    };
    const std::vector<Case> cases = {
        {"already focused at start", {SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_SHOWN}, {}},
        {"focus lost, then minimised",
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED,
          SDL_WINDOWEVENT_FOCUS_GAINED},
         {false, true}},
        {"minimised, then focus lost",
         {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED,
          SDL_WINDOWEVENT_RESTORED},
         {false, true}},
        {"repeated loss", {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_LOST}, {false}},
        {"minimised while focused",
         {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
         {false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        std::vector<bool> calls;
        engine.CreateObject("listener").AddComponent<FocusLog>(&calls);
        DesktopInput fresh(engine);
        for (Uint8 what : c.events) fresh.Handle(Window(what));
        EXPECT_EQ(calls, c.calls);
    }
}

TEST_F(DesktopInputTest, LosingFocusReleasesAHeldPointer) {
    Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200)});
    ASSERT_TRUE(In().PointerHeld());
    auto events = Frame({Window(SDL_WINDOWEVENT_FOCUS_LOST)});
    ASSERT_EQ(events.size(), 1u);
    ExpectAt(events[0], InputEvent::Type::PointerUp, {201, 1519});
    EXPECT_EQ(focusCalls, std::vector<bool>{false});
    EXPECT_FALSE(desktop.Paused());
}

TEST_F(DesktopInputTest, KeysTextAndRequests) {
    using Action = DesktopInput::Action;
    EXPECT_EQ(desktop.Handle(Key(SDL_SCANCODE_ESCAPE, /*repeat=*/true)), Action::None);
    Frame({});
    EXPECT_FALSE(In().BackKeyDown()) << "a held Escape must not repeat the back key";

    for (SDL_Scancode back : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK}) {
        desktop.Handle(Key(back));
        Frame({});
        EXPECT_TRUE(In().BackKeyDown()) << back;
    }

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "M\xc3\xbc", sizeof(text.text.text));
    desktop.Handle(Key(SDL_SCANCODE_BACKSPACE));
    Frame({text});
    EXPECT_EQ(In().TextThisFrame(), "M\xc3\xbc");
    EXPECT_TRUE(In().KeyDown(KeyCode::Backspace));

    EXPECT_EQ(desktop.Handle(Key(SDL_SCANCODE_F11)), Action::ToggleFullscreen);
    EXPECT_EQ(desktop.Handle(Key(SDL_SCANCODE_F11, true)), Action::None);
    EXPECT_EQ(desktop.Handle(Key(SDL_SCANCODE_F3)), Action::ToggleStats);
    EXPECT_EQ(desktop.Handle(Key(SDL_SCANCODE_F3, true)), Action::None);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(desktop.Handle(quit), Action::Quit);
    EXPECT_EQ(desktop.Handle(Window(SDL_WINDOWEVENT_CLOSE)), Action::Quit);
}

// The keyboard's focus keys: struck keys for moving, Enter and Space held until released (the
// game repeats a held press itself, so the system's repeats are dropped), Left and Right held for
// steering while their repeats still strike, all released on focus loss.
TEST_F(DesktopInputTest, FocusKeysAndHeldPresses) {
    const struct {
        SDL_Scancode code;
        Uint16 mod;
        KeyCode key;
    } struck[] = {{SDL_SCANCODE_TAB, KMOD_NONE, KeyCode::Tab},
                  {SDL_SCANCODE_TAB, KMOD_LSHIFT, KeyCode::BackTab},
                  {SDL_SCANCODE_UP, KMOD_NONE, KeyCode::Up},
                  {SDL_SCANCODE_DOWN, KMOD_NONE, KeyCode::Down},
                  {SDL_SCANCODE_DELETE, KMOD_NONE, KeyCode::Delete}};
    for (const auto& c : struck) {
        desktop.Handle(Key(c.code, false, c.mod));
        Frame({});
        EXPECT_TRUE(In().KeyDown(c.key)) << c.code << " " << c.mod;
        EXPECT_FALSE(In().KeyHeld(c.key));
    }

    // Held keys: a press is down once and held until let go. The system's repeat of Enter and
    // Space is dropped; that of the arrows moves the focus on.
    struct HeldCase {
        SDL_Scancode press;
        KeyCode key;
        bool repeatIsDown;
    };
    for (const HeldCase& c : {HeldCase{SDL_SCANCODE_RETURN, KeyCode::Return, false},
                              HeldCase{SDL_SCANCODE_KP_ENTER, KeyCode::Return, false},
                              HeldCase{SDL_SCANCODE_SPACE, KeyCode::Space, false},
                              HeldCase{SDL_SCANCODE_LEFT, KeyCode::Left, true},
                              HeldCase{SDL_SCANCODE_RIGHT, KeyCode::Right, true}}) {
        desktop.Handle(Key(c.press));
        Frame({});
        EXPECT_TRUE(In().KeyDown(c.key)) << c.press;
        EXPECT_TRUE(In().KeyHeld(c.key));
        desktop.Handle(Key(c.press, /*repeat=*/true));
        Frame({});
        EXPECT_EQ(In().KeyDown(c.key), c.repeatIsDown) << c.press << ": the system's repeat";
        EXPECT_TRUE(In().KeyHeld(c.key));
        desktop.Handle(Key(c.press, false, KMOD_NONE, SDL_KEYUP));
        Frame({});
        EXPECT_FALSE(In().KeyHeld(c.key)) << c.press;
    }

    desktop.Handle(Key(SDL_SCANCODE_SPACE));
    desktop.Handle(Key(SDL_SCANCODE_LEFT));
    Frame({Window(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_FALSE(In().KeyHeld(KeyCode::Space)) << "a key cut off by the focus loss is let go";
    EXPECT_FALSE(In().KeyHeld(KeyCode::Left));
}

}  // namespace
}  // namespace mb
