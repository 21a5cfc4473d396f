// SDL2_image is loaded at the first picture written or decoded, not at start. This test program
// does not link it, so whether it is loaded says what the game did.
#include "platform/sdl/image_library.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/sdl/render_textures.h"
#include "platform/sdl/screenshot.h"

namespace mb {
namespace {

bool PictureLibraryLoaded() {
    void* handle = dlopen(IMAGE_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);  // only drops the reference NOLOAD took
    return handle != nullptr;
}

TEST(PictureLibrary, LoadedAtTheFirstPictureWrittenAndReadsItBack) {
    if (PictureLibraryLoaded()) GTEST_SKIP() << "an earlier test of this process loaded it";
    Engine engine;
    const auto file = std::filesystem::temp_directory_path() / "meadowby_image_library_test.png";
    std::string error;
    SurfacePtr frame = RenderToSurface(engine, 64, 48, error);
    ASSERT_TRUE(frame) << error;
    EXPECT_FALSE(PictureLibraryLoaded()) << "drawing needs no picture library";
    ASSERT_TRUE(RenderToPng(engine, 64, 48, file, error)) << error;
    EXPECT_TRUE(PictureLibraryLoaded());

    auto picture = std::make_shared<Texture>();
    std::ifstream in(file, std::ios::binary);
    picture->encoded.assign(std::istreambuf_iterator<char>(in), {});
    ASSERT_FALSE(picture->encoded.empty());
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(frame.get());
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    {
        TextureCache textures(renderer);
        int width = 0, height = 0;
        EXPECT_NE(textures.Get(picture, width, height), nullptr);
        EXPECT_EQ(width, 64);
        EXPECT_EQ(height, 48);
    }
    SDL_DestroyRenderer(renderer);
    std::filesystem::remove(file);
}

TEST(PictureLibrary, AMissingOneIsAnErrorThatNamesIt) {
    for (int ask = 0; ask < 2; ++ask) {
        std::string error;
        EXPECT_EQ(LoadImageLibrary(error, "libSDL2_image-not-installed.so.0"), nullptr);
        EXPECT_NE(error.find("libSDL2_image-not-installed.so.0"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace mb
