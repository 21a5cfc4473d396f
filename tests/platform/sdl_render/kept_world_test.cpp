// What stands still in the world is kept in a picture and what moves is drawn over it: frame by
// frame that must match a renderer that draws everything, while things move behind, in front of
// and through what is kept, start moving after standing still, or go.
#include <cstring>

#include "platform/engine/camera.h"
#include "platform/sdl/render_world.h"
#include "platform/sdl/renderer.h"
#include "render_fixture.h"
#include "software_target.h"

namespace mb {
namespace {

constexpr int W = 200, H = 300;

// Pixels that differ between two frames.
int Differing(const SDL_Surface& a, const SDL_Surface& b) {
    int n = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            uint32_t pa, pb;
            std::memcpy(&pa, static_cast<const uint8_t*>(a.pixels) + y * a.pitch + x * 4, 4);
            std::memcpy(&pb, static_cast<const uint8_t*>(b.pixels) + y * b.pitch + x * 4, 4);
            n += pa != pb;
        }
    return n;
}

class KeptWorldTest : public RenderTest {
  protected:
    KeptWorldTest() {
        engine.Module<Screen>().SetSize(W, H);
        GameObject& o = engine.CreateObject("Cam");
        o.GetTransform().SetLocalPosition({0, 1, -6});
        o.AddComponent<Camera>().backgroundColor = Color::Rgb(120, 200, 240);
        full.renderer->KeepPictures(false);
    }
    MeshRenderer& Add(Primitive p, Color c, Vec3 position, Vec3 scale) {
        GameObject& o = engine.CreateObject("Mesh");
        o.GetTransform().SetLocalPosition(position);
        o.GetTransform().SetLocalScale(scale);
        return o.AddComponent<MeshRenderer>(p, c);
    }
    // Draws `frames` frames with both renderers, calling step(frame) before each; fails on the
    // first that differs.
    template <class Step>
    void Play(int frames, Step step) {
        for (int f = 0; f < frames; ++f) {
            step(f);
            engine.RunFrame(1.0f / 60.0f);
            kept.Draw(engine);
            full.Draw(engine);
            const int d = Differing(*kept.surface, *full.surface);
            ASSERT_EQ(d, 0) << "frame " << f;
            mostKept = std::max(mostKept, kept.renderer->KeptTriangles());
        }
    }

    SoftwareTarget kept{W, H}, full{W, H};
    size_t mostKept = 0;
};

TEST_F(KeptWorldTest, WhatMovesBehindInFrontOfOrThroughKeptThingsIsDrawnAsAFullRedrawDrawsIt) {
    Add(Primitive::Plane, Color::Rgb(90, 170, 70), {0, 0, 0}, {20, 1, 20}).castShadow = false;
    Add(Primitive::Box, Color::Rgb(200, 60, 50), {0, 1, 1}, {1.5f, 2, 0.3f});       // a wall
    Add(Primitive::Sphere, Color::Rgb(240, 220, 90), {1.5f, 1.5f, 4}, {1, 1, 1});   // far
    Add(Primitive::Box, Color{0.9f, 0.9f, 1, 0.5f}, {-1, 1, -1}, {1, 1.5f, 0.1f});  // glass
    struct Mover {
        const char* what;
        Vec3 from, step;
    };
    // Each crosses the wall's place: behind it, in front of it, and through its middle.
    const Mover movers[] = {{"behind", {-3, 1, 2.5f}, {0.06f, 0, 0}},
                            {"in front", {-3, 1.2f, -2}, {0.06f, 0, 0}},
                            {"through", {-3, 1, 1}, {0.06f, 0.002f, 0}},
                            {"towards the camera", {0.3f, 1, 6}, {0, 0, -0.1f}}};
    for (const Mover& m : movers) {
        SCOPED_TRACE(m.what);
        MeshRenderer& box =
            Add(Primitive::Box, Color::Rgb(60, 80, 200), m.from, {0.6f, 0.6f, 0.6f});
        // Standing still first, so that it is kept, then on its way.
        Play(100, [&](int f) {
            if (f >= 40) box.GetTransform().SetLocalPosition(m.from + m.step * (f - 40.0f));
        });
        engine.DestroyImmediate(box.GetGameObject());
        Play(3, [](int) {});  // and gone
    }
    EXPECT_GT(mostKept, 0u) << "the picture kept nothing";
}

TEST_F(KeptWorldTest, AKeptThingThatChangesOrGoesIsDrawnAgain) {
    Add(Primitive::Plane, Color::Rgb(90, 170, 70), {0, 0, 0}, {20, 1, 20}).castShadow = false;
    MeshRenderer& wall = Add(Primitive::Box, Color::Rgb(200, 60, 50), {0, 1, 1}, {1.5f, 2, 0.3f});
    MeshRenderer& post =
        Add(Primitive::Cylinder, Color::Rgb(120, 80, 40), {-1, 0.5f, 0}, {0.3f, 1, 0.3f});
    // A kept picture is drawn again only in a frame that draws something: a sail turns.
    MeshRenderer& sail =
        Add(Primitive::Box, Color::Rgb(250, 250, 240), {1.5f, 2.5f, 2}, {0.2f, 1.2f, 0.05f});
    auto turn = [&](int f) { sail.GetTransform().SetLocalEulerAngles({0, 0, 3.0f * f}); };
    Play(40, turn);
    EXPECT_GT(kept.renderer->KeptTriangles(), 0u);
    Play(20, [&](int f) {
        turn(f);
        if (f == 0) wall.color = Color::Rgb(60, 200, 80);
        if (f == 5) wall.GetTransform().SetLocalPosition({0.4f, 1, 1});
        if (f == 10) post.GetGameObject().SetActive(false);
    });
}

}  // namespace
}  // namespace mb
