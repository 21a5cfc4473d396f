// The CPU rasterizer's pictures of every sprite, pinned: a faster fill must decide every pixel
// exactly as before, so the gallery and the kept pictures stay what they were.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl/frame_damage.h"
#include "platform/sdl/render_raster.h"
#include "platform/sdl/render_shapes.h"
#include "platform/sdl/render_sprite_cache.h"
#include "platform/sdl/sprites.h"

namespace mb {
namespace {

// Every icon and shape at sizes from a small phone's to a large window's, whole and part filled,
// upright and squeezed: one hash of all their pixels.
uint64_t HashOfEverySprite() {
    std::vector<std::string_view> names = IconNames();
    for (std::string_view shape : {"rounded", "circle", "ring", "rect"}) names.push_back(shape);
    const struct {
        int w, h;
        float scale;
    } sizes[] = {{14, 14, 0.36f}, {57, 57, 0.5f}, {130, 96, 1.0f}, {33, 190, 1.37f}};
    uint64_t hash = 0;
    for (std::string_view name : names)
        for (const auto& size : sizes)
            for (float amount : {1.0f, 0.62f}) {
                const Rect local{0, 0, static_cast<float>(size.w), static_cast<float>(size.h)};
                SpriteFill fill;
                fill.partial = amount < 1;
                fill.amount = amount;
                ShapeBatch batch;
                batch.SetClip(FillRegions(fill, local));
                DrawSprite(batch, name, local, {0.9f, 0.5f, 0.2f, 1}, size.scale, size.h != 96);
                const RgbaImage picture = Rasterize(batch.Vertices(), size.w, size.h);
                hash = HashBytes(picture.pixels.data(), picture.pixels.size(), hash);
            }
    return hash;
}

TEST(SpriteRaster, EverySpriteKeepsItsPixels) {
    EXPECT_EQ(HashOfEverySprite(), 10906519178890002916u);
}

}  // namespace
}  // namespace mb
