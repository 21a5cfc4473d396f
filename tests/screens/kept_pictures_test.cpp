// Keeping pictures between frames (the sky and the ground, and the whole frame with only its
// changed boxes drawn again) draws the same picture as drawing everything anew. Every gallery
// script is played with one renderer kept for the whole run drawing every frame, and compared
// pixel for pixel with a renderer that draws everything: at every few frames, and at each of the
// script's screenshots, where a second draw of the same state must find nothing to redraw. A
// renderer that keeps no frame is checked the same way.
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
#include "platform/sdl_render/software_target.h"

namespace mb {
namespace {

namespace fs = std::filesystem;

// Half the gallery's size: the same scenes drawn at a quarter of the cost (the sanitizer build
// runs this too).
constexpr int W = 540, H = 960;

struct Target : SoftwareTarget {
    Target() : SoftwareTarget(W, H) {}
};

// How two pictures differ: pixels that differ, and the largest difference of any channel.
struct Difference {
    int pixels = 0, largest = 0;
    std::string first;  // "x,y" of the first
};

Difference Compare(const SDL_Surface& a, const SDL_Surface& b) {
    Difference d;
    for (int y = 0; y < H; ++y) {
        const auto* ra = static_cast<const uint32_t*>(a.pixels) + y * a.pitch / 4;
        const auto* rb = static_cast<const uint32_t*>(b.pixels) + y * b.pitch / 4;
        if (std::memcmp(ra, rb, W * 4) == 0) continue;
        for (int x = 0; x < W; ++x) {
            int worst = 0;
            for (int shift = 0; shift < 32; shift += 8)
                worst = std::max(worst, std::abs(static_cast<int>((ra[x] >> shift) & 0xff) -
                                                 static_cast<int>((rb[x] >> shift) & 0xff)));
            d.largest = std::max(d.largest, worst);
            if (worst == 0) continue;
            if (d.pixels++ == 0) d.first = std::to_string(x) + "," + std::to_string(y);
        }
    }
    return d;
}

std::ostream& operator<<(std::ostream& os, const Difference& d) {
    return os << d.pixels << " pixels, first at " << d.first << ", largest " << d.largest;
}

class KeptPictures : public ::testing::TestWithParam<fs::path> {
  protected:
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 1); }
    fs::path dir = fs::temp_directory_path() / ("meadowby-kept-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
};

// Every few frames: all of them would take minutes, and a box drawn wrong stays wrong until
// something over it changes, so it is still caught.
constexpr int COMPARE_EVERY = 5;
// Past this many frames of a script (a whole walk is thousands) only every 30th is drawn: the
// kept picture then changes by 30 frames at a time, which it must survive as well.
constexpr int EVERY_FRAME_UNTIL = 300, LATER_EVERY = 30;

TEST_P(KeptPictures, AgreeWithAFullRedrawThroughTheGallery) {
    std::ifstream file(GetParam());
    std::stringstream text;
    text << file.rdbuf();

    // `whole` keeps no frame, as on the GL drivers: it draws all of a frame in which anything
    // changed and leaves the last one standing when nothing did.
    Target full, kept, whole;
    ASSERT_TRUE(full.renderer && kept.renderer && whole.renderer) << SDL_GetError();
    full.renderer->KeepPictures(false);
    whole.renderer->KeepFrame(false);

    SessionOptions options;
    options.dataDir = dir;
    options.wallClock = *DateTime::FromParts(2026, 6, 15, 10, 0, 0);
    std::ostringstream out, err;
    PlayDriver driver(options, RegisterGameScenes, out, err);
    int frame = 0, partial = 0, reused = 0, ran = 0;
    driver.SetFrameHook([&](Engine& engine) -> std::optional<std::string> {
        if (++ran > EVERY_FRAME_UNTIL && ran % LATER_EVERY) return std::nullopt;
        kept.Draw(engine);
        const std::vector<PixelBox>& boxes = kept.renderer->RedrawnBoxes();
        if (!boxes.empty() && !(boxes[0] == PixelBox{0, 0, W, H})) ++partial;
        if (kept.renderer->BackdropReused()) ++reused;
        if (++frame % COMPARE_EVERY) return std::nullopt;
        full.Draw(engine);
        const Difference d = Compare(*full.surface, *kept.surface);
        if (d.pixels) ADD_FAILURE() << "frame " << frame << ": " << d;
        // Half as often: its every draw of a changed frame is a whole one.
        if (frame % (2 * COMPARE_EVERY)) return std::nullopt;
        whole.DrawIfChanged(engine);
        const Difference w = Compare(*full.surface, *whole.surface);
        if (w.pixels) ADD_FAILURE() << "frame " << frame << " without a kept frame: " << w;
        return std::nullopt;
    });
    int screens = 0;
    driver.SetScreenshotter([&](Engine& engine, const fs::path& name, std::string&) {
        ++screens;
        full.Draw(engine);
        kept.Draw(engine);
        if (const Difference d = Compare(*full.surface, *kept.surface); d.pixels)
            ADD_FAILURE() << name << ": " << d;
        kept.Draw(engine);
        EXPECT_TRUE(kept.renderer->RedrawnBoxes().empty()) << name << ": nothing changed";
        whole.DrawIfChanged(engine);
        EXPECT_FALSE(whole.DrawIfChanged(engine)) << name << ": nothing changed";
        if (const Difference d = Compare(*full.surface, *kept.surface); d.pixels)
            ADD_FAILURE() << name << " drawn again: " << d;
        return true;
    });
    ParsedScript script = ParsePlayScript(text.str());
    script.folder = GetParam().parent_path();  // a script's files lie beside it
    EXPECT_EQ(driver.Run(script), 0) << err.str();
    EXPECT_GT(screens, 0);
    // Not everything was drawn again every frame.
    EXPECT_GT(partial, 0);
    EXPECT_GT(reused, 0);
}

std::vector<fs::path> GalleryScripts() {
    std::vector<fs::path> scripts;
    for (auto& e : fs::directory_iterator(fs::path(MEADOWBY_SOURCE_DIR) / "tools" / "shots"))
        if (e.path().extension() == ".play") scripts.push_back(e.path());
    std::sort(scripts.begin(), scripts.end());
    return scripts;
}

INSTANTIATE_TEST_SUITE_P(Gallery, KeptPictures, ::testing::ValuesIn(GalleryScripts()),
                         [](const auto& info) { return info.param.stem().string(); });

}  // namespace
}  // namespace mb
