// The snow button and the clock button sit on the left edge under the name, 130 x 124 like the
// other top buttons; the clock panel opens on the right under the level circle. Everything
// canvas-side lives in one panel that follows the safe area.
#include "ui/seasonal_content.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "core/palette.h"
#include "platform/engine/canvas.h"
#include "platform/engine/particles.h"
#include "ui/ui_kit.h"

namespace mb {

namespace {

using namespace palette;
using N = SeasonalNames;

constexpr Color WHITE{1, 1, 1, 1};
constexpr Color SNOW_BUTTON = Color::Rgb(120, 196, 250);
constexpr Color SNOW_BUTTON_RESTING = Color::Rgb(190, 204, 216);
constexpr Color CLOCK_RED = Color::Rgb(226, 72, 72);
constexpr Color PINE = Color::Rgb(46, 140, 84);
constexpr Color STATUS_ON = Color::Rgb(76, 190, 90);
constexpr Color STATUS_OFF = Color::Rgb(170, 174, 184);
constexpr Color RAY = Color::Rgb(255, 226, 120);

using ui_kit::Place;

using ui_kit::AddImage;

Text& AddText(GameObject& parent, std::string_view name, Rect r, std::string_view text, int size,
              Color color) {
    Text& t = Place(parent, name, r).GetGameObject().AddComponent<Text>(std::string(text), size);
    t.color = color;
    t.alignment = TextAnchor::MiddleCenter;
    t.bold = true;
    t.raycastTarget = false;
    t.bestFit = true;
    // The lower limit for fitting never exceeds the requested size, even when that size is below
    // SMALLEST_TEXT.
    t.bestFitMinSize = std::min(size, ui_kit::SMALLEST_TEXT);
    return t;
}

// --- Pictures drawn in code ---

using PixelFn = Color (*)(float x, float y);  // x, y in -1..1, y up

// Calls the function once for each pixel and stores the result as four bytes, so a side of 64
// takes 16384 bytes. The function sees only coordinates, so the same picture can be made at
// another size.
std::shared_ptr<Texture> Picture(int side, PixelFn pixel) {
    auto tex = std::make_shared<Texture>();
    tex->width = tex->height = side;
    tex->decoded = true;
    tex->pixels.resize(static_cast<size_t>(side * side * 4));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Samples the middle of each pixel: with a side of 64, column 0 gives -0.984 and
            // column 63 gives 0.984. The row formula is mirrored because row 0 is the top of the
            // picture while y points up.
            const float fx = (static_cast<float>(x) + 0.5f) / static_cast<float>(side) * 2 - 1;
            const float fy = 1 - (static_cast<float>(y) + 0.5f) / static_cast<float>(side) * 2;
            const Color c = pixel(fx, fy);
            uint8_t* p = &tex->pixels[static_cast<size_t>((y * side + x) * 4)];
            // Clamped first, because converting a float outside the byte's range is undefined in
            // C++. The fraction is cut off, so 0.9 becomes 229.
            p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255);
            p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255);
            p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255);
            p[3] = static_cast<uint8_t>(std::clamp(c.a, 0.0f, 1.0f) * 255);
        }
    return tex;
}

// A green dot with a white tick.
Color StatusOnPixel(float x, float y) {
    // Outside the unit circle the pixel is fully transparent, which turns the square texture into
    // a round dot.
    if (x * x + y * y > 1) return {0, 0, 0, 0};
    // The tick: a short stroke down to the bottom point and a long one up to the right.
    const auto near = [](float px, float py, float ax, float ay, float bx, float by) {
        // Tests the distance from the point to the stroke from a to b. t is the nearest place
        // along the stroke, and clamping it to 0..1 keeps that place between the ends and rounds
        // them off. The two ends must differ, or the division is by zero.
        const float vx = bx - ax, vy = by - ay;
        const float t =
            std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.f, 1.f);
        const float dx = px - (ax + t * vx), dy = py - (ay + t * vy);
        // Compares squared distances to save a root. The limit 0.018 is a radius of about 0.134,
        // so a stroke is some 8.6 pixels thick in a picture 64 wide.
        return dx * dx + dy * dy < 0.018f;
    };
    // Both strokes share the point (-0.12, -0.38), so the tick has no gap at its corner.
    if (near(x, y, -0.5f, 0.0f, -0.12f, -0.38f) || near(x, y, -0.12f, -0.38f, 0.52f, 0.38f))
        return WHITE;
    return STATUS_ON;
}

