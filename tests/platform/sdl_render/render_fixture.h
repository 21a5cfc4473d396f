// Offscreen frames of a headless engine, read back pixel by pixel. No display is needed: frames
// go through SDL's software renderer into a memory surface.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>

#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/screen.h"
#include "platform/sdl/screenshot.h"

namespace mb {

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

inline Rgb ToRgb(Color c) {
    auto v = [](float x) { return static_cast<int>(std::lround(Clamp01(x) * 255)); };
    return {v(c.r), v(c.g), v(c.b)};
}

inline bool Near(Rgb a, Rgb b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

class RenderTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 1); }

    // Renders at w x h with the Screen module set to the same size (as the desktop does).
    void Render(int w, int h) {
        engine.Module<Screen>().SetSize(w, h);
        std::string error;
        frame = RenderToSurface(engine, w, h, error);
        ASSERT_TRUE(frame) << error;
    }

    Rgb Pixel(int x, int y) const {
        EXPECT_TRUE(frame);
        if (!frame || x < 0 || y < 0 || x >= frame->w || y >= frame->h) return {-1, -1, -1};
        const auto* row = static_cast<const uint8_t*>(frame->pixels) + y * frame->pitch;
        uint32_t p;
        std::memcpy(&p, row + x * 4, 4);
        return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                static_cast<int>(p & 0xFF)};
    }
    Rgb Pixel(Vec2 p) const {
        return Pixel(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
    }

    // A canvas point (reference units, y up) as a pixel of the frame (y down), computed with the
    // engine's own mapping so the renderer's is checked against it.
    Vec2 CanvasPixel(Vec2 reference) const {
        const Screen& screen = *engine.GetModule<Screen>();
        const Vec2 s = CanvasToScreenPoint(screen, reference);
        return {s.x, static_cast<float>(screen.height) - s.y};
    }

    // Pixels in [x0, x1) x [y0, y1) for which `pred` holds.
    template <class Pred>
    int Count(int x0, int y0, int x1, int y1, Pred pred) const {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(frame->h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(frame->w, x1); ++x)
                if (pred(Pixel(x, y))) ++n;
        return n;
    }

    // Removes every object, for the next case of a table.
    void ClearObjects() {
        std::vector<GameObject*> roots;
        for (Scene* scene : engine.LoadedScenes())
            for (auto& r : scene->Roots()) roots.push_back(r.get());
        for (auto& r : engine.PersistentScene().Roots()) roots.push_back(r.get());
        for (GameObject* r : roots) engine.DestroyImmediate(*r);
    }

    // --- Canvas building ---

    GameObject& MakeCanvas() {
        GameObject& o = engine.CreateObject("Canvas");
        o.AddComponent<Canvas>();
        return o;
    }
    RectTransform& Place(GameObject& parent, const std::string& name, Rect r) {
        GameObject& o = parent.CreateChild(name);
        auto& rt = o.AddComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.anchoredPosition = {r.x, r.y};
        rt.sizeDelta = {r.width, r.height};
        return rt;
    }
    Image& AddImage(GameObject& parent, Rect r, const std::string& sprite, Color c) {
        return Place(parent, "Image", r).GetGameObject().AddComponent<Image>(sprite, c);
    }
    // The whole reference area in one colour.
    Image& Backdrop(GameObject& canvas, Color c) {
        return AddImage(canvas, {0, 0, REFERENCE_WIDTH, REFERENCE_HEIGHT}, "", c);
    }

    Engine engine;
    SurfacePtr frame;
};

}  // namespace mb
