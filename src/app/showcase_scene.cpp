/*
 * Registers a scene builder that first fills a 3D farmyard and then lays a canvas of sample
 * widgets over it. Meshes go through Prop, and canvas elements go through Place, directly or by
 * way of the image, text and button helpers, so a rect is always relative to its parent's
 * bottom-left corner. The helpers return the new component, and callers finish setting it up
 * there. Creation order matters on the canvas, because later siblings are drawn over earlier ones.
 * Once built, the scene moves through the Spin components and the sparkles, while a tap on the
 * press button rewrites the status text.
 */
#include "app/showcase_scene.h"

#include <cmath>
#include <memory>
#include <string>

#include "platform/engine/appearance.h"
#include "platform/engine/camera.h"
#include "platform/engine/canvas.h"
#include "platform/engine/particles.h"

namespace mb {

namespace {

// --- Palette ---

constexpr Color SKY = Color::Rgb(128, 204, 242);
constexpr Color MEADOW = Color::Rgb(140, 207, 94);
constexpr Color PATH = Color::Rgb(222, 186, 134);
constexpr Color POND = Color::Rgb(92, 184, 240);
constexpr Color BARN_RED = Color::Rgb(226, 92, 72);
constexpr Color ROOF = Color::Rgb(250, 244, 232);
constexpr Color WOOD = Color::Rgb(170, 112, 64);
constexpr Color LEAF = Color::Rgb(86, 176, 76);
constexpr Color HAY = Color::Rgb(246, 201, 88);
constexpr Color LAVENDER = Color::Rgb(182, 140, 232);
constexpr Color HORSESHOE = Color::Rgb(255, 160, 64);
constexpr Color COW_WHITE = Color::Rgb(250, 250, 246);
constexpr Color FENCE = Color::Rgb(255, 255, 255);
constexpr Color PUMPKIN = Color::Rgb(255, 140, 50);
constexpr Color BUSH = Color::Rgb(110, 190, 84);
constexpr Color HILL = Color::Rgb(120, 196, 96);
constexpr Color HILL_FAR = Color::Rgb(150, 210, 120);
constexpr Color CLOUD = Color::Rgb(255, 255, 255);

// Alpha 246 of 255 is about 96% opaque, so a trace of the 3D world shows through the panels.
constexpr Color PANEL = Color::Rgb(255, 255, 255, 246);
constexpr Color INK = Color::Rgb(58, 50, 64);
constexpr Color SOFT_INK = Color::Rgb(140, 140, 150);
constexpr Color TRACK = Color::Rgb(226, 232, 238);

// --- Motion ---

// Turns its object about Y and bobs it gently, so the showcase is alive.
class Spin : public Component {
  public:
    // At the default 30 a full turn takes 12 seconds; the stepping stone's 12 stretches that to 30
    // seconds.
    float degreesPerSecond = 30;
    // Height of the swing to either side of the starting position. At zero Update leaves the
    // position alone, so an object that merely turns can still be moved by other code.
    float bob = 0;
    // The resting position is read once, so the object must be in place before Start runs. While
    // bobbing, Update writes the position from this base, and a later move from outside would be
    // overwritten on the next frame.
    void Start() override { base_ = GetTransform().LocalPosition(); }
    void Update() override {
        // Scaling by the frame time keeps the speed independent of frame rate: 30 degrees per
        // second at 60 frames per second is half a degree a frame.
        GetTransform().Rotate({0, degreesPerSecond * GetEngine().DeltaTime(), 0});
        if (bob > 0) {
            const float t = static_cast<float>(GetEngine().Time());
            // The offset is computed from the clock and added to the fixed base, not to the
            // current position, so it cannot drift. sin(2t) repeats about every 3.14 seconds.
            GetTransform().SetLocalPosition(base_ + Vec3{0, std::sin(t * 2.0f) * bob, 0});
        }
    }

