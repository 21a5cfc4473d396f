// The canvas pass read back from real frames: mapping and letterboxing, blending, fills, text,
// icons, raw images, masks, the pressed look, the caret, and the ad overlay.
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/showcase_scene.h"
#include "platform/ads/ad_networks.h"
#include "platform/engine/camera.h"
#include "platform/engine/event_system.h"
#include "platform/engine/input.h"
#include "platform/sdl/canvas_painter.h"
#include "platform/sdl/render_ads.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/sprites.h"
#include "platform/sdl/text_painter.h"
#include "render_fixture.h"

namespace mb {
namespace {

constexpr Color WHITE{1, 1, 1, 1};
constexpr Color INK{0.1f, 0.1f, 0.1f, 1};
constexpr float FRAME = 1.0f / 60.0f;

// INK is about 26 per channel. An antialiased edge pixel counts only when it is more than half
// ink, and pure red does not count because its red channel is 255.
bool Inky(Rgb c) {
    return c.r < 128 && c.g < 128 && c.b < 128;
}
// The margin of 10 levels lets very faint edge pixels pass as white.
bool NotWhite(Rgb c) {
    return c.r < 245 || c.g < 245 || c.b < 245;
}

// --- Mapping ---

TEST_F(RenderTest, LetterboxBarsFillWhatTheCanvasDoesNotCover) {
    // The sky is green, unlike both the bars and the canvas, so a strip that neither of them
    // covers would show up as a wrong colour.
    GameObject& cam = engine.CreateObject("Cam");
    cam.AddComponent<Camera>().backgroundColor = Color::Rgb(40, 200, 40);
    Backdrop(MakeCanvas(), Color::Rgb(0, 120, 255));
    const Rgb bar = ToRgb(LETTERBOX_COLOR), canvas{0, 120, 255};

    // Square window: the canvas is 562.5 wide, centred, and bars cover the sky at the sides.
    Render(1000, 1000);
    // The canvas spans x from 218.75 to 781.25 here. The probes at 215 and 222, and at 778 and
    // 785, stand a few pixels to either side of those edges, so a shift of a few pixels fails.
    struct Probe {
        int x, y;
        Rgb expected;
    } square[] = {{100, 500, bar},    {215, 10, bar},  {222, 10, canvas}, {500, 500, canvas},
                  {778, 990, canvas}, {785, 990, bar}, {999, 0, bar}};
    for (const Probe& p : square) EXPECT_EQ(Pixel(p.x, p.y), p.expected) << p.x << "," << p.y;

    // Tall window: bars above and below instead.
    Render(1000, 3000);
    // At full width the scale is 1000 / 1080, which makes the canvas about 1778 high and leaves
    // 1222 to share between two bars. The probes stand 4 pixels either side of the edge.
    const float top = (3000 - 1920 * (1000.0f / 1080)) / 2;  // 611
    EXPECT_EQ(Pixel(500, static_cast<int>(top) - 4), bar);
    EXPECT_EQ(Pixel(500, static_cast<int>(top) + 4), canvas);
    EXPECT_EQ(Pixel(500, 3000 - static_cast<int>(top) + 4), bar);
    EXPECT_EQ(Pixel(0, 1500), canvas) << "full width, no side bars";
}

TEST_F(RenderTest, HalfTransparentImageMixesWithWhatIsBehind) {
    GameObject& canvas = MakeCanvas();
    Backdrop(canvas, {0, 0, 1, 1});
    // Covers x 200 to 800 and y 400 to 1000, so (500, 700) below lies inside it and (100, 700)
    // sees only the blue backdrop.
    AddImage(canvas, {200, 400, 600, 600}, "", {1, 0, 0, 0.5f});
    AddImage(canvas, {200, 1200, 600, 300}, "", {1, 0, 0, 0});
    Render(540, 960);
    const Rgb mixed = Pixel(CanvasPixel({500, 700}));
    // Half red over full blue is 127.5 in both channels; the tolerance of 2 accepts rounding in
    // either direction.
    EXPECT_TRUE(Near(mixed, {128, 0, 127}, 2)) << mixed;
    EXPECT_EQ(Pixel(CanvasPixel({100, 700})), (Rgb{0, 0, 255}));
    EXPECT_EQ(Pixel(CanvasPixel({500, 1350})), (Rgb{0, 0, 255})) << "alpha 0 draws nothing";
}

// --- Showcase ---

TEST_F(RenderTest, ShowcaseButtonHasItsColourAndDarkensWhilePressed) {
    RegisterShowcaseScene(engine);
    // The same size as the frames rendered below, so the pointer position and the probed pixels
    // refer to one layout.
    engine.Module<Screen>().SetSize(540, 960);
    engine.LoadSceneNow(SHOWCASE_SCENE);
    engine.RunFrame(FRAME);
    GameObject* button = engine.Find(SHOWCASE_BUTTON);
    ASSERT_NE(button, nullptr);
    // Taken from the scene rather than written here, so a recoloured button does not break the
    // test.
    const Color face = button->GetComponent<Image>()->color;
    const Rect r = button->GetComponent<RectTransform>()->WorldRect();
    // Left of the label, half way up.
    const Vec2 probe = CanvasPixel({r.x + r.width * 0.07f, r.y + r.height * 0.5f});

    Render(540, 960);
    EXPECT_TRUE(Near(Pixel(probe), ToRgb(face))) << Pixel(probe) << " vs " << ToRgb(face);
    // 40 units outside the left edge. The wider tolerance of 20 demands a clearly different
    // colour, not just a slightly different shade.
    const Vec2 left = CanvasPixel({r.x - 40, r.y + r.height * 0.5f});
    EXPECT_FALSE(Near(Pixel(left), ToRgb(face), 20)) << "the colour stays inside the button";

    const Vec2 centre = ScreenPointOf(*button->GetComponent<RectTransform>());
    // Input is only queued here; the frame that follows delivers it, so IsPressed is checked after
    // that frame.
    engine.Module<Input>().QueuePointerDown(centre);
    engine.RunFrame(FRAME);
    ASSERT_TRUE(button->GetComponent<Button>()->IsPressed());
    Render(540, 960);
    // Only the colour channels are scaled. Alpha stays 1, so the pressed look is darker, not more
    // transparent.
    const Color dark{face.r * PRESSED_SHADE, face.g * PRESSED_SHADE, face.b * PRESSED_SHADE, 1};
    EXPECT_TRUE(Near(Pixel(probe), ToRgb(dark))) << Pixel(probe) << " vs " << ToRgb(dark);

    // Let go over the same point as the press, so it counts as a click and the status text
    // changes.
    engine.Module<Input>().QueuePointerUp(centre);
    engine.RunFrame(FRAME);
    Text* status = engine.Find(SHOWCASE_STATUS)->GetComponent<Text>();
    EXPECT_EQ(status->text, SHOWCASE_PRESSED_TEXT);
    Render(540, 960);
    EXPECT_TRUE(Near(Pixel(probe), ToRgb(face))) << "released: the face colour again";
}

TEST_F(RenderTest, ShowcaseWritesAReadablePng) {
    RegisterShowcaseScene(engine);
    engine.LoadSceneNow(SHOWCASE_SCENE);
    for (int i = 0; i < 10; ++i) engine.RunFrame(FRAME);
    const auto file = std::filesystem::temp_directory_path() / "meadowby_render_test.png";
    std::string error;
    ASSERT_TRUE(RenderToPng(engine, 270, 480, file, error)) << error;
    // Loading the file with SDL_image shows that it is a complete PNG of the requested size, not
    // merely that a file was written.
    SDL_Surface* back = IMG_Load(file.string().c_str());
    ASSERT_NE(back, nullptr) << IMG_GetError();
    EXPECT_EQ(back->w, 270);
    EXPECT_EQ(back->h, 480);
    SDL_FreeSurface(back);
    std::filesystem::remove(file);

    // A zero width and a missing directory both have to be reported through the return value, and
    // the first must also leave a reason in `error`.
    EXPECT_FALSE(RenderToPng(engine, 0, 480, file, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(RenderToPng(engine, 64, 64, "/nonexistent-dir/x.png", error));
}

// --- Text ---

TEST_F(RenderTest, TextInkStaysInsideItsRectWithWrapAlignmentAndBreaks) {
    struct Case {
        const char* name;
        std::string text;
        int size;
        TextAnchor alignment;
        Rect rect;
        int minLines;  // ink rows must span at least this many line heights
    } cases[] = {
        {"plain", "Hello", 120, TextAnchor::UpperLeft, {100, 1500, 880, 300}, 0},
        {"wrapped",
         "the quick brown cow jumps over the lazy fence",
         60,
         TextAnchor::UpperLeft,
         {300, 500, 480, 700},
         3},
        {"break", "Top\nBottom", 80, TextAnchor::UpperCenter, {100, 1000, 880, 400}, 1},
    };
    for (const Case& c : cases) {
        // Without this the previous case's text would still be on screen and add to the ink
        // counted over the whole frame.
        ClearObjects();
        GameObject& canvas = MakeCanvas();
        Backdrop(canvas, WHITE);
        Text& t = Place(canvas, "Text", c.rect).GetGameObject().AddComponent<Text>(c.text, c.size);
        t.color = INK;
        t.alignment = c.alignment;
        Render(540, 960);
        // Canvas y grows upwards and pixel y downwards, so the top-left pixel comes from y +
        // height and the bottom-right one from y.
        const Vec2 tl = CanvasPixel({c.rect.x, c.rect.y + c.rect.height});
        const Vec2 br = CanvasPixel({c.rect.x + c.rect.width, c.rect.y});
        const int x0 = static_cast<int>(tl.x), y0 = static_cast<int>(tl.y);
        const int x1 = static_cast<int>(br.x), y1 = static_cast<int>(br.y);
        // The same pixels are counted inside the rect and over the whole frame. Any ink that leaks
        // out makes the second count larger, wherever it lands.
        const int inside = Count(x0, y0, x1, y1, Inky);
        const int all = Count(0, 0, 540, 960, Inky);
        EXPECT_GT(inside, 150) << c.name;
        EXPECT_EQ(all, inside) << c.name << ": ink outside the rect";
        if (c.minLines > 0) {
            // The first row with ink goes into `first`, and each later one overwrites `last`, so
            // the two end up as the top and bottom ink rows.
            int first = -1, last = -1;
            for (int y = y0; y < y1; ++y)
                if (Count(x0, y, x1, y + 1, Inky) > 0) (first < 0 ? first : last) = y;
            // The frame is half the reference size, so size 60 becomes 30 pixels and the wrapped
            // case must span more than 3 x 30 = 90 rows.
            const float lineHeight = static_cast<float>(c.size) * 0.5f;  // 540 / 1080
            EXPECT_GT(static_cast<float>(last - first), lineHeight * static_cast<float>(c.minLines))
                << c.name;
        }
        if (std::string(c.name) == "break") {
            // Two bands of ink with an empty row between them.
            bool seenInk = false, seenGap = false, seenSecond = false;
            // Walks down the rows looking for ink, then an empty row, then ink again. None of the
            // letters in "Top" and "Bottom" has a detached dot, so the gap can only lie between
            // two lines.
            for (int y = y0; y < y1; ++y) {
                const bool ink = Count(x0, y, x1, y + 1, Inky) > 0;
                if (ink && !seenInk) seenInk = true;
                if (!ink && seenInk) seenGap = true;
                if (ink && seenGap) seenSecond = true;
            }
            EXPECT_TRUE(seenSecond) << "a line break makes a second line";
        }
    }
}

// A page squeezed by an animation (the shop's page turn) is its full-size picture drawn
// narrower: the text keeps its one line instead of wrapping in the narrow box, and its ink stays
// inside the squeezed rect.
TEST_F(RenderTest, ASqueezedTextKeepsItsLinesInsideItsSqueezedRect) {
    // A squeeze of 1 is the undistorted reference; the other two must meet the same limits.
    for (const float squeeze : {1.0f, 0.6f, 0.3f}) {
        ClearObjects();
        GameObject& canvas = MakeCanvas();
        Backdrop(canvas, WHITE);
        const Rect rect{100, 1000, 500, 100};
        RectTransform& page = Place(canvas, "Page", rect);
        // Scaling happens about the pivot. With it at the lower left corner the left edge stays at
        // x = 100, and at 0.3 the right edge moves to 100 + 500 * 0.3 = 250.
        page.pivot = {0, 0};
        page.GetGameObject().GetTransform().SetLocalScale({squeeze, 1, 1});
        // The text gets the full 500 units in the page's own space; only the parent's scale
        // narrows it. That is what separates squeezing from wrapping in a smaller box.
        Text& t = Place(page.GetGameObject(), "Text", {0, 0, rect.width, rect.height})
                      .GetGameObject()
                      .AddComponent<Text>("Level 8", 60);
        t.color = INK;
        Render(540, 960);
        const Vec2 tl = CanvasPixel({rect.x, rect.y + rect.height});
        const Vec2 br = CanvasPixel({rect.x + rect.width * squeeze, rect.y});
        const int x0 = static_cast<int>(tl.x), y0 = static_cast<int>(tl.y);
        // Rounded up so that a last column only partly covered by the squeezed rect still counts
        // as inside.
        const int x1 = static_cast<int>(std::ceil(br.x)), y1 = static_cast<int>(br.y);
        const int inside = Count(x0, y0, x1, y1, Inky);
        EXPECT_GT(inside, 40) << squeeze;
        EXPECT_EQ(Count(0, 0, 540, 960, Inky), inside) << squeeze << ": ink outside the rect";
        int first = -1, last = -1;
        for (int y = y0; y < y1; ++y)
            if (Count(x0, y, x1, y + 1, Inky) > 0) (first < 0 ? first : last) = y;
        // One line is 60 * 0.5 = 30 pixels high, so the limit is 36 rows; ink from a second line
        // would reach beyond that.
        EXPECT_LT(last - first, 60 * 0.5f * 1.2f) << squeeze << ": wrapped onto a second line";
    }
}

TEST_F(RenderTest, TextAlignmentPlacesInkOnItsSide) {
    GameObject& canvas = MakeCanvas();
    Backdrop(canvas, WHITE);
    const Rect rect{100, 800, 880, 200};
    Text& t = Place(canvas, "Text", rect).GetGameObject().AddComponent<Text>("Hi", 80);
    t.color = INK;
    // Says which outer third of the rect must hold ink. Neither flag set means that the ink
    // belongs in the middle third alone.
    const struct {
        TextAnchor anchor;
        bool left, right;
    } cases[] = {{TextAnchor::MiddleLeft, true, false},
                 {TextAnchor::MiddleRight, false, true},
                 {TextAnchor::MiddleCenter, false, false}};
    for (const auto& c : cases) {
        t.alignment = c.anchor;
        Render(540, 960);
        const Vec2 a = CanvasPixel({rect.x, rect.y + rect.height});
        const Vec2 b = CanvasPixel({rect.x + rect.width, rect.y});
        // The rect runs from pixel 50 to 490, so a third is 146 pixels. The short word "Hi" is
        // narrower than that, so each alignment can put all its ink into a single third.
        const int third = static_cast<int>((b.x - a.x) / 3);
        const int x0 = static_cast<int>(a.x), x1 = static_cast<int>(b.x);
        const int y0 = static_cast<int>(a.y), y1 = static_cast<int>(b.y);
        EXPECT_EQ(Count(x0, y0, x0 + third, y1, Inky) > 0, c.left);
        EXPECT_EQ(Count(x1 - third, y0, x1, y1, Inky) > 0, c.right);
        EXPECT_EQ(Count(x0 + third, y0, x1 - third, y1, Inky) > 0, !c.left && !c.right);
    }
}

TEST_F(RenderTest, RichTextRunsKeepTheirColourAndSize) {
    GameObject& canvas = MakeCanvas();
    Backdrop(canvas, WHITE);
    // Every text gets the same base size of 40 and the base ink colour, so what differs later
    // comes from the tags. The rect is handed back for measuring.
    auto add = [&](Rect r, const std::string& s) {
        Text& t = Place(canvas, "Text", r).GetGameObject().AddComponent<Text>(s, 40);
        t.color = INK;
        return r;
    };
    const Rect small = add({100, 1500, 400, 300}, "X");
    const Rect big = add({540, 1500, 400, 300}, "<size=120>X</size>");
    const Rect coloured = add({100, 900, 880, 200}, "<color=#FF0000>Red</color> ink");
    // Rendered at one pixel per reference unit, twice the scale of most tests here, so rounding to
    // whole rows weighs less in the height ratio.
    Render(1080, 1920);
    auto inkHeight = [&](Rect r) {
        const Vec2 a = CanvasPixel({r.x, r.y + r.height}), b = CanvasPixel({r.x + r.width, r.y});
        int first = -1, last = -1;
        for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y)
            if (Count(static_cast<int>(a.x), y, static_cast<int>(b.x), y + 1, Inky) > 0)
                (first < 0 ? first : last) = y;
        return last - first;
    };
    // The tag asks for 120 against the base 40, hence a ratio of 3; the tolerance leaves room for
    // rounded glyph heights.
    const float ratio = static_cast<float>(inkHeight(big)) / static_cast<float>(inkHeight(small));
    EXPECT_NEAR(ratio, 3.0f, 0.4f);
    const Vec2 a = CanvasPixel({coloured.x, coloured.y + coloured.height});
    const Vec2 b = CanvasPixel({coloured.x + coloured.width, coloured.y});
    // Red pixels fail Inky and dark ones fail this test, so the two counts below measure the
    // tagged and the untagged word separately.
    auto red = [](Rgb c) { return c.r > 200 && c.g < 60 && c.b < 60; };
    EXPECT_GT(Count(static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x),
                    static_cast<int>(b.y), red),
              100);
    EXPECT_GT(Count(static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x),
                    static_cast<int>(b.y), Inky),
              100)
        << "the untagged word keeps the base colour";
}

TEST_F(RenderTest, TextTextureCacheStaysBounded) {
    // A software renderer on a surface of its own, so the painter's cache starts empty and holds
    // only what this test draws.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface.get());
    ASSERT_NE(sdl, nullptr);
    {
        // Lives in an inner scope so that the painter is gone before the renderer it draws with is
        // destroyed.
        TextPainter painter(sdl);
        ASSERT_TRUE(painter.Ready()) << painter.Error();
        TextPlacement place;
        place.box = {0, 0, 200, 100};
        TextRun run;
        run.text = "same";
        painter.DrawRuns({&run, 1}, place, TextAnchor::UpperLeft);
        painter.DrawRuns({&run, 1}, place, TextAnchor::UpperLeft);
        run.color = {1, 0, 0, 0.5f};
        painter.DrawRuns({&run, 1}, place, TextAnchor::UpperLeft);
        EXPECT_EQ(painter.CachedTextures(), 1u) << "colour and fade do not make new textures";
        // Every string is new and would need its own texture. 600 of them overrun the limit, and
        // the count has to stop exactly on it.
        for (int i = 0; i < 600; ++i) {
            run.text = "line " + std::to_string(i);
            painter.DrawRuns({&run, 1}, place, TextAnchor::UpperLeft);
        }
        EXPECT_EQ(painter.CachedTextures(), TextPainter::MAX_TEXTURES);
    }
    SDL_DestroyRenderer(sdl);
}

TEST_F(RenderTest, FocusedInputFieldShowsACaret) {
    GameObject& canvas = MakeCanvas();
    Backdrop(canvas, WHITE);
    RectTransform& rt = Place(canvas, "Input", {100, 900, 880, 120});
    InputField& field = rt.GetGameObject().AddComponent<InputField>();
    Text& label = Place(rt.GetGameObject(), "Text", {20, 0, 840, 120})
                      .GetGameObject()
                      .AddComponent<Text>("", 48);
    label.color = INK;
    label.alignment = TextAnchor::MiddleLeft;
    field.textComponent = &label;
    Render(540, 960);
    // The label is empty, so an unfocused field shows no ink at all and whatever is counted after
    // focusing must be the caret.
    EXPECT_EQ(Count(0, 0, 540, 960, Inky), 0);
    engine.Module<EventSystem>().SetSelected(&rt.GetGameObject());
    ASSERT_TRUE(field.IsFocused());
    Render(540, 960);  // engine time 0: the blink is on
    // The label starts 20 units inside the field, at x = 120, and its middle is at y = 900 + 60 =
    // 960. That is pixel (60, 480), and the counted area reaches a little to each side to catch a
    // thin bar.
    const Vec2 start = CanvasPixel({120, 960});
    EXPECT_GT(Count(static_cast<int>(start.x) - 4, static_cast<int>(start.y) - 20,
                    static_cast<int>(start.x) + 12, static_cast<int>(start.y) + 20, Inky),
              10);
}

// --- Images ---

TEST_F(RenderTest, FillsCoverOnlyTheirShare) {
    // Centred on (540, 960), so the probe offsets run from -250 to 250 on both axes.
    const Rect r{290, 710, 500, 500};
    const Vec2 c = r.Center();
    struct Probe {
        Vec2 offset;  // from the centre, reference units, y up
        bool filled;
    };
    // The origin number depends on the method: for radial fills 0 is the bottom and 2 the top, for
    // horizontal ones 0 is left and 1 right, for vertical ones 0 is bottom and 1 top. A horizontal
    // amount of 0.3 from the left covers offsets -250 to -100, so the probe at -175 is filled and
    // the one at 0 is not. A clockwise quarter from the top covers only the upper right.
    struct Case {
        const char* name;
        const char* sprite;
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        std::vector<Probe> probes;
    } cases[] = {
        {"radial top cw quarter",
         "circle",
         FillMethod::Radial360,
         2,
         true,
         0.25f,
         {{{100, 100}, true}, {{-100, 100}, false}, {{100, -100}, false}}},
        {"radial bottom ccw half",
         "circle",
         FillMethod::Radial360,
         0,
         false,
         0.5f,
         {{{120, 0}, true}, {{-120, 0}, false}, {{0, 150}, true}}},
        {"radial three quarters",
         "circle",
         FillMethod::Radial360,
         2,
         true,
         0.75f,
         {{{100, 100}, true}, {{100, -100}, true}, {{-100, -100}, true}, {{-100, 100}, false}}},
        {"horizontal left",
         "",
         FillMethod::Horizontal,
         0,
         true,
         0.3f,
         {{{-175, 0}, true}, {{0, 0}, false}, {{200, 0}, false}}},
        {"horizontal right",
         "",
         FillMethod::Horizontal,
         1,
         true,
         0.3f,
         {{{175, 0}, true}, {{0, 0}, false}}},
        {"vertical top",
         "",
         FillMethod::Vertical,
         1,
         true,
         0.5f,
         {{{0, 125}, true}, {{0, -125}, false}}},
        {"vertical bottom",
         "",
         FillMethod::Vertical,
         0,
         true,
         0.5f,
         {{{0, -125}, true}, {{0, 125}, false}}},
        {"empty", "circle", FillMethod::Radial360, 0, true, 0, {{{100, 100}, false}}},
    };
    for (const Case& k : cases) {
        ClearObjects();
        GameObject& canvas = MakeCanvas();
        Backdrop(canvas, WHITE);
        Image& img = AddImage(canvas, r, k.sprite, {1, 0, 0, 1});
        img.type = ImageType::Filled;
        img.fillMethod = k.method;
        img.fillOrigin = k.origin;
        img.fillClockwise = k.clockwise;
        img.SetFillAmount(k.amount);
        Render(540, 960);
        for (const Probe& p : k.probes) {
            const Rgb got = Pixel(CanvasPixel(c + p.offset));
            // Compares two truths: a filled probe must be exactly red, and an unfilled one may be
            // anything else.
            EXPECT_EQ(got == (Rgb{255, 0, 0}), p.filled)
                << k.name << " at " << p.offset.x << "," << p.offset.y << " " << got;
        }
    }
}

TEST_F(RenderTest, EveryIconDrawsInsideItsSquare) {
    GameObject& canvas = MakeCanvas();
    Backdrop(canvas, WHITE);
    // The white tint leaves an icon's own colours unchanged, and on a white backdrop only what the
    // icon draws differs from the surroundings.
    Image& img = AddImage(canvas, {340, 760, 400, 400}, "", WHITE);
    Render(540, 960);
    const Vec2 a = CanvasPixel({340, 1160}), b = CanvasPixel({740, 760});
    const int x0 = static_cast<int>(a.x), y0 = static_cast<int>(a.y);
    const int x1 = static_cast<int>(b.x), y1 = static_cast<int>(b.y);
    // The 400 unit square is 200 x 200 = 40000 pixels in this frame, so an icon has to mark more
    // than 3333 of them to count as drawn.
    const int area = (x1 - x0) * (y1 - y0);
    for (std::string_view name : IconNames()) {
        img.sprite = std::string(name);
        Render(540, 960);
        const int inside = Count(x0, y0, x1, y1, NotWhite);
        EXPECT_GT(inside, area / 12) << name;
        // Equal counts for the square and for the whole frame mean that nothing was painted
        // outside.
        EXPECT_EQ(Count(0, 0, 540, 960, NotWhite), inside) << name << " spills out";
    }
    img.sprite = "no_such_sprite";
    img.color = {0, 0, 1, 1};
    Render(540, 960);
    // Every pixel of the square must be pure blue, so an unknown name may neither leave the area
    // empty nor shape its edges.
    EXPECT_EQ(Count(x0, y0, x1, y1,
                    [](Rgb c) {
                        return c == Rgb{0, 0, 255};
                    }),
              area)
        << "an unknown sprite is a plain rect";
}

TEST_F(RenderTest, RoundedPanelsAndCirclesLeaveTheirCornersClear) {
    GameObject& canvas = MakeCanvas();
    Backdrop(canvas, WHITE);
    // A square, so the circle and ring sprites used below have a radius of 300 around its centre.
    const Rect r{240, 660, 600, 600};
    Image& img = AddImage(canvas, r, "rounded", {0, 0.5f, 0, 1});
    Render(540, 960);
    const Rgb green{0, 128, 0};
    EXPECT_EQ(Pixel(CanvasPixel({r.x + 300, r.y + 300})), green);
    EXPECT_EQ(Pixel(CanvasPixel({r.x + 300, r.y + 4})), green) << "straight edges reach the rect";
    EXPECT_EQ(Pixel(CanvasPixel({r.x + 3, r.y + 3})), (Rgb{255, 255, 255})) << "rounded corner";
    img.sprite = "circle";
    Render(540, 960);
    EXPECT_EQ(Pixel(CanvasPixel({r.x + 300, r.y + 300})), green);
    // 60 units in from both edges is 240 * 1.414, about 339, from the centre. That is beyond the
    // radius of 300, so the backdrop shows, although the point is well inside the rect.
    EXPECT_EQ(Pixel(CanvasPixel({r.x + 60, r.y + 60})), (Rgb{255, 255, 255}));
    img.sprite = "ring";
    Render(540, 960);
    EXPECT_EQ(Pixel(CanvasPixel({r.x + 300, r.y + 300})), (Rgb{255, 255, 255})) << "ring hole";
    // 20 units in from the bottom edge lies within the band of the ring, while the centre above is
    // clear.
    EXPECT_EQ(Pixel(CanvasPixel({r.x + 300, r.y + 20})), green);
}

TEST_F(RenderTest, MaskClipsWhatReachesPastIt) {
    GameObject& canvas = MakeCanvas();
    Backdrop(canvas, WHITE);
    RectTransform& view = Place(canvas, "View", {240, 760, 600, 400});
    view.GetGameObject().AddComponent<RectMask2D>();
    // Relative to the view this reaches from x = 40 to 1040 on the canvas, while the mask covers
    // 240 to 840. The probes at 150 and 900 are therefore inside the image but outside the mask,
    // and only clipping keeps them white.
    AddImage(view.GetGameObject(), {-200, 100, 1000, 200}, "", {1, 0, 0, 1});
    Render(540, 960);
    EXPECT_EQ(Pixel(CanvasPixel({500, 960})), (Rgb{255, 0, 0}));
    EXPECT_EQ(Pixel(CanvasPixel({150, 960})), (Rgb{255, 255, 255})) << "cut at the mask";
    EXPECT_EQ(Pixel(CanvasPixel({900, 960})), (Rgb{255, 255, 255}));
}

// --- Raw images ---

class RawImageTest : public RenderTest {
  protected:
    // 2 x 2: red, green on the top row; blue, white below.
    static std::shared_ptr<Texture> Quads() {
        auto t = std::make_shared<Texture>();
        t->width = t->height = 2;
        t->decoded = true;
        // Four bytes for each pixel in the order red, green, blue, alpha, top row first: 2 x 2 x 4
        // = 16 bytes.
        t->pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
        return t;
    }
    static std::vector<uint8_t> AsPng(const Texture& t) {
        // The surface borrows the texture's pixels without copying them, so the texture must
        // outlive it. The const_cast serves SDL's signature; saving only reads. The pitch is the
        // row length in bytes, here 8.
        SDL_Surface* s =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(t.pixels.data()), t.width,
                                               t.height, 32, t.width * 4, SDL_PIXELFORMAT_RGBA32);
        const auto file = std::filesystem::temp_directory_path() / "meadowby_raw_test.png";
        IMG_SavePNG(s, file.string().c_str());
        SDL_FreeSurface(s);
        std::ifstream in(file, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
        std::filesystem::remove(file);
        return bytes;
    }
    RawImage& Show(std::shared_ptr<Texture> t) {
        GameObject& canvas = MakeCanvas();
        // Renders as GREY, which none of the four picture colours equals, so a picture that is not
        // drawn can be told from one that is.
        Backdrop(canvas, {0.5f, 0.5f, 0.5f, 1});
        RawImage& raw = Place(canvas, "Raw", rect).GetGameObject().AddComponent<RawImage>();
        raw.texture = std::move(t);
        // The caller changes the texture, uvRect or colour through this reference and renders
        // again, without rebuilding the canvas.
        return raw;
    }
    // The four quarters of `rect`, top-left first.
    std::vector<Rgb> Quarters() {
        std::vector<Rgb> out;
        // Offsets of 150 and 450 are the middles of the two halves of 600. Canvas y points up, so
        // 450 is the upper row.
        for (Vec2 q : {Vec2{150, 450}, Vec2{450, 450}, Vec2{150, 150}, Vec2{450, 150}})
            out.push_back(Pixel(CanvasPixel({rect.x + q.x, rect.y + q.y})));
        return out;
    }
    const Rect rect{240, 660, 600, 600};
    const Rgb R{255, 0, 0}, G{0, 255, 0}, B{0, 0, 255}, W{255, 255, 255}, GREY{128, 128, 128};
};

TEST_F(RawImageTest, DecodedPixelsShowTheRightWayUp) {
    RawImage& raw = Show(Quads());
    Render(540, 960);
    EXPECT_EQ(Quarters(), (std::vector<Rgb>{R, G, B, W}));
    raw.uvRect = {0.5f, 0, 0.5f, 1};  // the right column only
    Render(540, 960);
    EXPECT_EQ(Quarters(), (std::vector<Rgb>{G, G, W, W}));
    raw.uvRect = {0.5f, 0, 1, 1};  // scrolled half a picture: wraps round
    Render(540, 960);
    // u runs from 0.5 to 1.5: the left half shows the right column, and past 1 the right half
    // starts again with the left column.
    EXPECT_EQ(Quarters(), (std::vector<Rgb>{G, R, W, B}));
    raw.color = {1, 1, 1, 0.5f};
    raw.uvRect = {0, 0, 1, 1};
    Render(540, 960);
    // The bottom right quarter is white: half of 255 plus half of the backdrop's 128 is 191.5.
    EXPECT_TRUE(Near(Quarters()[3], {191, 191, 191}, 2)) << "fades over the backdrop";
}

TEST_F(RawImageTest, EncodedPngIsDecodedAndBadDataShowsNothing) {
    auto png = std::make_shared<Texture>();
    // Only the encoded bytes are filled in, so the right colours can appear only if drawing
    // decodes them first.
    png->encoded = AsPng(*Quads());
    ASSERT_FALSE(png->encoded.empty());
    RawImage& raw = Show(png);
    Render(540, 960);
    EXPECT_EQ(Quarters(), (std::vector<Rgb>{R, G, B, W}));

    auto broken = std::make_shared<Texture>();
    // Begins like a PNG but breaks off inside the signature. Decoding has to fail and leave the
    // backdrop visible.
    broken->encoded = {0x89, 'P', 'N', 'G', 1, 2, 3};
    raw.texture = broken;
    Render(540, 960);
    EXPECT_EQ(Quarters(), (std::vector<Rgb>{GREY, GREY, GREY, GREY}));

    auto huge = std::make_shared<Texture>();
    huge->encoded = AsPng(*Quads());
    // The PNG signature takes 8 bytes and the header's length and type another 8, so byte 16 is
    // the highest byte of the big-endian width. A width of 2 becomes 0x7F000002, over two thousand
    // million.
    huge->encoded[16] = 0x7F;  // header width: far past the limit
    raw.texture = huge;
    Render(540, 960);
    EXPECT_EQ(Quarters()[0], GREY) << "an oversized picture is refused before decoding";

    auto wrongSize = Quads();
    // Leaves 8 of the 16 bytes that the stated 2 x 2 size needs. Such a picture must not be drawn,
    // since reading it by its size would run past the buffer.
    wrongSize->pixels.resize(8);
    raw.texture = wrongSize;
    Render(540, 960);
    EXPECT_EQ(Quarters()[0], GREY);
}

// --- Ads ---

TEST_F(RenderTest, AdOverlayCoversTheGameAndItsCloseButtonLightsUp) {
    Backdrop(MakeCanvas(), WHITE);
    Ads& ads = engine.Module<Ads>();
    AdTiming timing;
    // Short enough to pass within the frames run below, yet long enough that the overlay cannot be
    // closed when it first appears.
    timing.closeAfterSeconds = 1;
    ads.SetTiming(timing);
    AdNetwork& net = ads.NetworkA();
    net.Initialize({});
    // The frames run after Initialize and after LoadRewarded give each request time to finish
    // before the result is asserted.
    engine.RunFrame(FRAME);
    net.LoadRewarded("unit");
    engine.RunFrame(FRAME);
    engine.RunFrame(FRAME);
    ASSERT_TRUE(net.IsRewardedLoaded("unit"));
    net.ShowRewarded("unit", [](AdShowResult) {});
    ASSERT_TRUE(ads.ActiveOverlay());
    ASSERT_FALSE(ads.ActiveOverlay()->canClose);

    Render(540, 960);
    const Rgb corner = Pixel(CanvasPixel({30, 30}));
    // The backdrop alone would sum to 765 here, so a value under 100 means that the overlay hides
    // the game almost completely.
    EXPECT_LT(corner.r + corner.g + corner.b, 100) << "the game is shaded out " << corner;
    // A point up and to the left of the button's centre. The same pixel is read before and after,
    // so the difference comes from the button's state alone.
    const Vec2 close = CanvasPixel(AD_CLOSE_BUTTON.Center() + Vec2{-25, 25});
    const Rgb dim = Pixel(close);
    // 70 frames of 1/60 s are about 1.17 s, just past the one second after which closing is
    // allowed.
    for (int i = 0; i < 70; ++i) engine.RunFrame(FRAME);
    ASSERT_TRUE(ads.ActiveOverlay()->canClose);
    Render(540, 960);
    const Rgb lit = Pixel(close);
    EXPECT_GT(lit.r, dim.r + 80) << dim << " -> " << lit;

    ads.CloseOverlay();
    // Rendered again because Pixel reads the last frame; the white backdrop must be back with no
    // shade left over it.
    Render(540, 960);
    EXPECT_EQ(Pixel(CanvasPixel({30, 30})), (Rgb{255, 255, 255}));
}

TEST_F(RenderTest, BannerStripShowsAtItsEdge) {
    // Black, so the nearly white strip stands out and any spill below it or at the other edge is
    // noticed.
    Backdrop(MakeCanvas(), {0, 0, 0, 1});
    Ads& ads = engine.Module<Ads>();
    ads.NetworkA().Initialize({});
    engine.RunFrame(FRAME);
    ads.NetworkA().ShowBanner("banner", BannerPosition::Top);
    for (int i = 0; i < 3; ++i) engine.RunFrame(FRAME);
    ASSERT_TRUE(ads.NetworkA().Banner() && ads.NetworkA().Banner()->visible);
    Render(540, 960);
    EXPECT_TRUE(Near(Pixel(CanvasPixel({540, 1920 - 12})), {250, 250, 252}));
    // 20 units below the strip's lower edge, which bounds its height; the last probe checks that
    // the bottom edge stays free.
    EXPECT_EQ(Pixel(CanvasPixel({540, 1920 - AD_BANNER_HEIGHT - 20})), (Rgb{0, 0, 0}));
    EXPECT_EQ(Pixel(CanvasPixel({540, 20})), (Rgb{0, 0, 0}));
}

}  // namespace
}  // namespace mb
