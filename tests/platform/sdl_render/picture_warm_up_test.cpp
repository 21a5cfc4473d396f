// Canvas pictures made once: an animation that shrinks an item draws the picture of its rest size
// and keeps its text's lines, and pictures of items squeezed out of sight (a page waiting to turn
// in) are made ahead, within what the caller allows, and are the ones drawn when it grows in.
#include <cstring>
#include <functional>

#include "platform/sdl/render_sprite_cache.h"
#include "platform/sdl/renderer.h"
#include "render_fixture.h"
#include "software_target.h"

namespace mb {
namespace {

constexpr int W = 540, H = 960;
constexpr Color INK{0.1f, 0.1f, 0.1f, 1};

struct Target : SoftwareTarget {
    Target() : SoftwareTarget(W, H) {}
    size_t WarmUp(Engine& engine, const std::function<bool(size_t)>& more) {
        return renderer->WarmUp(engine, W, H, more);
    }
    size_t Made() const { return renderer->PicturesMade(); }
};

bool SamePicture(const SDL_Surface& a, const SDL_Surface& b) {
    for (int y = 0; y < H; ++y)
        if (std::memcmp(static_cast<const uint8_t*>(a.pixels) + y * a.pitch,
                        static_cast<const uint8_t*>(b.pixels) + y * b.pitch, W * 4) != 0)
            return false;
    return true;
}

const auto ALWAYS = [](size_t) { return true; };

class PictureWarmUp : public RenderTest {
  protected:
    void SetUp() override {
        engine.Module<Screen>().SetSize(W, H);
        ASSERT_TRUE(target.renderer) << SDL_GetError();
    }

    // A page of an icon, a panel, a circle and a text, scaled about its left edge.
    Transform& Page(Vec3 scale) {
        GameObject& canvas = MakeCanvas();
        Backdrop(canvas, {1, 1, 1, 1});
        RectTransform& page = Place(canvas, "Page", {100, 600, 800, 700});
        GameObject& o = page.GetGameObject();
        AddImage(o, {20, 400, 250, 250}, "coin", {1, 1, 1, 1});
        AddImage(o, {300, 400, 460, 250}, "rounded", {0.3f, 0.6f, 0.9f, 1});
        AddImage(o, {20, 100, 200, 200}, "circle", {0.9f, 0.4f, 0.2f, 1});
        Text& t = Place(o, "Text", {250, 100, 500, 200})
                      .GetGameObject()
                      .AddComponent<Text>("Skins & homes", 60);
        t.color = INK;
        o.GetTransform().SetLocalScale(scale);
        return o.GetTransform();
    }

    Target target;
};

TEST_F(PictureWarmUp, AnAnimationThatShrinksAnItemDrawsItsRestPicture) {
    Transform& page = Page({1, 1, 1});
    target.Draw(engine);
    const size_t atRest = target.Made();
    ASSERT_GT(atRest, 0u);
    // An opening form's start, a squeeze to a sliver (panels below their corners' size) and
    // back: every frame of it draws from the pictures of the rest size.
    for (const Vec3 k : {Vec3{0.72f, 0.72f, 1}, Vec3{0.7301f, 0.7299f, 1}, Vec3{0.02f, 1, 1},
                         Vec3{0.37f, 1, 1}, Vec3{0.41f, 0.9f, 1}, Vec3{1, 1, 1}}) {
        page.SetLocalScale(k);
        target.Draw(engine);
        EXPECT_EQ(target.Made(), atRest) << "at scale " << k.x << " x " << k.y;
    }
}

// A closing form shrinks and its texts move: their lines are laid out once and moved along, and
// each frame shows what a renderer laying them out afresh shows.
TEST_F(PictureWarmUp, AShrinkingTextKeepsItsLinesAndDrawsAsAFreshLayoutWould) {
    Transform& page = Page({0.9f, 0.9f, 1});
    target.Draw(engine);
    const size_t arranged = target.renderer->TextsArranged();
    for (const float k : {0.85f, 0.8137f, 0.7f, 0.72f}) {
        page.SetLocalScale({k, k, 1});
        target.Draw(engine);
        Target fresh;
        fresh.Draw(engine);
        EXPECT_TRUE(SamePicture(*target.surface, *fresh.surface)) << "at scale " << k;
    }
    EXPECT_EQ(target.renderer->TextsArranged(), arranged);
}

TEST_F(PictureWarmUp, APageOutOfSightIsMadeAheadAndDrawnAsAFreshOneWouldBe) {
    Transform& page = Page({0, 1, 1});
    target.Draw(engine);
    const size_t before = target.Made();
    const size_t made = target.WarmUp(engine, ALWAYS);
    EXPECT_GE(made, 4u) << "the coin, the panel's corner, the circle and the text";
    EXPECT_EQ(target.Made(), before + made);
    EXPECT_EQ(target.WarmUp(engine, ALWAYS), 0u) << "made once";

    // The page turns in: nothing is made on the way, and at rest it looks as it would had it
    // never been out of sight.
    for (const float k : {0.004f, 0.05f, 0.5f, 0.93f, 1.0f}) {
        page.SetLocalScale({k, 1, 1});
        target.Draw(engine);
        EXPECT_EQ(target.Made(), before + made) << "at scale " << k;
    }
    Target fresh;
    fresh.Draw(engine);
    EXPECT_TRUE(SamePicture(*target.surface, *fresh.surface));
}

TEST_F(PictureWarmUp, MakesOnlyWhatItIsAllowed) {
    Page({1, 0, 1});
    target.Draw(engine);
    EXPECT_EQ(target.WarmUp(engine, [](size_t) { return false; }), 0u);
    // Allowed one item a call, it goes on where it stopped and makes each picture once.
    size_t total = 0, calls = 0;
    while (const size_t made = target.WarmUp(engine, [](size_t n) { return n == 0; })) {
        EXPECT_LE(made, 2u) << "one item's pictures";
        total += made;
        ASSERT_LT(++calls, 10u);
    }
    EXPECT_GE(calls, 4u);
    Target all;
    all.Draw(engine);
    EXPECT_EQ(total, all.WarmUp(engine, ALWAYS));
}

TEST_F(PictureWarmUp, NeverPushesOutWhatIsShown) {
    // Shown: pictures of distinct sizes (two reference units are a pixel) filling the sprite
    // cache.
    GameObject& canvas = MakeCanvas();
    for (size_t i = 0; i < SpriteCache::MAX_ENTRIES; ++i)
        AddImage(canvas,
                 {static_cast<float>(i % 2) * 540, static_cast<float>(i / 2) * 7,
                  10 + 2 * static_cast<float>(i / 2), 4},
                 i % 2 ? "circle" : "ring", {1, 0, 0, 1});
    Page({0, 0, 1});
    target.Draw(engine);
    const size_t made = target.Made();
    EXPECT_EQ(target.WarmUp(engine, ALWAYS), 0u);
    target.Draw(engine);
    EXPECT_EQ(target.Made(), made) << "all still there";
}

}  // namespace
}  // namespace mb
