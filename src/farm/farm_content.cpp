// The farm at the 1080 x 1920 reference: a field of eighteen plots over three camera pages seen
// from above, the well on the left page, a top bar with coins and water and a bottom bar with
// home, shop and page arrows. Every vegetable has a sprout (S0), a leafy half-grown plant (S1)
// and a ripe plant showing its produce (S2).
#include <memory>
#include <string>

#include "core/banner_space.h"
#include "core/character_audio_manager.h"
#include "core/palette.h"
#include "core/world_kit.h"
#include "farm/audio_manager_farm.h"
#include "farm/events_manager_farm.h"
#include "farm/farm.h"
#include "farm/farm_effects.h"
#include "farm/farm_forms.h"
#include "farm/forms_manager_farm.h"
#include "farm/game_manager_farm.h"
#include "farm/hint_farm.h"
#include "farm/main_farm.h"
#include "farm/plant_place.h"
#include "farm/popup_balloon_timer.h"
#include "platform/engine/animator.h"
#include "platform/engine/appearance.h"
#include "platform/engine/audio.h"
#include "platform/engine/camera.h"
#include "platform/engine/canvas.h"
#include "platform/engine/input.h"
#include "platform/engine/keyboard_focus.h"
#include "platform/engine/particles.h"
#include "platform/engine/physics.h"
#include "ui/hint.h"
#include "ui/loading_overlay.h"
#include "ui/ui_kit.h"

