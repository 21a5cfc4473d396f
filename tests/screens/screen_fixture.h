// The real main scene rendered offscreen (SDL's software renderer, no display) and read back
// pixel by pixel. Each screen is reached as a player reaches it: store values before the start,
// then presses through the dispatcher.
#pragma once

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/engine/screen.h"
#include "platform/sdl/screenshot.h"
#include "yard/mainscene_fixture.h"

namespace mb {

// One screen: int store values written before the start, the presses that open it ("back" is
// the back key, "wait" lets a scene load) and the form object it shows.
struct ScreenCase {
    std::string name;
    std::vector<std::pair<std::string, int>> prefs;
    std::vector<std::string> presses;
    std::string form;
};

// The main scene's forms at rest, each button where a player would press it.
inline std::vector<ScreenCase> FormScreens() {
    return {
        {"AboutSoundOn", {}, {"Button_About"}, "Form_About(Clone)"},
        {"AboutSoundOff", {}, {"Button_About", "Button_Sound_On"}, "Form_About(Clone)"},
        {"ShopPage1", {}, {"Button_Shop"}, "Form_Shop(Clone)"},
        {"ShopPage2", {}, {"Button_Shop", "Button_Shop_Page_2"}, "Form_Shop(Clone)"},
        {"Houses",
         {},
         {"Button_Shop", "Button_Shop_Page_2", "Button_Buy_House"},
         "Form_Shop_Houses(Clone)"},
        {"Games", {}, {"Button_Games"}, "Form_Games(Clone)"},
        {"Exit", {}, {"back"}, "Form_Exit(Clone)"},
        {"LevelUp", {{"LevelXP", 100}}, {}, "Form_Level_Up(Clone)"},
        {"RatingPrompt", {{"Pref_Rating", 1}}, {}, "Form_Rate(Clone)"},
    };
}

// Named in test output instead of dumped as bytes.
inline void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name;
}

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

inline Rgb ToRgb(Color c) {
    auto v = [](float x) { return static_cast<int>(std::lround(Clamp01(x) * 255)); };
    return {v(c.r), v(c.g), v(c.b)};
}

inline bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// Pixels, y down.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int Width() const { return x1 - x0; }
    int Height() const { return y1 - y0; }
    // `fraction` of the size taken off each side.
    PixelRect Inset(float fraction) const {
        const int dx = static_cast<int>(static_cast<float>(Width()) * fraction);
        const int dy = static_cast<int>(static_cast<float>(Height()) * fraction);
        return {x0 + dx, y0 + dy, x1 - dx, y1 - dy};
    }
};

class ScreenTest : public MainSceneTest, public ::testing::WithParamInterface<ScreenCase> {
  protected:
    static constexpr int WIDTH = 540;
    static constexpr int HEIGHT = 960;

    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 1); }

    ScreenTest() { engine.Module<Screen>().SetSize(WIDTH, HEIGHT); }

    // Starts the scene and opens the case's screen; it is at rest when this returns.
    void Open(const ScreenCase& c) {
        for (const auto& [key, value] : c.prefs) Store().SetInt(key, value);
        // No rating prompt over the other screens.
        if (!Store().HasKey("Pref_Rating")) Store().SetInt("Pref_Rating", 2);
        StartScene();
        Seconds(0.6);
        for (const std::string& press : c.presses) {
            if (press == "wait") {
                Seconds(1.5);
            } else if (press == "back") {
                In().QueueBackKey();
                Frames(1);
            } else {
                Press(press);
            }
            Seconds(0.6);
        }
    }

    void Render() {
        std::string error;
        frame = RenderToSurface(engine, WIDTH, HEIGHT, error);
        ASSERT_TRUE(frame) << error;
    }

    Rgb Pixel(int x, int y) const {
        const auto* row = static_cast<const uint8_t*>(frame->pixels) + y * frame->pitch;
        uint32_t p;
        std::memcpy(&p, row + x * 4, 4);
        return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                static_cast<int>(p & 0xFF)};
    }

    // Where the element is drawn, clamped to the frame.
    PixelRect ScreenRect(const RectTransform& rt) const {
        const Screen& screen = *engine.GetModule<Screen>();
        const Rect r = rt.WorldRect();
        const Vec2 a = CanvasToScreenPoint(screen, {r.x, r.y});
        const Vec2 b = CanvasToScreenPoint(screen, {r.x + r.width, r.y + r.height});
        auto clampX = [&](float v) {
            return std::clamp(static_cast<int>(std::lround(v)), 0, WIDTH);
        };
        auto clampY = [&](float v) {
            return std::clamp(HEIGHT - static_cast<int>(std::lround(v)), 0, HEIGHT);
        };
        return {clampX(std::min(a.x, b.x)), clampY(std::max(a.y, b.y)), clampX(std::max(a.x, b.x)),
                clampY(std::min(a.y, b.y))};
    }

    // The share of the rect's pixels within `tolerance` of `colour`.
    float ShareNear(PixelRect r, Rgb colour, int tolerance) const {
        int near = 0, all = 0;
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x, ++all)
                if (Near(Pixel(x, y), colour, tolerance)) ++near;
        return all > 0 ? static_cast<float>(near) / static_cast<float>(all) : 0.0f;
    }

    SurfacePtr frame;
};

inline std::string ScreenName(const ::testing::TestParamInfo<ScreenCase>& info) {
    return info.param.name;
}

}  // namespace mb
