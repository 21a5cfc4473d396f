// The frame statistics overlay: a dark panel with light figures in the top-left corner of a
// drawn frame, leaving the rest of the picture as it was.
#include <cstring>
#include <functional>
#include <utility>

#include "platform/sdl/renderer.h"
#include "render_fixture.h"
#include "software_target.h"

namespace mb {
namespace {

constexpr int W = 540, H = 960;

class StatsOverlayTest : public RenderTest {
  protected:
    // The engine's frame, with the overlay of `sample` over it when given.
    SurfacePtr Draw(const FrameSample* sample) {
        engine.Module<Screen>().SetSize(W, H);
        SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888));
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface.get());
        {
            Renderer renderer(sdl);
            renderer.DrawFrame(engine, W, H);
            if (sample) renderer.DrawStatsOverlay(*sample, W, H);
            SDL_RenderFlush(sdl);
        }
        SDL_DestroyRenderer(sdl);
        return surface;
    }
};

TEST_F(StatsOverlayTest, DarkPanelWithFiguresTopLeftAndNothingElseTouched) {
    Backdrop(MakeCanvas(), {0.9f, 0.9f, 0.9f, 1});
    frame = Draw(nullptr);
    const Rgb plain = Pixel(100, 40);
    const FrameSample sample{
        .frameMs = 16.7, .logicMs = 0.02, .drawMs = 3.25, .triangles = 8512, .draws = 41};
    frame = Draw(&sample);

    // The panel darkens the corner; the figures stand out light from it.
    EXPECT_LT(Pixel(6, 6).r, plain.r / 2);
    const int light = Count(0, 0, 240, 90, [](Rgb c) { return c.r > 180 && c.b > 120; });
    const int dark = Count(0, 0, 240, 90, [](Rgb c) { return c.r < 100; });
    EXPECT_GT(light, 150);
    EXPECT_GT(dark, light);
    // Below and right of the panel the frame is untouched.
    EXPECT_EQ(Pixel(W / 2, H / 2), plain);
    EXPECT_EQ(Pixel(W - 5, 20), plain);
    EXPECT_EQ(Pixel(20, 200), plain);
}

// The software renderer keeps its picture in its target: what is drawn over it from outside
// must not stay there once the next frame comes without it.
TEST_F(StatsOverlayTest, AKeptFrameDrawsAgainWhatTheOverlaysCovered) {
    Backdrop(MakeCanvas(), {0.9f, 0.9f, 0.9f, 1});
    const SurfacePtr plain = Draw(nullptr);
    const FrameSample sample{.frameMs = 16.7};
    const std::pair<const char*, std::function<void(Renderer&)>> overlays[] = {
        {"stats", [&](Renderer& r) { r.DrawStatsOverlay(sample, W, H); }},
        {"paused", [](Renderer& r) { r.DrawPausedMark(W, H); }},
    };
    for (const auto& [name, overlay] : overlays) {
        SoftwareTarget target(W, H);
        target.Draw(engine);
        target.Draw(engine);  // from here on the picture is kept
        overlay(*target.renderer);
        EXPECT_TRUE(target.DrawIfChanged(engine)) << name;
        EXPECT_EQ(
            std::memcmp(target.surface->pixels, plain->pixels, size_t(H) * target.surface->pitch),
            0)
            << name << " left over the kept frame";
    }
}

}  // namespace
}  // namespace mb