// A grey dot with a white dash.
Color StatusOffPixel(float x, float y) {
    if (x * x + y * y > 1) return {0, 0, 0, 0};
    // In a picture 64 wide the dash covers 32 by 8 pixels.
    if (std::fabs(y) < 0.14f && std::fabs(x) < 0.5f) return WHITE;
    return STATUS_OFF;
}

// Twelve soft rays that fade towards the rim.
Color RaysPixel(float x, float y) {
    const float r = std::sqrt(x * x + y * y);
    if (r > 1) return {0, 0, 0, 0};
    const float angle = std::atan2(y, x);
    // The cosine peaks twelve times in a full turn, and the limit 0.35 leaves each ray about 11.6
    // of its 30 degrees. The factor must stay a whole number, or a seam would show where atan2
    // jumps from pi to -pi.
    const float ray = std::cos(angle * 12) > 0.35f ? 1.0f : 0.0f;
    // Opacity falls in a straight line from 0.9 at the centre through 0.45 at half the radius to 0
    // at the rim, so the picture has no hard edge.
    return {RAY.r, RAY.g, RAY.b, ray * (1 - r) * 0.9f};
}

// --- Pieces ---

struct ToggleButton {
    // Plain pointers to components that belong to the created objects, meant for use during
    // building; the manager keeps handles instead.
    Button* button;
    Image* face;
    RawImage* status;
};

ToggleButton AddToggleButton(GameObject& parent, std::string_view name, std::string_view statusName,
                             Rect r, Color color) {
    // The lip is a sibling created before the button, so it lies behind it and shows 8 units
    // below, in the button's colour taken 22% towards black.
    AddImage(parent, std::string(name) + "_Lip", {r.x, r.y - 8, r.width, r.height}, "rounded",
             Lerp(color, Color{0, 0, 0, 1}, 0.22f));
    GameObject& o = Place(parent, name, r).GetGameObject();
    Image& face = o.AddComponent<Image>("rounded", color);
    Button& button = o.AddComponent<Button>();
    o.AddComponent<Animator>(ButtonController());
    // On a 130 x 124 button the dot starts at (84, 78) and ends at (140, 134), so it hangs 10
    // units over the top-right corner.
    GameObject& status =
        Place(o, statusName, {r.width - 46, r.height - 46, 56, 56}).GetGameObject();
    RawImage& dot = status.AddComponent<RawImage>();
    dot.raycastTarget = false;
    // The dot has no texture yet; the caller sets the one that matches the starting state.
    return {&button, &face, &dot};
}

// A snowflake of three crossed bars with small tips.
void AddSnowflake(GameObject& parent, Rect r) {
    GameObject& flake = Place(parent, "Icon", r).GetGameObject();
    const float cx = r.width / 2, cy = r.height / 2;
    for (int i = 0; i < 3; ++i) {
        // The flake's centre is passed as the bar's position. Moving the pivot to the bar's middle
        // then centres the bar there, and the turns of 0, 60 and 120 degrees make six even arms.
        RectTransform& bar = Place(flake, "Bar_" + std::to_string(i), {cx, cy, 14, r.height});
        bar.pivot = {0.5f, 0.5f};
        bar.GetTransform().SetLocalEulerAngles({0, 0, 60.0f * static_cast<float>(i)});
        bar.GetGameObject().AddComponent<Image>("rounded", WHITE).raycastTarget = false;
    }
    AddImage(flake, "Core", {cx - 16, cy - 16, 32, 32}, "circle", WHITE);
}