namespace mb {

namespace {

using namespace palette;
using F = MainPrefsFarm;
using G = GameManagerFarm;
using ui_kit::AddImage;
using ui_kit::AddText;
using ui_kit::Place;

constexpr Color WHITE{1, 1, 1, 1};
constexpr Color SOIL = Color::Rgb(150, 98, 62);
constexpr Color SOIL_WET = Color::Rgb(110, 70, 44);
constexpr Color MARKER = Color::Rgb(255, 236, 140);
constexpr Color PIN = Color::Rgb(90, 170, 240);

// How each vegetable looks: leaves and the produce its ripe plant shows.
struct PlantLook {
    Color leaf;
    Color produce;
    Primitive shape;
    // Scale of one piece of produce, used both on the ripe plant and in the picking effect.
    Vec3 size;
};
// Indexed by the same plant number as the templates, so the order must stay that of the
// vegetables.
constexpr PlantLook LOOKS[F::PLANTS_COUNT] = {
    {Color::Rgb(120, 200, 90), Color::Rgb(236, 226, 200), Primitive::Sphere, {0.5f, 0.45f, 0.5f}},
    {Color::Rgb(80, 160, 70), Color::Rgb(196, 150, 90), Primitive::Sphere, {0.6f, 0.4f, 0.5f}},
    {Color::Rgb(110, 210, 80), Color::Rgb(255, 140, 40), Primitive::Cone, {0.3f, 0.7f, 0.3f}},
    {Color::Rgb(150, 220, 120), Color::Rgb(170, 230, 140), Primitive::Sphere, {0.9f, 0.8f, 0.9f}},
    {Color::Rgb(60, 150, 60), Color::Rgb(70, 150, 60), Primitive::Cylinder, {0.25f, 0.8f, 0.25f}},
    {Color::Rgb(70, 170, 70), Color::Rgb(230, 60, 50), Primitive::Sphere, {0.4f, 0.4f, 0.4f}},
    {Color::Rgb(90, 170, 70), Color::Rgb(250, 150, 30), Primitive::Sphere, {1.1f, 0.8f, 1.1f}},
};

using world_kit::Prop;

using world_kit::Group;

std::string Name(std::string_view prefix, int n) {
    return std::string(prefix) + std::to_string(n);
}

// --- Templates ---

// Leaves sway; a plant's three models share the motion.
std::shared_ptr<const AnimatorController> SwayController() {
    // Built on the first call and kept for the program's life, so all the tufts share one
    // controller instead of each building its own.
    static const auto c =
        ControllerBuilder("Farm_Plant_Sway")
            .State("Sway", 2.0f, true)
            .Rotation({{0, {0, 0, -6}}, {0.5f, {0, 0, 6}}, {1, {0, 0, -6}}}, Ease::Smooth)
            .Build();
    return c;
}

// Builds one growth stage under root: stage 0 has bare leaves, stage 1 adds a second, lighter leaf
// to each tuft, and stage 2 adds the produce. The plant number must be a valid index into LOOKS.
void BuildStage(GameObject& root, int plant, int stage) {
    const PlantLook& look = LOOKS[plant];
    PlantAnimatorsSpeed& speed = root.AddComponent<PlantAnimatorsSpeed>();
    // Sprouts in a 3 x 2 grid; they grow tall and bushy, then show their produce.
    const float leafScale = stage == 0 ? 0.35f : stage == 1 ? 0.8f : 0.9f;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            // The columns fall at x -1, 0 and 1 and the rows at z -0.65 and 0.65, which are the
            // same lines as the furrows in BuildPlot.
            GameObject& tuft = Group(root, "Tuft", {(c - 1) * 1.0f, 0.3f, (r - 0.5f) * 1.3f});
            // Each tuft has its own animator, and the list gives PlantAnimatorsSpeed access to all
            // six.
            speed.animPlants.push_back(&tuft.AddComponent<Animator>(SwayController()));
            // Raised by half its height so that the leaf grows up from the tuft's origin at any
            // scale. At stage 1 it is 0.8 tall and 0.35 * 0.8 * 1.6 = 0.448 wide.
            Prop(tuft, "Leaf", Primitive::Cone, look.leaf, {0, leafScale * 0.5f, 0},
                 {0.35f * leafScale * 1.6f, leafScale, 0.35f * leafScale * 1.6f});
            if (stage == 1)
                Prop(tuft, "Leaf_2", Primitive::Cone, Lerp(look.leaf, WHITE, 0.2f),
                     {0.15f, leafScale * 0.4f, 0.1f}, {0.3f, leafScale * 0.8f, 0.3f}, {0, 0, 25});
            if (stage == 2)
                Prop(tuft, "Produce", look.shape, look.produce,
                     {0, 0.25f + look.size.y * 0.3f, 0.2f}, look.size);
        }
}

void BuildBalloon(GameObject& root) {
    PopupBalloonTimer& timer = root.AddComponent<PopupBalloonTimer>();
    root.GetTransform().SetLocalPosition({0, 2.5f, 0});
    // Open is the starting state and leads on to Idle by itself. Close names no next state, and
    // nothing here leads into it, so it has to be played by name.
    Animator& a = root.AddComponent<Animator>(
        ControllerBuilder("Farm_Balloon")
            .State("Open", 0.3f)
            .Default()
            .Scale({{0, {0.2f, 0.2f, 0.2f}}, {1, {1, 1, 1}}}, Ease::Smooth)
            .Next("Idle")
            .State("Idle", 1, true)
            .State("Close", 0.6f)
            .Scale({{0, {1, 1, 1}}, {1, {0.1f, 0.1f, 0.1f}}}, Ease::Smooth)
            .Build());
    Prop(root, "Balloon", Primitive::Sphere, WHITE, {0, 0, 0}, {1.6f, 1.2f, 0.4f});
    // Moved 0.25 forward, more than half the balloon's depth of 0.4, so that the icon is not
    // buried in the white sphere. The handle is kept so that its colour can be set for the plant.
    timer.rendererIconPopupBalloon =
        &Prop(root, "Icon", Primitive::Sphere, WHITE, {0, 0, -0.25f}, {0.6f, 0.6f, 0.2f});
    timer.textTimer = &root.AddComponent<BalloonText>();
    timer.animatorPopupBalloon = &a;
}

void BuildRain(GameObject& root) {
    ParticleSystem& p = root.AddComponent<ParticleSystem>();
    p.main.startColor = Color::Rgb(120, 190, 255);
    p.main.startLifetime = {0.6f};
    p.main.startSpeed = {6};
    p.main.startSize = {0.15f};
    // At 60 drops a second that each live 0.6 seconds, about 36 are in the air at once.
    p.emission.rateOverTime = 60;
    p.shape.type = ParticleShapeType::Box;
    p.shape.boxSize = {3, 0.1f, 3};
    p.main.gravityModifier = 1;
    root.GetTransform().SetLocalPosition({0, 4, 0});
    // The half turn about x points the emitter down from its height of 4. At speed 6 a drop covers
    // 3.6 units in its 0.6 seconds before gravity adds to that.
    root.GetTransform().SetLocalEulerAngles({180, 0, 0});
    p.Play();
    root.AddComponent<ParticleRainDestroy>();
}

void BuildWind(GameObject& root) {
    ParticleSystem& p = root.AddComponent<ParticleSystem>();
    p.main.startColor = Color::Rgb(170, 230, 120);
    p.main.startLifetime = {0.8f};
    p.main.startSpeed = {3};
    p.main.startSize = {0.25f};
    p.emission.rateOverTime = 40;
    p.Play();
    root.AddComponent<WindParticles>();
}

// Shows three pieces of produce at x -0.6, 0 and 0.6 that rise 3 units, shrink and vanish.
void BuildPick(GameObject& root, int plant) {
    const PlantLook& look = LOOKS[plant];
    for (int i = 0; i < 3; ++i)
        Prop(root, "Picked", look.shape, look.produce, {(i - 1) * 0.6f, 1.5f, 0}, look.size);
    // The clip drives the root's own position from zero, so the place of the effect has to come
    // from its parent.
    root.AddComponent<Animator>(ControllerBuilder("Farm_Pick")
                                    .State("Pick", 1.0f)
                                    .Position({{0, {0, 0, 0}}, {1, {0, 3, 0}}}, Ease::Smooth)
                                    .Scale({{0, {1, 1, 1}}, {1, {0.01f, 0.01f, 0.01f}}})
                                    .Build());
    GameObject* self = &root;
    // The delay equals the Pick state's length of 1 second. Change both together, or the effect is
    // cut short or lingers at its smallest size.
    root.GetEngine().Destroy(*self, 1.0f);
}

// Registers the builders by name and writes the same names into the game manager, which can then
// create plants and effects without knowing how they are built.
void RegisterTemplates(Engine& engine, GameManagerFarm& farm) {
    for (int v = 0; v < F::PLANTS_COUNT; ++v) {
        for (int s = 0; s < 3; ++s) {
            // Plant 2 at stage 1 becomes Farm_Plant_2_S1.
            const std::string name = "Farm_Plant_" + std::to_string(v) + "_S" + std::to_string(s);
            // The plant and stage are captured by value because the builder can run long after
            // these loop variables are gone.
            engine.RegisterTemplate(name, [v, s](GameObject& root) { BuildStage(root, v, s); });
            (s == 0 ? farm.templatesS0 : s == 1 ? farm.templatesS1 : farm.templatesS2)[v] = name;
        }
        const std::string pick = "Farm_Pick_" + std::to_string(v);
        engine.RegisterTemplate(pick, [v](GameObject& root) { BuildPick(root, v); });
        farm.templatesPick[static_cast<size_t>(v)] = pick;
        // The balloon's icon shows a plant by the colour of its produce alone.
        farm.materialsIconPopupBalloon[static_cast<size_t>(v)] = LOOKS[v].produce;
    }
    engine.RegisterTemplate("Farm_Rain", BuildRain);
    engine.RegisterTemplate("Farm_Wind", BuildWind);
    engine.RegisterTemplate("Farm_Balloon", BuildBalloon);
    farm.templateRain = "Farm_Rain";
    farm.templateWind = "Farm_Wind";
    farm.templateBalloon = "Farm_Balloon";
}

// --- The field ---

std::shared_ptr<const AnimatorController> MarkerController() {
    // Fade-in ends at scale 1.3 and fade-out starts there, so playing one after the other does not
    // jump. The state names come from GameManagerFarm, so both sides use the same text.
    static const auto c = ControllerBuilder("Farm_Marker")
                              .State("Idle", 1.2f, true)
                              .Default()
                              .Scale({{0, {1, 1, 1}}, {0.5f, {1.1f, 1.1f, 1.1f}}, {1, {1, 1, 1}}})
                              .State(std::string(G::ANIMATION_PLACE_FADE_IN), 0.3f)
                              .Scale({{0, {1, 1, 1}}, {1, {1.3f, 1.3f, 1.3f}}})
                              .State(std::string(G::ANIMATION_PLACE_FADE_OUT), 0.3f)
                              .Scale({{0, {1.3f, 1.3f, 1.3f}}, {1, {0.6f, 0.6f, 0.6f}}})
                              .Build();
    return c;
}

// Plots 0-5 in the middle page, 6-11 on the right, 12-17 on the left beside the well.
Vec3 PlotPosition(int n) {
    // The page number also indexes DIRECTIONS, where 0 is left, 1 middle and 2 right. The first
    // six plots are on the middle page, the one the camera starts on.
    const int page = n < 6 ? 1 : n < 12 ? 2 : 0;
    const int k = n % 6;
    // Plots sit 2.6 to either side of their page's camera position, and the left page moves 1.6 to
    // the right to make room for the well. Plot 13 has k 1 on page 0, so it lies 4.2 right of that
    // page's centre.
    const float x = G::DIRECTIONS[static_cast<size_t>(page)].x + (k % 2 == 0 ? -2.6f : 2.6f) +
                    (page == 0 ? 1.6f : 0);
    // The integer division puts two plots in each row, at z 13, 8.4 and 3.8. Plot 8 has k 2, so it
    // is at 8.4.
    return {x, 0, 13.0f - (k / 2) * 4.6f};
}

// Makes an empty object with a box to hit; callers hang the visible parts under it, so hiding the
// object hides both.
GameObject& Collider(GameObject& parent, const std::string& name, Vec3 size, Vec3 at) {
    GameObject& o = Group(parent, name, at);
    o.AddComponent<BoxCollider>().size = size;
    return o;
}

// A plot's tap target, which the keyboard reaches too.
GameObject& PlotCollider(GameObject& plot, const std::string& name, Vec3 size, Vec3 at) {
    GameObject& o = Collider(plot, name, size, at);
    o.AddComponent<FocusTarget>();
    return o;
}

// Builds plot n and stores its parts at index n in the game manager's arrays. The same number ends
// the names of the plot and its tap targets, so name and index must stay in step.
void BuildPlot(Scene& scene, GameObject& field, GameManagerFarm& farm, int n) {
    const auto i = static_cast<size_t>(n);
    GameObject& plot = Group(field, Name("Plant_Place_", n), PlotPosition(n));
    (void)scene;
    Prop(plot, "Soil", Primitive::Box, SOIL, {0, 0.1f, 0}, {3.6f, 0.25f, 3.6f}).castShadow = false;
    // The soil's top is at 0.1 + 0.125 = 0.225 and a furrow's at 0.24 + 0.02 = 0.26, so the strips
    // stand just clear of it and do not flicker.
    for (int r = 0; r < 2; ++r)
        Prop(plot, "Furrow", Primitive::Box, SOIL_WET, {0, 0.24f, (r - 0.5f) * 1.3f},
             {3.2f, 0.04f, 0.4f})
            .castShadow = false;
    PlantPlace& place = plot.AddComponent<PlantPlace>();
    farm.plantPlaces[i] = &place;

    // The marker, the pin and the plant's click box cover the same 3.6 by 3.6 area. Only the
    // marker starts active, so an empty plot answers as one to buy for.
    GameObject& marker =
        PlotCollider(plot, Name(F::BUTTON_BUY_PLANT, n), {3.6f, 1.2f, 3.6f}, {0, 0.6f, 0});
    marker.AddComponent<Animator>(MarkerController());
    Prop(marker, "Plus_H", Primitive::Box, MARKER, {0, 0.2f, 0}, {1.4f, 0.2f, 0.4f});
    Prop(marker, "Plus_V", Primitive::Box, MARKER, {0, 0.2f, 0}, {0.4f, 0.2f, 1.4f});
    farm.buttonBuyPlants[i] = &marker;

    GameObject& pin =
        PlotCollider(plot, Name(F::BUTTON_RAIN_PIN_, n), {3.6f, 2.0f, 3.6f}, {0, 1, 0});
    Prop(pin, "Pin_Stick", Primitive::Cylinder, WOOD, {0, 0, 0}, {0.12f, 1.6f, 0.12f});
    Prop(pin, "Pin_Drop", Primitive::Sphere, PIN, {0, 1.0f, 0}, {0.8f, 0.8f, 0.8f});
    Prop(pin, "Pin_Tip", Primitive::Cone, PIN, {0, 1.5f, 0}, {0.5f, 0.6f, 0.5f});
    // Hidden only after its parts are attached, and still reachable through the handle stored
    // next.
    pin.SetActive(false);
    farm.buttonsRainPins[i] = &pin;

    GameObject& click =
        PlotCollider(plot, Name(F::BUTTON_PLANT_CLICK_, n), {3.6f, 1.6f, 3.6f}, {0, 0.8f, 0});
    // Has no visible part: the tap is taken by the box alone, over whatever plant stands there.
    click.SetActive(false);
    farm.buttonsPlantsClick[i] = &click;

    // Empty objects that give the effects a fixed parent in the plot; the builders of rain and
    // balloon set their own height from there, 4 and 2.5.
    farm.rainParticles[i] = &Group(plot, "Rain_Anchor", {});
    farm.windParticles[i] = &Group(plot, "Wind_Anchor", {0, 1, 0});
    farm.balloonPopups[i] = &Group(plot, "Balloon_Anchor", {});
    farm.animatorsPlantPlace[i] = &Group(plot, "Pick_Anchor", {});
}

// Lays out the ground, the plots, the well, the animals and the camera, and leaves in the game
// manager a handle to each part it has to move, show or hide.
void BuildWorld(Scene& scene, GameManagerFarm& farm) {
    GameObject& ground = scene.CreateObject("Farm_Ground");
    // The meadow ends in hills a little past the fence, so the sky shows over them.
    Prop(ground, "Meadow", Primitive::Plane, MEADOW, {0, 0, 2}, {80, 1, 44}).castShadow = false;
    // Centres are 16 apart and each hill is 24 wide, so neighbours overlap into one ridge. The odd
    // ones stand 2 further back in the second colour.
    for (int k = 0; k < 4; ++k)
        Prop(ground, Name("Hill_", k), Primitive::Sphere, k % 2 ? HILL_FAR : HILL,
             {-24.0f + k * 16.0f, -2.2f, 25.0f + (k % 2) * 2.0f}, {24, 6, 5})
            .castShadow = false;
    // Lifted by 0.01 so that it does not share a plane with the meadow and flicker against it.
    Prop(ground, "Path", Primitive::Plane, PATH, {0, 0.01f, 1.5f}, {60, 1, 2}).castShadow = false;
    // Posts stand every 6 units from -18 to 18; the rail is 40 long and so runs 2 past the last
    // post at each end.
    for (int k = -3; k <= 3; ++k)
        Prop(ground, "Fence_Post", Primitive::Box, FENCE, {k * 6.0f, 0.6f, 17}, {0.3f, 1.2f, 0.3f});
    Prop(ground, "Fence_Rail", Primitive::Box, FENCE, {0, 0.9f, 17}, {40, 0.15f, 0.12f});
    GameObject& field = scene.CreateObject("Farm_Field");
    for (int n = 0; n < F::PLOTS_COUNT; ++n) BuildPlot(scene, field, farm, n);

    // The well, on the left page.
    GameObject& well =
        Collider(ground, std::string(G::WATERWELL), {2.6f, 3.5f, 2.6f}, {-13.5f, 1.5f, 8});
    // Positions count from the collider's centre, 1.5 above the ground. The wall's centre is thus
    // at 0.7 and, being 1.4 tall, it stands on the ground.
    Prop(well, "Well_Wall", Primitive::Cylinder, Color::Rgb(190, 190, 200), {0, -0.8f, 0},
         {2.4f, 1.4f, 2.4f});
    Prop(well, "Well_Water", Primitive::Cylinder, WATER, {0, -0.05f, 0}, {2.0f, 0.05f, 2.0f});
    Prop(well, "Well_Post_L", Primitive::Box, WOOD, {-1.1f, 0.6f, 0}, {0.2f, 2.4f, 0.2f});
    Prop(well, "Well_Post_R", Primitive::Box, WOOD, {1.1f, 0.6f, 0}, {0.2f, 2.4f, 0.2f});
    Prop(well, "Well_Roof", Primitive::Cone, ROOF, {0, 2.2f, 0}, {3.0f, 1.0f, 3.0f});
    // The animator moves this group and the bucket's mesh just follows. The clip starts and ends
    // at y 1.2, the group's own height, so the bucket returns to where it rested.
    GameObject& bucket = Group(well, "Well_Bucket", {0, 1.2f, 0});
    Prop(bucket, "Bucket", Primitive::Cylinder, WOOD_DARK, {}, {0.5f, 0.5f, 0.5f});
    Animator& wellMotion = bucket.AddComponent<Animator>(
        ControllerBuilder("Farm_Well")
            .State("Idle", 1, true)
            .Default()
            .State(std::string(G::STATE_WELL_MOVE), 1.2f)
            .Position({{0, {0, 1.2f, 0}}, {0.5f, {0, -0.6f, 0}}, {1, {0, 1.2f, 0}}}, Ease::Smooth)
            .Next("Idle")
            .Build());
    // The bucket waits in Idle until the move state is played by name, then goes back to Idle
    // after 1.2 seconds.
    farm.annimatorsWaterWell.push_back(&wellMotion);

    // Chickens and a pig by the fence.
    GameObject& chickens = Group(ground, "Chickens", {});
    // The two stand at x -3 and 5, at z 15.5, just in front of the fence at 17.
    for (int k = 0; k < 2; ++k) {
        GameObject& c =
            Collider(chickens, Name("Chicken_", k), {1, 1, 1}, {-3.0f + k * 8.0f, 0.5f, 15.5f});
        Prop(c, "Body", Primitive::Sphere, WHITE, {}, {0.8f, 0.7f, 0.9f});
        Prop(c, "Comb", Primitive::Sphere, Color::Rgb(230, 60, 50), {0, 0.45f, 0.3f},
             {0.2f, 0.2f, 0.2f});
    }
    // The group is stored rather than single birds, so one handle reaches them all.
    farm.chickensObj = &chickens;
    GameObject& pigs = Group(ground, "Pigs", {});
    GameObject& pig = Collider(pigs, "Pig_0", {1.4f, 1, 1}, {9, 0.5f, 15.5f});
    Prop(pig, "Body", Primitive::Sphere, COW_PINK, {}, {1.4f, 0.9f, 1.0f});
    farm.pigsObj = &pigs;

    GameObject& light = scene.CreateObject("Farm_Light");
    (void)light;

    GameObject& cam = scene.CreateObject("Main_Camera");
    // The tag marks this as the scene's main camera for code that looks it up that way.
    cam.SetTag(Camera::MAIN_CAMERA_TAG);
    cam.GetTransform().SetLocalPosition(G::DIRECTIONS[1]);
    cam.GetTransform().SetLocalEulerAngles({58, 0, 0});
    Camera& camera = cam.AddComponent<Camera>();
    camera.backgroundColor = SKY;
    camera.fitCanvas = true;
    // The opening must end where the camera rests, so both use the middle page's entry. It starts
    // 8 higher and 6 further back and glides in over 1.2 seconds.
    const Vec3 p = G::DIRECTIONS[1];
    Animator& opening = cam.AddComponent<Animator>(
        ControllerBuilder("Farm_Camera")
            .State("Opening", 1.2f)
            .Default()
            .Position({{0, {p.x, p.y + 8, p.z - 6}}, {1, p}}, Ease::Smooth)
            .Next("Idle")
            .State("Idle", 1, true)
            .Build());
    // Given the same animator as the game manager, so both work on the one that plays the opening.
    cam.AddComponent<StateFarmCameraIdle>().animator = &opening;
    farm.mainCamera = &cam;
    farm.animatorMainCamera = &opening;
}

// --- The canvas ---

Button& CanvasButton(GameObject& canvas, std::string_view name, Rect r, Color color,
                     std::string_view icon) {
    // Added before the button so that it is drawn behind it, 10 lower and 22% darker, and looks
    // like a raised edge. It is a child of the canvas, so it stays put while the button animates.
    AddImage(canvas, std::string(name) + "_Lip", {r.x, r.y - 10, r.width, r.height}, "rounded",
             Lerp(color, Color{0, 0, 0, 1}, 0.22f));
    GameObject& o = Place(canvas, name, r).GetGameObject();
    o.AddComponent<Image>("rounded", color);
    Button& b = o.AddComponent<Button>();
    o.AddComponent<Animator>(FormButtonController());
    // A margin of 18% on each side leaves 64% for the icon: on a 170 button it starts at 30.6 and
    // is 108.8 wide.
    AddImage(o, "Icon", {r.width * 0.18f, r.height * 0.18f, r.width * 0.64f, r.height * 0.64f},
             std::string(icon), WHITE);
    return b;
}

// Made for the shop button, which can rock to draw the eye. The rocking state loops and has no
// next state, so it goes on until another is played; Click leads back to idle.
std::shared_ptr<const AnimatorController> ShopButtonController() {
    static const auto c =
        ControllerBuilder("Farm_Shop_Button")
            .State(std::string(G::STATE_IDLE), 1, true)
            .Default()
            .State(std::string(G::STATE_SHOP_BOUNCE), 0.8f, true)
            .Rotation({{0, {0, 0, -8}}, {0.5f, {0, 0, 8}}, {1, {0, 0, -8}}}, Ease::Smooth)
            .State("Click", 0.2f)
            .Scale({{0, {1, 1, 1}}, {0.5f, {0.9f, 0.9f, 1}}, {1, {1, 1, 1}}})
            .Next(std::string(G::STATE_IDLE))
            .Build();
    return c;
}

// Builds the screen layer from back to front: bars, forms, hint, loading cover. Later children are
// drawn over earlier ones, so moving a block changes what covers what.
void BuildCanvas(Scene& scene, MainFarm& root, GameManagerFarm& farm, EventsManagerFarm& events,
                 FormsManagerFarm& forms, HintFarm& hint) {
    GameObject& canvas = scene.CreateObject("Canvas_Farm");
    canvas.AddComponent<Canvas>();
    // Top bar: coins and the water gauge, moved down under a banner once one shows.
    RectTransform& header = AddBannerHeader(canvas);
    GameObject& top = header.GetGameObject();
    BannerAdMiniGame& banner = root.GetGameObject().AddComponent<BannerAdMiniGame>();
    banner.transformHeader = &header;
    banner.y = BANNER_ROOM;
    root.bannerAdMiniGame = &banner;
    // Heights count up from the bottom of the 1920 reference: 1760 + 120 leaves 40 free at the
    // top, as much as the bottom bar leaves below.
    AddImage(top, "Bar_Coins", {40, 1760, 440, 120}, "rounded", PANEL);
    AddImage(top, "Icon_Coins", {56, 1772, 96, 96}, "coin", WHITE);
    farm.textCoins = &AddText(top, "Text_Coins", {160, 1760, 300, 120}, "0", 64, INK, true);
    AddImage(top, "Bar_Water", {520, 1760, 520, 120}, "rounded", PANEL);
    AddImage(top, "Icon_Water", {536, 1772, 96, 96}, "water", WHITE);
    GameObject& gauge = Place(top, "Slider_Water", {650, 1800, 220, 40}).GetGameObject();
    AddImage(gauge, "Track", {0, 0, 220, 40}, "rounded", TRACK);
    RectTransform& fill = Place(gauge, "Fill", {0, 0, 0, 0});  // the slider sizes it
    fill.GetGameObject().AddComponent<Image>("rounded", NEED_WATER);
    Slider& slider = gauge.AddComponent<Slider>();
    // The gauge only displays the water, so it must not take drags.
    slider.interactable = false;
    slider.fillRect = &fill;
    // With the range in units of water, the amount can be set as it is, without turning it into a
    // fraction.
    slider.SetRange(0, G::MAX_WATER_VALUE);
    farm.sliderWater = &slider;
    farm.textWater = &AddText(top, "Text_Water", {880, 1760, 150, 120}, "", 48, INK, true);

    // Bottom bar.
    CanvasButton(canvas, "Button_Back", {40, 40, 170, 170}, ORANGE_BUTTON, "heart");
    CanvasButton(canvas, "Button_Left", {250, 40, 170, 170}, PURPLE_BUTTON, "games");
    Button& shop =
        CanvasButton(canvas, "Button_Farm_Shop", {455, 40, 170, 170}, GREEN_BUTTON, "vegetables");
    // Replaces the controller CanvasButton has just set. The animator itself stays the same, so
    // the handle stored next is to the one that now has the bounce state.
    shop.GetGameObject().GetComponent<Animator>()->SetController(ShopButtonController());
    farm.animatorButtonShop = shop.GetGameObject().GetComponent<Animator>();
    CanvasButton(canvas, "Button_Right", {660, 40, 170, 170}, PURPLE_BUTTON, "games");
    CanvasButton(canvas, "Button_How_To_Play", {870, 40, 170, 170}, NEED_WATER, "star");

    // Spans the whole reference area and comes after the bars, so an open form can cover them.
    forms.parentCanvasForms = &Place(canvas, "Forms", {0, 0, REFERENCE_WIDTH, REFERENCE_HEIGHT});

    // The hint above the forms.
    GameObject& hintHolder = canvas.CreateChild("Hint_Farm_Holder");
    GameObject& panel = Place(canvas, "Hint_Panel", Hint::PANEL_RECT).GetGameObject();
    panel.AddComponent<Image>("rounded", PANEL);
    hint.hint = &panel;
    hint.hintIcon = &AddImage(panel, "Hint_Icon", {20, 20, 100, 100}, "coin", WHITE);
    Text& hintText = AddText(panel, "Text_Hint", {140, 10, 840, 120}, "", 40, INK);
    // Long hints may shrink from size 40, but not below 36, to fit the panel.
    hintText.bestFit = true;
    hintText.bestFitMinSize = 36;
    hint.hintText = &hintText;
    hint.hintAnimator = &panel.AddComponent<Animator>(HintPanelController());
    // Hidden once its parts are wired, so the scene opens without a hint; the hint component keeps
    // the handle to show it.
    panel.SetActive(false);
    (void)hintHolder;

    // Added last so that it covers bars, forms and hint alike.
    farm.loadingObj = &BuildLoadingOverlay(canvas, "Loading_Farm");
    // Runs after the buttons above have been made. Forms are not open yet, so their buttons are
    // not among these.
    events.BindButtons(canvas);
}

// Builds the scene in an order that matters: components first, then the links between them, then
// templates, world, events, forms and canvas. Each step uses what the earlier ones left, so a new
// step belongs after whatever it reads.
void BuildFarm(Scene& scene) {
    Engine& engine = scene.GetEngine();
    GameObject& rootObject = scene.CreateObject("Farm_Root");
    MainFarm& root = rootObject.AddComponent<MainFarm>();
    GameManagerFarm& farm = rootObject.AddComponent<GameManagerFarm>();
    rootObject.AddComponent<SwipeDetector>();
    AudioManagerFarm& audio = rootObject.AddComponent<AudioManagerFarm>();
    audio.audioSrc = &rootObject.AddComponent<AudioSource>();
    // On a child object of its own, so the background sound and the effects are separate sources
    // with separate clips and volumes.
    audio.audioIntroSrc = &rootObject.CreateChild("Farm_Ambience").AddComponent<AudioSource>();
    audio.UseDefaultClips(engine.Module<AudioClips>());
    FormsManagerFarm& forms = rootObject.AddComponent<FormsManagerFarm>();
    EventsManagerFarm& events = rootObject.AddComponent<EventsManagerFarm>();
    HintFarm& hint = rootObject.AddComponent<HintFarm>();
    hint.audioHint = &rootObject.CreateChild("Farm_Hint_Audio")
                          .AddComponent<AudioSource>(engine.Module<AudioClips>().Get("hint"));
    root.audioManager = &audio;
    root.gameManager = &farm;
    root.formsManager = &forms;
    root.eventsManager = &events;
    root.hint = &hint;
    farm.main = &root;
    for (auto& plot : farm.plantPlaces) (void)plot;

    // Writes the template names into the game manager while the scene is still being built, so
    // they are there before play begins.
    RegisterTemplates(engine, farm);
    RegisterFarmForms(engine, forms);
    BuildWorld(scene, farm);
    // BuildPlot gets no root, so the plots are linked to it here, once BuildWorld has filled the
    // array.
    for (auto& plot : farm.plantPlaces)
        if (PlantPlace* p = plot.Get()) p->main = &root;
    // Must come before BuildCanvas, which binds its buttons to this dispatcher, and before the
    // forms, which are handed it on the next line.
    events.Initialize(root);
    forms.Initialize(events);
    forms.hint = &hint;
    // Comes last because it fills in handles on the root, the game manager, the forms and the
    // hint, and binds buttons to a dispatcher that must have its table.
    BuildCanvas(scene, root, farm, events, forms, hint);
}

}  // namespace

// Only registers the builder; BuildFarm is passed as a function and not called here. Calling this
// again returns early, so the scene is not registered twice.
void RegisterFarmScene(Engine& engine) {
    if (engine.HasScene(SCENE_FARM)) return;
    engine.RegisterScene(std::string(SCENE_FARM), FARM_BUILD_INDEX, BuildFarm);
}

}  // namespace mb
