// Sprites kept in the data folder between runs: a returning player's sprites come from the file
// exactly as they would have been drawn, and a file that is damaged is never used.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdl/render_sprite_cache.h"
#include "platform/sdl/sprite_store.h"

namespace mb {
namespace {

namespace fs = std::filesystem;

class SpriteStoreTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 1); }
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The pixels of `sprite` as a fresh renderer's sprite cache gives them, with `store` or none.
    std::vector<uint32_t> Pixels(std::string_view sprite, int w, int h, SpriteStore* store) {
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
        std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
        {
            SpriteCache cache(renderer);
            cache.UseStore(store);
            SDL_Texture* texture = cache.Get(sprite, true, {}, {0.2f, 0.6f, 0.9f, 1}, w, h, 1);
            EXPECT_TRUE(texture) << sprite;
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
            SDL_RenderClear(renderer);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
            SDL_RenderCopy(renderer, texture, nullptr, nullptr);
            SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4);
        }
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        return pixels;
    }

    fs::path dir = fs::temp_directory_path() / ("meadowby-sprites-" + std::to_string(::getpid()));
    fs::path file = dir / "sprites.cache";
};

TEST_F(SpriteStoreTest, TheNextRunTakesTheSpritesItsLastRunDrew) {
    const std::vector<uint32_t> drawn = Pixels("circle", 40, 30, nullptr);
    {
        SpriteStore store(file);
        EXPECT_EQ(Pixels("circle", 40, 30, &store), drawn);
        EXPECT_EQ(store.Size(), 1u);
        std::string error;
        ASSERT_TRUE(store.Save(error)) << error;
    }
    SpriteStore next(file);
    ASSERT_EQ(next.Size(), 1u);
    EXPECT_EQ(Pixels("circle", 40, 30, &next), drawn);
    EXPECT_EQ(next.Size(), 1u) << "found, not drawn again";
    // Another size is another picture.
    EXPECT_EQ(Pixels("circle", 41, 30, &next), Pixels("circle", 41, 30, nullptr));
    EXPECT_EQ(next.Size(), 2u);
}

TEST_F(SpriteStoreTest, ADamagedFileIsNeverUsedAndIsWrittenAnew) {
    {
        SpriteStore store(file);
        Pixels("ring", 32, 32, &store);
        std::string error;
        ASSERT_TRUE(store.Save(error)) << error;
    }
    std::string good;
    {
        std::ifstream in(file, std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_GT(good.size(), 32u * 32 * 4);
    const std::pair<const char*, std::function<std::string(std::string)>> damages[] = {
        {"cut short", [](std::string s) { return s.substr(0, s.size() - 100); }},
        {"a byte changed", [](std::string s) { return s[s.size() / 2] ^= 1, s; }},
        {"another kind of file", [](std::string s) { return s[0] = 'X', s; }},
        {"empty", [](std::string) { return std::string(); }},
    };
    for (const auto& [name, damage] : damages) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << damage(good);
        SpriteStore store(file);
        EXPECT_EQ(store.Size(), 0u) << name;
        EXPECT_EQ(Pixels("ring", 32, 32, &store), Pixels("ring", 32, 32, nullptr)) << name;
        std::string error;
        ASSERT_TRUE(store.Save(error)) << error;
        EXPECT_EQ(SpriteStore(file).Size(), 1u) << name << ": not written anew";
    }
}

}  // namespace
}  // namespace mb