// A clock face showing ten past ten, the way clocks are shown in shops.
void AddClockFace(GameObject& parent, Rect r, Color rim) {
    GameObject& face = Place(parent, "Clock_Face", r).GetGameObject();
    face.AddComponent<Image>("circle", rim).raycastTarget = false;
    // The rim is what the smaller dial leaves uncovered: 12% of the width on each side, or 19.2
    // units on a face 160 wide.
    const float inset = r.width * 0.12f;
    AddImage(face, "Dial", {inset, inset, r.width - 2 * inset, r.height - 2 * inset}, "circle",
             WHITE);
    const float cx = r.width / 2, cy = r.height / 2;
    const auto hand = [&](std::string_view name, float length, float width, float degrees) {
        RectTransform& h = Place(face, name, {cx, cy, width, length});
        // The pivot is the middle of the hand's lower end, placed on the face's centre, so the
        // hand turns about that end like a real one.
        h.pivot = {0.5f, 0.0f};
        h.GetTransform().SetLocalEulerAngles({0, 0, degrees});
        h.GetGameObject().AddComponent<Image>("rounded", INK).raycastTarget = false;
    };
    // Positive angles turn counter-clockwise from twelve: 60 points to the ten and -60 to the two.
    hand("Hand_Hour", r.height * 0.24f, r.width * 0.09f, 60);
    hand("Hand_Minute", r.height * 0.34f, r.width * 0.06f, -60);
    // Added last so that it covers the ends of both hands.
    AddImage(face, "Pin",
             {cx - r.width * 0.07f, cy - r.width * 0.07f, r.width * 0.14f, r.width * 0.14f},
             "circle", CLOCK_RED);
}

// The returned button does nothing until the caller sets its onClick. The label ignores presses,
// so the circle image is what they hit.
Button& AddArrowButton(GameObject& parent, std::string_view name, Rect r, std::string_view arrow) {
    GameObject& o = Place(parent, name, r).GetGameObject();
    o.AddComponent<Image>("circle", Color::Rgb(236, 246, 255));
    Button& button = o.AddComponent<Button>();
    o.AddComponent<Animator>(ButtonController());
    AddText(o, "Label", {0, 0, r.width, r.height}, arrow, 54, INK);
    return button;
}

// Falls over the yard in front of the camera: the emitter is turned upside down so its box
// sends the flakes downwards.
GameObject& BuildSnow(Scene& scene) {
    GameObject& snow = scene.CreateObject(std::string(N::PARTICLES_SNOW));
    snow.GetTransform().SetLocalPosition({0, 6.0f, 0.5f});
    snow.GetTransform().SetLocalEulerAngles({180, 0, 0});
    ParticleSystem& p = snow.AddComponent<ParticleSystem>();
    p.main.playOnAwake = true;  // every switch-on starts a fresh fall
    // At 120 flakes a second living at most 5 seconds, about 600 are in the air at once, which
    // stays below the limit of 800.
    p.main.startLifetime = {4.0f, 5.0f};
    p.main.startSpeed = {1.2f, 1.8f};
    p.main.startSize = {0.05f, 0.12f};
    p.main.startColor = WHITE;
    // Flakes already falling keep their own course in the world and do not follow the emitter if
    // it moves.
    p.main.simulationSpace = SimulationSpace::World;
    p.main.maxParticles = 800;
    p.emission.rateOverTime = 120;
    p.shape.type = ParticleShapeType::Box;
    // Kept a few metres behind the camera's near side, so no flake fills the screen.
    p.shape.boxSize = {14, 0.2f, 7};
    // Off until ChristmasManager::StartSnow activates it.
    snow.SetActive(false);
    return snow;
}

}  // namespace