  private:
    Vec3 base_;
};

// --- 3D ---

MeshRenderer& Prop(Scene& scene, GameObject* parent, const std::string& name, Primitive primitive,
                   Color color, Vec3 position, Vec3 scale, Vec3 euler = {}) {
    // With a null parent the object becomes a root of the scene and the position is a world
    // position; otherwise it is relative to the parent.
    GameObject& o = parent ? parent->CreateChild(name) : scene.CreateObject(name);
    o.GetTransform().SetLocalPosition(position);
    o.GetTransform().SetLocalScale(scale);
    o.GetTransform().SetLocalEulerAngles(euler);
    // Returning the renderer lets callers chain settings such as castShadow, or reach the object
    // to add a component.
    return o.AddComponent<MeshRenderer>(primitive, color);
}

// The camera stands at z = -10.2 and the scenery is centred at positive z, so a larger z means
// farther back. Standing props have a y of half their height, which rests them on the ground: the
// barn is 2 tall at y = 1 and spans 0 to 2.
void BuildWorld(Scene& scene) {
    GameObject& camObject = scene.CreateObject("Main Camera");
    camObject.SetTag(Camera::MAIN_CAMERA_TAG);
    camObject.GetTransform().SetLocalPosition({0, 3.6f, -10.2f});
    camObject.GetTransform().SetLocalEulerAngles({16, 0, 0});
    Camera& cam = camObject.AddComponent<Camera>();
    cam.fieldOfView = 54;
    cam.backgroundColor = SKY;

    // Ground: meadow, a path and a pond (flat, so drawn under everything standing on them).
    Prop(scene, nullptr, "Meadow", Primitive::Plane, MEADOW, {0, 0, 40}, {200, 1, 200}).castShadow =
        false;
    // The height of 0.005 keeps the path from sharing a plane with the meadow at y = 0.
    Prop(scene, nullptr, "Path", Primitive::Plane, PATH, {0.4f, 0.005f, 2}, {1.8f, 1, 16},
         {0, 8, 0})
        .castShadow = false;
    Prop(scene, nullptr, "Pond", Primitive::Cylinder, POND, {-2.1f, 0, 7.1f}, {2.4f, 0.04f, 1.3f})
        .castShadow = false;

    // Far hills and clouds: unlit, so they read as soft layers of the backdrop.
    const struct {
        // Hills have centres below the ground, so only their tops rise as low domes: Hill West is
        // 14 tall at y = -4 and peaks at about 3.
        const char* name;
        Color color;
        Vec3 position, scale;
    } backdrop[] = {{"Hill West", HILL, {-30, -4, 70}, {56, 14, 20}},
                    {"Hill East", HILL_FAR, {34, -5, 80}, {70, 16, 20}},
                    {"Cloud A", CLOUD, {-15, 6, 60}, {9, 2.4f, 3}},
                    {"Cloud B", CLOUD, {-10.5f, 6.8f, 60}, {5, 3.2f, 3}},
                    {"Cloud C", CLOUD, {17, 6.5f, 70}, {11, 2.8f, 3}},
                    {"Cloud D", CLOUD, {21, 7.5f, 70}, {5, 3.4f, 3}}};
    for (const auto& b : backdrop) {
        MeshRenderer& m =
            Prop(scene, nullptr, b.name, Primitive::Sphere, b.color, b.position, b.scale);
        m.castShadow = false;
        m.unlit = true;
    }

    // Barn: a box under a gable roof of two slabs (they only touch its top edges, so the
    // back-to-front sort keeps them apart).
    Prop(scene, nullptr, "Barn", Primitive::Box, BARN_RED, {-4.0f, 1, 8.5f}, {2.6f, 2, 2.2f});
    // The slabs mirror each other 0.67 to either side of the barn's centre at x = -4. Half of a
    // 1.75 slab tilted by 35 degrees reaches about 0.72 sideways and 0.5 up, so the ridge meets
    // near y = 3 and the eaves near y = 2, the top of the walls. Changing the width or the angle
    // means moving both centres.
    Prop(scene, nullptr, "Barn Roof West", Primitive::Box, ROOF, {-4.67f, 2.5f, 8.5f},
         {1.75f, 0.14f, 2.5f}, {0, 0, 35})
        .castShadow = false;
    Prop(scene, nullptr, "Barn Roof East", Primitive::Box, ROOF, {-3.33f, 2.5f, 8.5f},
         {1.75f, 0.14f, 2.5f}, {0, 0, -35})
        .castShadow = false;
    // The barn's front wall is at z = 8.5 - 1.1 = 7.4. The door's back is at 7.395, just in front
    // of it, so the two faces do not coincide.
    Prop(scene, nullptr, "Barn Door", Primitive::Box, ROOF, {-4.0f, 0.6f, 7.37f},
         {0.9f, 1.2f, 0.05f})
        .castShadow = false;

    // Tree: trunk, a round crown and a cone of leaves.
    Prop(scene, nullptr, "Trunk", Primitive::Cylinder, WOOD, {4.3f, 0.6f, 8.2f},
         {0.45f, 1.2f, 0.45f});
    // The cone spans y = 1.1 to 3.5 and overlaps the trunk, which ends at 1.2, so no gap shows
    // between them.
    Prop(scene, nullptr, "Leaves", Primitive::Cone, LEAF, {4.3f, 2.3f, 8.2f}, {2, 2.4f, 2});
    Prop(scene, nullptr, "Bush", Primitive::Sphere, BUSH, {2.9f, 0.45f, 8.6f}, {1.3f, 0.9f, 1.1f});

    // A hay roll lying on its side, a stepping stone with a ball, a horseshoe standing up.
    Prop(scene, nullptr, "Hay Roll", Primitive::Cylinder, HAY, {2.9f, 0.6f, 4.6f},
         {1.2f, 1.3f, 1.2f}, {0, 20, 90});
    Prop(scene, nullptr, "Stone", Primitive::HexPrism, LAVENDER, {-1.1f, 0.15f, 5.2f},
         {1.3f, 0.3f, 1.3f})
        .GetGameObject()
        .AddComponent<Spin>()
        .degreesPerSecond = 12;
    Spin& ball = Prop(scene, nullptr, "Ball", Primitive::Sphere, COW_WHITE, {-1.1f, 0.95f, 5.2f},
                      {0.9f, 0.9f, 0.9f})
                     .GetGameObject()
                     .AddComponent<Spin>();
    // The centre moves between 0.8 and 1.1. With a radius of 0.45 the lowest point is 0.35, which
    // clears the stone's top at 0.3.
    ball.bob = 0.15f;
    MeshRenderer& shoe = Prop(scene, nullptr, "Horseshoe", Primitive::RingArc, HORSESHOE,
                              {0.9f, 1.05f, 6.4f}, {1.5f, 0.25f, 1.5f}, {-90, 0, 0});
    shoe.innerRadius = 0.32f;
    // The arc runs from 45 to 315 degrees, leaving a 90 degree opening centred on zero. The turn
    // of -90 about X stands the flat ring upright.
    shoe.arcStartDegrees = 45;
    shoe.arcDegrees = 270;
    Prop(scene, nullptr, "Pumpkin", Primitive::Sphere, PUMPKIN, {1.9f, 0.35f, 3.4f},
         {0.8f, 0.6f, 0.8f});
    // The stem starts at y = 0.62, slightly inside the pumpkin, whose top is at 0.65.
    Prop(scene, nullptr, "Pumpkin Stem", Primitive::Cylinder, LEAF, {1.9f, 0.72f, 3.4f},
         {0.1f, 0.2f, 0.1f})
        .castShadow = false;
    Prop(scene, nullptr, "Cone", Primitive::Cone, HORSESHOE, {-3.4f, 0.4f, 5.9f},
         {0.6f, 0.8f, 0.6f});

    // A white fence along the back.
    for (int i = 0; i < 7; ++i) {
        // Post centres run from -1.6 to 3.2 in steps of 0.8, so their middle is x = 0.8, where the
        // rails are centred. The posts cover 4.96 in width and the rails 5.1; a different number
        // of posts needs new rail values too.
        const float x = -1.6f + static_cast<float>(i) * 0.8f;
        Prop(scene, nullptr, "Fence Post " + std::to_string(i), Primitive::Box, FENCE,
             {x, 0.45f, 10.2f}, {0.16f, 0.9f, 0.16f});
    }
    // The rails share the posts' z but are half as deep, so they disappear inside each post and
    // show between them.
    Prop(scene, nullptr, "Fence Rail Top", Primitive::Box, FENCE, {0.8f, 0.7f, 10.2f},
         {5.1f, 0.12f, 0.08f})
        .castShadow = false;
    Prop(scene, nullptr, "Fence Rail Low", Primitive::Box, FENCE, {0.8f, 0.35f, 10.2f},
         {5.1f, 0.12f, 0.08f})
        .castShadow = false;

    // Sparkles rising from the horseshoe.
    GameObject& sparkles = scene.CreateObject("Sparkles");
    sparkles.GetTransform().SetLocalPosition({0.9f, 1.6f, 6.4f});
    ParticleSystem& ps = sparkles.AddComponent<ParticleSystem>();
    ps.main.playOnAwake = true;
    // Lifetimes of 1.2 to 2 seconds at 14 particles a second keep roughly 17 to 28 alive at once.
    ps.main.startLifetime = {1.2f, 2.0f};
    ps.main.startSpeed = {0.5f, 1.1f};
    ps.main.startSize = {0.08f, 0.16f};
    ps.main.startColor = Color::Rgb(255, 236, 140);
    // The end colour has zero alpha, so a sparkle fades away instead of vanishing abruptly.
    ps.main.endColor = Color::Rgb(255, 255, 255, 0);
    ps.main.simulationSpace = SimulationSpace::World;
    ps.emission.rateOverTime = 14;
    ps.shape.type = ParticleShapeType::Cone;
    ps.shape.radius = 0.4f;
    ps.shape.angle = 30;
    // A fixed seed repeats the same random draws on each run, which keeps pictures of the scene
    // comparable.
    ps.randomSeed = 7;
}

// --- Canvas ---

// An element at `r`, measured from the parent's bottom-left corner.
RectTransform& Place(GameObject& parent, const std::string& name, Rect r) {
    GameObject& o = parent.CreateChild(name);
    auto& rt = o.AddComponent<RectTransform>();
    // Putting both anchors on one point makes sizeDelta the actual size, and the corner pivot
    // makes anchoredPosition the bottom-left corner. The coin icon at {24, 22} in the top bar at
    // {30, 1760} therefore lands at {54, 1782} on the canvas.
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.anchoredPosition = {r.x, r.y};
    rt.sizeDelta = {r.width, r.height};
    return rt;
}

Image& AddImage(GameObject& parent, const std::string& name, Rect r, const std::string& sprite,
                Color color = {1, 1, 1, 1}) {
    return Place(parent, name, r).GetGameObject().AddComponent<Image>(sprite, color);
}

Text& AddText(GameObject& parent, const std::string& name, Rect r, const std::string& text,
              int size, Color color, TextAnchor alignment, bool bold = false) {
    Text& t = Place(parent, name, r).GetGameObject().AddComponent<Text>(text, size);
    t.color = color;
    t.alignment = alignment;
    t.bold = bold;
    // Labels ignore taps, so a tap on a button's text reaches the button beneath it.
    t.raycastTarget = false;
    return t;
}

// Light text over the 3D world, with a soft drop shadow behind it.
Text& AddShadowedText(GameObject& parent, const std::string& name, Rect r, const std::string& text,
                      int size, TextAnchor alignment, bool bold) {
    // The shadow offset grows with the font: about 5.8 units for the title at 104 and 2.2 for a
    // size of 40.
    const float d = static_cast<float>(size) / 18.0f;
    // The shadow is created first so that it lies behind the white text.
    AddText(parent, name + " Shadow", {r.x + d, r.y - d, r.width, r.height}, text, size,
            Color::Rgb(20, 60, 90, 110), alignment, bold);
    return AddText(parent, name, r, text, size, {1, 1, 1, 1}, alignment, bold);
}

Button& AddButton(GameObject& parent, const std::string& name, Rect r, Color color) {
    // The face's object is made first but gets its image last. The lip has to be a sibling, since
    // a child would be drawn over the face. It sits 8 units lower and is a quarter of the way to
    // black: a red channel of 255 becomes about 191.
    RectTransform& rt = Place(parent, name, r);
    // A darker lip under the face gives the button some depth.
    AddImage(parent, name + " Lip", {r.x, r.y - 8, r.width, r.height}, "rounded",
             Lerp(color, Color{0, 0, 0, 1}, 0.25f))
        .raycastTarget = false;
    // The lip was added after this object, so without this move it would cover the face.
    rt.GetGameObject().GetTransform().SetAsLastSibling();
    rt.GetGameObject().AddComponent<Image>("rounded", color);
    return rt.GetGameObject().AddComponent<Button>();
}

// A small landscape picture made in code for the raw image.
std::shared_ptr<Texture> MakePicture() {
    auto tex = std::make_shared<Texture>();
    const int w = 96, h = 96;
    tex->width = w;
    tex->height = h;
    tex->decoded = true;
    // Four bytes per pixel, red, green, blue and alpha, make 96 * 96 * 4 = 36864 bytes.
    tex->pixels.resize(static_cast<size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float fx = static_cast<float>(x) / w, fy = static_cast<float>(y) / h;  // fy down
            // The top row is blue and the sky warms to orange further down. The steps that follow
            // paint over it in order: sun, far hill, near hill.
            Color c = Lerp(Color::Rgb(255, 176, 120), Color::Rgb(120, 190, 245), 1 - fy);
            const float sx = fx - 0.7f, sy = fy - 0.32f;
            // The squared radius 0.014 gives a radius of about 0.118, or 11 pixels. The sun's
            // lower edge at 0.44 stays above the far ridge, which never rises higher than 0.49.
            if (sx * sx + sy * sy < 0.014f) c = Color::Rgb(255, 226, 110);
            const float hill = 0.62f + 0.08f * std::sin(fx * 6.0f + 0.5f);
            const float far = 0.55f + 0.06f * std::sin(fx * 9.0f + 2.0f);
            if (fy > far) c = Color::Rgb(110, 178, 90);
            // The near hill comes last so that it hides the far one. Its ridge is never above
            // 0.54, which keeps the blend factor below 1.
            if (fy > hill)
                c = Lerp(Color::Rgb(150, 214, 100), Color::Rgb(96, 170, 70), (fy - hill) * 2);
            uint8_t* p = &tex->pixels[static_cast<size_t>((y * w + x) * 4)];
            // The channels are blends of colours within 0 to 1, so the product fits a byte; the
            // cast drops the fraction.
            p[0] = static_cast<uint8_t>(c.r * 255);
            p[1] = static_cast<uint8_t>(c.g * 255);
            p[2] = static_cast<uint8_t>(c.b * 255);
            p[3] = 255;
        }
    return tex;
}

void BuildTopBar(GameObject& canvas) {
    Image& bar = AddImage(canvas, "Top Bar", {30, 1760, 1020, 140}, "rounded", PANEL);
    GameObject& b = bar.GetGameObject();
    AddImage(b, "Icon_Coin", {24, 22, 96, 96}, "coin");
    AddText(b, "Text_Coins", {132, 20, 230, 100}, "1,250", 52, INK, TextAnchor::MiddleLeft, true);
    AddImage(b, "Icon_Star", {370, 22, 96, 96}, "star");
    AddText(b, "Text_Level", {478, 20, 220, 100}, "Level 3", 44, INK, TextAnchor::MiddleLeft, true);
    Button& sound = AddButton(b, "Button_Sound", {730, 14, 120, 112}, Color::Rgb(232, 240, 255));
    // The icon is inset 14 at the sides and 10 above and below, which centres it on the 120 by 112
    // button. It ignores taps so that they reach the button.
    AddImage(sound.GetGameObject(), "Icon", {14, 10, 92, 92}, "sound_on").raycastTarget = false;
    Button& settings =
        AddButton(b, "Button_Settings", {876, 14, 120, 112}, Color::Rgb(236, 240, 244));
    AddImage(settings.GetGameObject(), "Icon", {14, 10, 92, 92}, "settings").raycastTarget = false;
}

// A meter is a stack of circles sharing one centre: the grey track, the coloured radial fill, then
// a smaller white face that leaves a ring (150 - 114) / 2 = 18 units wide, with the icon on top.
// Creating them in another order would hide the ring or the icon.
void BuildMeters(GameObject& canvas) {
    Image& panel = AddImage(canvas, "Needs Panel", {30, 780, 1020, 230}, "rounded", PANEL);
    GameObject& p = panel.GetGameObject();
    struct Need {
        const char* name;
        const char* icon;
        const char* label;
        float amount;
        Color color;
    };
    const Need needs[] = {{"Food", "food", "Food", 0.8f, Color::Rgb(255, 170, 60)},
                          {"Water", "water", "Water", 0.55f, Color::Rgb(70, 170, 245)},
                          {"Sleep", "sleep", "Sleep", 0.3f, Color::Rgb(140, 120, 240)},
                          {"Fun", "fun", "Fun", 0.95f, Color::Rgb(255, 90, 120)}};
    for (int i = 0; i < 4; ++i) {
        const Need& n = needs[i];
        // Columns are 250 wide and start at 15, 265, 515 and 765. Circles, icon and label are all
        // centred at x + 125.
        const float x = 15 + static_cast<float>(i) * 250;
        AddImage(p, std::string("Meter_") + n.name + " Track", {x + 50, 72, 150, 150}, "circle",
                 TRACK);
        Image& fill =
            AddImage(p, std::string("Meter_") + n.name, {x + 50, 72, 150, 150}, "circle", n.color);
        fill.type = ImageType::Filled;
        fill.fillMethod = FillMethod::Radial360;
        fill.fillOrigin = 2;
        // The amount is a fraction of the full circle: 0.8 fills 288 degrees.
        fill.SetFillAmount(n.amount);
        AddImage(p, std::string("Meter_") + n.name + " Face", {x + 68, 90, 114, 114}, "circle");
        AddImage(p, std::string("Icon_") + n.name, {x + 85, 107, 80, 80}, n.icon);
        // The percentage is cut to a whole number, not rounded, so 0.55 reads "Water 55%" and an
        // amount of 0.999 would read 99%.
        AddText(p, std::string("Text_") + n.name, {x, 12, 250, 56},
                std::string(n.label) + " " + std::to_string(static_cast<int>(n.amount * 100)) + "%",
                36, INK, TextAnchor::MiddleCenter, true);
    }
}

void BuildControls(GameObject& canvas) {
    Image& panel = AddImage(canvas, "Controls Panel", {30, 432, 1020, 330}, "rounded", PANEL);
    GameObject& p = panel.GetGameObject();

    Text& rich = AddText(p, "Text_Rich", {36, 200, 720, 110},
                         "<b>Rich text</b> in <color=#E85C48>red</color>, "
                         "<color=#3D8BFD>blue</color> and <size=54>big</size>\n"
                         "<color=#4CAF50>on a second line</color>",
                         38, INK, TextAnchor::UpperLeft);
    rich.raycastTarget = false;

    // Raw image in a frame.
    AddImage(p, "Picture Frame", {774, 124, 210, 186}, "rounded", Color::Rgb(214, 224, 234));
    // The picture is inset by 10 units on each side of its frame.
    RawImage& raw =
        Place(p, "RawImage_Picture", {784, 134, 190, 166}).GetGameObject().AddComponent<RawImage>();
    raw.texture = MakePicture();

    // Input field with its placeholder.
    RectTransform& field = Place(p, "Input_Name", {36, 100, 720, 92});
    field.GetGameObject().AddComponent<Image>("rounded", Color::Rgb(240, 244, 248));
    InputField& input = field.GetGameObject().AddComponent<InputField>();
    Text& placeholder = AddText(field.GetGameObject(), "Placeholder", {28, 0, 664, 92},
                                "Name your cow...", 40, SOFT_INK, TextAnchor::MiddleLeft);
    Text& typed = AddText(field.GetGameObject(), "Text", {28, 0, 664, 92}, "", 40, INK,
                          TextAnchor::MiddleLeft);
    // Both texts have the same rect, so the placeholder appears exactly where typed text will; the
    // field is told here which is which.
    input.textComponent = &typed;
    input.placeholder = &placeholder;
    input.characterLimit = 20;

    // Slider: track, fill and handle.
    AddText(p, "Text_Volume", {36, 12, 220, 80}, "Volume", 40, INK, TextAnchor::MiddleLeft, true);
    RectTransform& sliderRt = Place(p, "Slider_Volume", {250, 28, 480, 48});
    GameObject& s = sliderRt.GetGameObject();
    s.AddComponent<Image>("rounded", TRACK);
    Slider& slider = s.AddComponent<Slider>();
    RectTransform& fillArea = Place(s, "Fill Area", {0, 0, 480, 48});
    fillArea.Stretch();
    // The fill gets no size of its own, as the slider takes charge of this rect through fillRect
    // below.
    RectTransform& fill = Place(fillArea.GetGameObject(), "Fill", {0, 0, 0, 0});
    fill.GetGameObject().AddComponent<Image>("rounded", Color::Rgb(120, 200, 90));
    RectTransform& handleArea = Place(s, "Handle Area", {0, 0, 480, 48});
    handleArea.Stretch();
    RectTransform& handle = Place(handleArea.GetGameObject(), "Handle", {0, 0, 72, 72});
    // Place anchors by the corner; the handle needs its centre as the reference point. At 72 high
    // on a 48 high bar it sticks out 12 units above and below.
    handle.anchorMin = handle.anchorMax = handle.pivot = {0.5f, 0.5f};
    handle.anchoredPosition = {0, 0};
    handle.GetGameObject().AddComponent<Image>("circle", Color::Rgb(90, 160, 70));
    AddImage(handle.GetGameObject(), "Handle Face", {8, 8, 56, 56}, "circle").raycastTarget = false;
    // The rects are connected before SetValue so that the first value has a fill and a handle to
    // act on.
    slider.fillRect = &fill;
    slider.handleRect = &handle;
    slider.SetValue(0.65f);
    // This text is a fixed string that matches the 0.65 set above; change the two together.
    AddText(p, "Text_VolumeValue", {750, 12, 240, 80}, "65%", 40, SOFT_INK,
            TextAnchor::MiddleCenter, true);
}

void BuildButtons(GameObject& canvas) {
    Text& status = AddShadowedText(canvas, SHOWCASE_STATUS, {40, 222, 1000, 52}, "Tap \"Press me\"",
                                   40, TextAnchor::MiddleCenter, true);
    // The click handler keeps a handle instead of a reference, because it may outlive the text. If
    // the text is gone, Get returns null and the tap changes nothing.
    Handle<Text> statusHandle(&status);

    // The three buttons run from 40 to 460, 490 to 755 and 785 to 1040, with gaps of 30 and equal
    // margins of 40 on a canvas 1080 wide.
    Button& press =
        AddButton(canvas, SHOWCASE_BUTTON, {40, 290, 420, 124}, Color::Rgb(255, 150, 50));
    AddText(press.GetGameObject(), "Label", {0, 0, 420, 124}, "Press me", 52, {1, 1, 1, 1},
            TextAnchor::MiddleCenter, true);
    press.onClick = [statusHandle](GameObject&) {
        if (Text* t = statusHandle.Get()) t->text = SHOWCASE_PRESSED_TEXT;
    };

    Button& shop = AddButton(canvas, "Button_Shop", {490, 290, 265, 124}, Color::Rgb(92, 190, 90));
    AddImage(shop.GetGameObject(), "Icon", {18, 20, 88, 88}, "shop").raycastTarget = false;
    AddText(shop.GetGameObject(), "Label", {104, 0, 150, 124}, "Shop", 44, {1, 1, 1, 1},
            TextAnchor::MiddleCenter, true);

    Button& games =
        AddButton(canvas, "Button_Games", {785, 290, 255, 124}, Color::Rgb(140, 110, 250));
    AddImage(games.GetGameObject(), "Icon", {16, 20, 88, 88}, "games").raycastTarget = false;
    AddText(games.GetGameObject(), "Label", {100, 0, 145, 124}, "Play", 44, {1, 1, 1, 1},
            TextAnchor::MiddleCenter, true);
}

void BuildIcons(GameObject& canvas) {
    Image& panel = AddImage(canvas, "Icons Panel", {30, 24, 1020, 190}, "rounded", PANEL);
    const char* icons[] = {"coin",  "water",    "food",       "moon",     "milk",      "star",
                           "video", "egg",      "vegetables", "heart",    "sleep",     "shop",
                           "games", "settings", "close",      "sound_on", "sound_off", "fun"};
    // The count must match the array above. Icons fill two rows of nine, the upper one first:
    // index 10 falls in column 1 of the lower row, at {135, 12}.
    for (int i = 0; i < 18; ++i) {
        const float x = 25 + static_cast<float>(i % 9) * 110;
        const float y = i < 9 ? 100 : 12;
        AddImage(panel.GetGameObject(), std::string("Icon_") + icons[i], {x, y, 80, 80}, icons[i]);
    }
}

// The parts occupy separate bands, from the bottom up: icons 24 to 214, status and buttons up to
// 414, controls 432 to 762, meters 780 to 1010, title from 1610 and top bar from 1760. The space
// from 1010 to 1610 is left open so the 3D world stays visible.
void BuildCanvas(Scene& scene) {
    GameObject& canvasObject = scene.CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    AddShadowedText(canvasObject, "Text_Title", {0, 1610, 1080, 130}, "Meadowby", 104,
                    TextAnchor::MiddleCenter, true);
    BuildTopBar(canvasObject);
    BuildMeters(canvasObject);
    BuildControls(canvasObject);
    BuildButtons(canvasObject);
    BuildIcons(canvasObject);
}

}  // namespace

void RegisterShowcaseScene(Engine& engine, int buildIndex) {
    // The builder captures nothing, so what it makes depends on the scene passed in and not on the
    // moment of registration.
    engine.RegisterScene(SHOWCASE_SCENE, buildIndex, [](Scene& scene) {
        BuildWorld(scene);
        BuildCanvas(scene);
    });
}

}  // namespace mb
