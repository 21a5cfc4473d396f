// Keeping the sky and the ground between frames draws the same picture as drawing them anew.
// Every gallery script is played; at each of its screenshots the frame is drawn by a renderer
// that draws everything and twice by one renderer kept for the whole script (its first draw may
// have to renew the kept picture after the screen before, its second must reuse it), and the
// three are compared pixel for pixel.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/game_scenes.h"
#include "platform/runner/driver.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/screenshot.h"

namespace mb {
namespace {

namespace fs = std::filesystem;

// The gallery's size (the driver's screen).
constexpr int W = 1080, H = 1920;

// A software renderer on a memory surface.
struct Target {
    SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888)};
    SDL_Renderer* sdl = surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr;
    std::unique_ptr<Renderer> renderer = sdl ? std::make_unique<Renderer>(sdl) : nullptr;
    ~Target() {
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
    }
    void Draw(Engine& engine) {
        renderer->DrawFrame(engine, W, H);
        SDL_RenderFlush(sdl);
    }
};

// The first differing pixel as "x,y", or empty when the pictures agree.
std::string FirstDifference(const SDL_Surface& a, const SDL_Surface& b) {
    for (int y = 0; y < H; ++y) {
        const auto* ra = static_cast<const uint32_t*>(a.pixels) + y * a.pitch / 4;
        const auto* rb = static_cast<const uint32_t*>(b.pixels) + y * b.pitch / 4;
        if (std::memcmp(ra, rb, W * 4) == 0) continue;
        for (int x = 0; x < W; ++x)
            if (ra[x] != rb[x]) return std::to_string(x) + "," + std::to_string(y);
    }
    return {};
}

class KeptBackdrop : public ::testing::TestWithParam<fs::path> {
  protected:
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 1); }
    fs::path dir = fs::temp_directory_path() / ("meadowby-backdrop-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_P(KeptBackdrop, AgreesWithAFullRedrawOnEveryScreen) {
    std::ifstream file(GetParam());
    std::stringstream text;
    text << file.rdbuf();

    Target full, kept;
    ASSERT_TRUE(full.renderer && kept.renderer) << SDL_GetError();
    full.renderer->SetBackdropCaching(false);

    SessionOptions options;
    options.dataDir = dir;
    options.wallClock = *DateTime::FromParts(2026, 6, 15, 10, 0, 0);
    std::ostringstream out, err;
    PlayDriver driver(options, RegisterGameScenes, out, err);
    int screens = 0;
    driver.SetScreenshotter([&](Engine& engine, const fs::path& name, std::string&) {
        ++screens;
        full.Draw(engine);
        kept.Draw(engine);
        EXPECT_EQ(FirstDifference(*full.surface, *kept.surface), "")
            << name << ": first kept draw differs at that pixel";
        kept.Draw(engine);
        EXPECT_TRUE(kept.renderer->BackdropReused()) << name;
        EXPECT_EQ(FirstDifference(*full.surface, *kept.surface), "")
            << name << ": reused sky and ground differ at that pixel";
        return true;
    });
    EXPECT_EQ(driver.Run(ParsePlayScript(text.str())), 0) << err.str();
    EXPECT_GT(screens, 0);
}

std::vector<fs::path> GalleryScripts() {
    std::vector<fs::path> scripts;
    for (auto& e : fs::directory_iterator(fs::path(MEADOWBY_SOURCE_DIR) / "tools" / "shots"))
        if (e.path().extension() == ".play") scripts.push_back(e.path());
    std::sort(scripts.begin(), scripts.end());
    return scripts;
}

INSTANTIATE_TEST_SUITE_P(Gallery, KeptBackdrop, ::testing::ValuesIn(GalleryScripts()),
                         [](const auto& info) { return info.param.stem().string(); });

}  // namespace
}  // namespace mb