ChristmasManager& BuildSeasonalDecoration(Scene& scene, GameObject& canvas, GameObject& formsArea) {
    GameObject& snow = BuildSnow(scene);

    GameObject& panel = canvas.CreateChild(std::string(N::PANEL));
    RectTransform& panelRect = panel.AddComponent<RectTransform>();
    panelRect.Stretch();
    // Takes over the place the forms area had among the canvas's children, which moves that area
    // one step later and so in front. Left as the last child, the panel would cover the forms.
    panel.GetTransform().SetSiblingIndex(formsArea.GetTransform().SiblingIndex());

    // The manager sits on the panel, which stays active, and not on the snow or the clock, which
    // it switches off itself.
    ChristmasManager& manager = panel.AddComponent<ChristmasManager>();
    // One pair of pictures serves both dots; a change of state only swaps which one a dot shows.
    manager.textureOn = Picture(64, StatusOnPixel);
    manager.textureOff = Picture(64, StatusOffPixel);
    manager.colorSnowButtonEnabled = SNOW_BUTTON;
    manager.colorSnowButtonDisabled = SNOW_BUTTON_RESTING;
    manager.snowObj = &snow;

    ToggleButton snowButton = AddToggleButton(panel, N::BUTTON_SNOW, N::IMAGE_SNOW_STATUS,
                                              {30, 1440, 130, 124}, SNOW_BUTTON);
    // Centred on the face: (130 - 80) / 2 = 25 and (124 - 80) / 2 = 22.
    AddSnowflake(snowButton.face->GetGameObject(), {25, 22, 80, 80});
    // Set by hand because the manager updates a dot only when its button is pressed, and the snow
    // starts inactive.
    snowButton.status->texture = manager.textureOff;
    manager.imageIconSnow = snowButton.face;
    manager.imageStatusSnow = snowButton.status;

    ToggleButton clockButton = AddToggleButton(panel, N::BUTTON_CHRISTMAS_CLOCK,
                                               N::IMAGE_CLOCK_STATUS, {30, 1290, 130, 124}, WHITE);
    AddClockFace(clockButton.face->GetGameObject(), {21, 18, 88, 88}, CLOCK_RED);
    clockButton.status->texture = manager.textureOff;
    manager.imageStatusClock = clockButton.status;

    // The clock panel: rays turning behind the clock, the greeting, and the two arrows that
    // move it between its home over the meadow and a raised place still under the cow's name.
    RectTransform& clock = Place(panel, N::CHRISTMAS_CLOCK, {530, 1080, 520, 300});
    GameObject& clockObject = clock.GetGameObject();
    clockObject.AddComponent<Image>("rounded", Color::Rgb(255, 255, 255, 235)).raycastTarget =
        false;
    RectTransform& rays = Place(clockObject, N::RAYS, {-10, 40, 260, 260});
    // Moving the pivot to the middle changes what anchoredPosition refers to, so the position is
    // set again. (120, 170) is the middle of the square placed above and also of the clock face
    // added below, which keeps the rays centred behind the clock as they turn.
    rays.pivot = {0.5f, 0.5f};
    rays.anchoredPosition = {120, 170};
    RawImage& raysImage = rays.GetGameObject().AddComponent<RawImage>();
    raysImage.texture = Picture(128, RaysPixel);
    raysImage.raycastTarget = false;
    RaysRotation& turn = rays.GetGameObject().AddComponent<RaysRotation>();
    // 12 degrees a second is one full turn in 30 seconds.
    turn.speed = 12;
    turn.left = true;
    AddClockFace(clockObject, {40, 90, 160, 160}, CLOCK_RED);
    AddText(clockObject, "Text_Christmas", {230, 160, 270, 120}, N::TEXT_CLOCK, 38, PINE);
    Button& up = AddArrowButton(clockObject, N::BUTTON_CLOCK_UP, {236, 24, 120, 120}, "\u25B2");
    Button& down = AddArrowButton(clockObject, N::BUTTON_CLOCK_DOWN, {372, 24, 120, 120}, "\u25BC");
    manager.transformChristmasClock = &clock;
    // The raised place is 120 units above home, so the panel's top edge moves from 1380 to 1500.
    manager.anchoredPositionClock = {530, 1200};
    // Reads the clock's current position as its home, so it must follow the assignment of
    // transformChristmasClock and come before anything moves the panel.
    manager.Initialize();
    clockObject.SetActive(false);

    const Handle<ChristmasManager> self(&manager);
    const auto bind = [&self](Button& button, void (ChristmasManager::*action)()) {
        // The callback outlives this function, so it copies the handle and the method pointer. A
        // press after the manager is gone does nothing.
        button.onClick = [self, action](GameObject&) {
            if (ChristmasManager* m = self.Get()) (m->*action)();
        };
    };
    bind(*snowButton.button, &ChristmasManager::StartSnow);
    bind(*clockButton.button, &ChristmasManager::ShowChristmasClock);
    bind(up, &ChristmasManager::ClockPositionUp);
    bind(down, &ChristmasManager::ClockPositionDown);

    SetCanvasBounds& bounds = panel.AddComponent<SetCanvasBounds>();
    // Only the panel's anchors are refitted; the buttons and the clock are its children and move
    // with it.
    bounds.panels = {&panelRect};
    return manager;
}

}  // namespace mb
