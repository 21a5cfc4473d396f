// The coop's room seen from its door: a wooden back wall with three shelves of three nests, read
// like a page (nest 1 top left, nest 9 bottom right), a straw floor where two hens stroll, and
// the egg target up by the egg counter.
#include <string>

#include "coop/chicken_in_nest_animations.h"
#include "coop/coop_content.h"
#include "coop/main_prefs_coop.h"
#include "core/world_kit.h"
#include "platform/engine/appearance.h"
#include "platform/engine/camera.h"
#include "platform/engine/keyboard_focus.h"
#include "platform/engine/physics.h"

namespace mb {

namespace {

using P = MainPrefsCoop;

constexpr Color WALL = Color::Rgb(222, 170, 112);
constexpr Color WALL_PLANK = Color::Rgb(206, 152, 96);
constexpr Color BEAM = Color::Rgb(160, 104, 62);
constexpr Color SHELF = Color::Rgb(176, 116, 68);
constexpr Color FLOOR = Color::Rgb(240, 206, 120);
constexpr Color STRAW = Color::Rgb(250, 222, 130);
constexpr Color NEST = Color::Rgb(196, 140, 70);
constexpr Color NEST_RIM = Color::Rgb(214, 160, 84);
constexpr Color EGG = Color::Rgb(255, 244, 226);
constexpr Color EGG_BROWN = Color::Rgb(244, 214, 176);
constexpr Color MARKER = Color::Rgb(112, 200, 96);
constexpr Color MARKER_RING = Color::Rgb(255, 255, 255);
constexpr Color WINDOW = Color::Rgb(170, 220, 255);

constexpr float NEST_X[3] = {-1.45f, 0, 1.45f};
constexpr float SHELF_Y[3] = {4.3f, 2.8f, 1.3f};
constexpr float NEST_Z = 1.0f;
// The floor is the ground (height 0), which the renderer paints before anything standing, so the
// wall, its planks and the beams start at it: reaching below it they would cover the straw.
constexpr float FLOOR_Y = 0;
constexpr float WALL_HEIGHT = 9;
constexpr float WALL_MIDDLE = FLOOR_Y + WALL_HEIGHT / 2;
// Eggs sit under a small node so that they start with a local x scale well above the count
// threshold: the shrink from 60 to 6 is a flight of about two thirds of a second.
constexpr float EGG_HOLDER_SCALE = 0.0055f;
constexpr float EGG_START_SCALE = 60;

using world_kit::Prop;

using world_kit::Group;

Vec3 NestAt(int place) {
    const int i = place - 1;
    return {NEST_X[i % 3], SHELF_Y[i / 3], NEST_Z};
}

// --- Room ---

void BuildCamera(Scene& scene) {
    GameObject& cam = scene.CreateObject(std::string(P::MAIN_CAMERA));
    cam.GetTransform().SetLocalPosition({0, 3.4f, -6.2f});
    cam.GetTransform().SetLocalEulerAngles({4, 0, 0});
    cam.SetTag(Camera::MAIN_CAMERA_TAG);
    Camera& camera = cam.AddComponent<Camera>();
    camera.fieldOfView = 60;
    // The room fills the whole view; behind it is the wall's own colour, so that a hair-line gap
    // between two triangles of the big back wall never shows a light seam.
    camera.backgroundColor = WALL;
    camera.fitCanvas = true;
}

void BuildRoom(Scene& scene) {
    GameObject& room = scene.CreateObject("Coop_Room");
    Prop(room, "Back_Wall", Primitive::Box, WALL, {0, WALL_MIDDLE, 1.9f}, {9, WALL_HEIGHT, 0.2f});
    for (int i = 0; i < 7; ++i)
        Prop(room, "Plank_" + std::to_string(i), Primitive::Box, WALL_PLANK,
             {-3.6f + 1.2f * static_cast<float>(i), WALL_MIDDLE, 1.78f},
             {0.05f, WALL_HEIGHT, 0.04f});
    Prop(room, "Window", Primitive::Box, WINDOW, {0, 5.75f, 1.76f}, {1.6f, 0.7f, 0.05f}).unlit =
        true;
    Prop(room, "Window_Bar", Primitive::Box, BEAM, {0, 5.75f, 1.72f}, {0.08f, 0.74f, 0.05f});
    Prop(room, "Beam_Left", Primitive::Box, BEAM, {-2.45f, WALL_MIDDLE, 1.3f},
         {0.22f, WALL_HEIGHT, 0.22f});
    Prop(room, "Beam_Right", Primitive::Box, BEAM, {2.45f, WALL_MIDDLE, 1.3f},
         {0.22f, WALL_HEIGHT, 0.22f});
    for (int s = 0; s < 3; ++s)
        Prop(room, "Shelf_" + std::to_string(s), Primitive::Box, SHELF,
             {0, SHELF_Y[s] - 0.08f, NEST_Z}, {4.7f, 0.14f, 1.3f})
            .castShadow = false;  // blobs of shelved things on the floor would look lost
    GameObject& floor = Group(room, "Coop_Floor", {0, FLOOR_Y, 0});
    Prop(floor, "Floor", Primitive::Plane, FLOOR, {0, 0, 0}, {12, 1, 8}).castShadow = false;
    for (int i = 0; i < 9; ++i)
        Prop(
            floor, "Straw_" + std::to_string(i), Primitive::Box, STRAW,
            {-2.4f + 0.6f * static_cast<float>(i), 0.01f, -0.6f + 0.3f * static_cast<float>(i % 3)},
            {0.5f, 0.02f, 0.06f}, {0, 20.0f * static_cast<float>(i % 4), 0})
            .castShadow = false;
}

// --- Nests, chickens and markers ---

// Returns the node eggs are placed under.
GameObject& BuildNest(GameObject& parent, int place) {
    GameObject& nest =
        Group(parent, std::string(P::PREFIX_NEST) + std::to_string(place), NestAt(place));
    MeshRenderer* parts[] = {
        &Prop(nest, "Nest_Bowl", Primitive::Cylinder, NEST, {0, 0.12f, 0}, {1.05f, 0.24f, 0.95f}),
        &Prop(nest, "Nest_Rim", Primitive::Cylinder, NEST_RIM, {0, 0.24f, 0}, {1.1f, 0.06f, 1.0f}),
        &Prop(nest, "Nest_Straw", Primitive::Cylinder, STRAW, {0, 0.26f, 0},
              {0.86f, 0.04f, 0.78f})};
    for (MeshRenderer* part : parts) part->castShadow = false;  // on a shelf, like the shelves
    GameObject& eggs = Group(nest, "Nest_Eggs_" + std::to_string(place), {0, 0.34f, -0.05f});
    eggs.GetTransform().SetLocalScale({EGG_HOLDER_SCALE, EGG_HOLDER_SCALE, EGG_HOLDER_SCALE});
    return eggs;
}

ChickenInNestAnimations& BuildNestChicken(GameObject& parent, int place, GameObject& eggs) {
    GameObject& collider = Group(
        parent, std::string(P::PREFIX_COLLIDER_CHICKEN) + std::to_string(place), NestAt(place));
    BoxCollider& box = collider.AddComponent<BoxCollider>();
    box.center = {0, 0.55f, 0};
    box.size = {1.2f, 1.1f, 1.0f};
    collider.AddComponent<FocusTarget>();
    GameObject& chicken =
        Group(collider, std::string(P::PREFIX_CHICKEN) + std::to_string(place), {0, 0.18f, 0});
    Animator& rise = chicken.AddComponent<Animator>(ChickenUpDownStates());
    GameObject& body = Group(chicken, std::string(P::CHICKEN_BODY), {});
    BuildSittingChicken(body);
    Animator& lays = body.AddComponent<Animator>(ChickenLaysStates());
    ChickenInNestAnimations& nesting = chicken.AddComponent<ChickenInNestAnimations>();
    nesting.animatorChicken = &lays;
    nesting.animatorChickenUpDown = &rise;
    nesting.transformNest = &eggs;
    // Place 1 is always there; the others wait until bought.
    if (place != 1) collider.SetActive(false);
    return nesting;
}

// A green disc with a white plus over an unbought nest; it fades to faint when the player cannot
// buy it yet, and back in when tapped.
std::shared_ptr<const AnimatorController> MarkerStates() {
    static const auto controller =
        ControllerBuilder("Buy_Marker")
            .State(std::string(P::ANIMATION_PLACE_FADE_IN), 1.2f, LOOP)
            .Default()
            .Calm(CalmMotion::Pulse)
            .Alpha("Marker_Disc", {{0, 1}, {1, 1}})
            .Alpha("Marker_Plus_H", {{0, 1}, {1, 1}})
            .Alpha("Marker_Plus_V", {{0, 1}, {1, 1}})
            .Scale({{0, {1, 1, 1}}, {0.5f, {1.08f, 1.08f, 1.08f}}, {1, {1, 1, 1}}}, Ease::Smooth)
            .State(std::string(P::ANIMATION_PLACE_FADE_OUT), 1.0f)
            .Alpha("Marker_Disc", {{0, 1}, {1, 0.35f}})
            .Alpha("Marker_Plus_H", {{0, 1}, {1, 0.35f}})
            .Alpha("Marker_Plus_V", {{0, 1}, {1, 0.35f}})
            .Scale({{0, {1, 1, 1}}, {1, {0.9f, 0.9f, 0.9f}}}, Ease::Smooth)
            .Build();
    return controller;
}

void BuildMarker(GameObject& parent, int place) {
    GameObject& marker = Group(parent, std::string(P::PREFIX_BUY_CHICKEN) + std::to_string(place),
                               NestAt(place) + Vec3{0, 0.75f, -0.3f});
    Prop(marker, "Marker_Disc", Primitive::Sphere, MARKER, {}, {0.7f, 0.7f, 0.08f}).castShadow =
        false;
    for (const auto& [name, size] : {std::pair{"Marker_Plus_H", Vec3{0.4f, 0.1f, 0.04f}},
                                     std::pair{"Marker_Plus_V", Vec3{0.1f, 0.4f, 0.04f}}}) {
        MeshRenderer& bar = Prop(marker, name, Primitive::Box, MARKER_RING, {0, 0, -0.05f}, size);
        bar.unlit = true;
        bar.castShadow = false;
    }
    BoxCollider& box = marker.AddComponent<BoxCollider>();
    box.center = {0, -0.25f, 0.2f};
    box.size = {1.2f, 1.2f, 0.6f};
    marker.AddComponent<FocusTarget>();
    marker.AddComponent<Animator>(MarkerStates());
}

// --- Hens on the floor ---

std::shared_ptr<const AnimatorController> WalkerStates() {
    static const auto controller = ControllerBuilder("Coop_Walker")
                                       .State(std::string(P::ANIMATION_CHICKEN_WALK), 4.0f, LOOP)
                                       .Default()
                                       .Position({{0, {-0.5f, 0, 0}},
                                                  {0.25f, {0, 0.04f, 0}},
                                                  {0.5f, {0.5f, 0, 0}},
                                                  {0.75f, {0, 0.04f, 0}},
                                                  {1, {-0.5f, 0, 0}}},
                                                 Ease::Smooth)
                                       .Rotation({{0, {0, 90, 0}},
                                                  {0.45f, {0, 90, 0}},
                                                  {0.55f, {0, -90, 0}},
                                                  {0.95f, {0, -90, 0}},
                                                  {1, {0, 90, 0}}})
                                       .Build();
    return controller;
}

void BuildWalkers(GameObject& walkers) {
    // Under the bottom shelf, right of the Home button, where the whole hen is in view.
    const Vec3 at[] = {{0.1f, FLOOR_Y, -0.2f}, {1.45f, FLOOR_Y, 0.3f}};
    for (int i = 0; i < 2; ++i) {
        GameObject& spot = Group(walkers, "Walker_Spot_" + std::to_string(i), at[i]);
        GameObject& hen = Group(spot, "Walker_" + std::to_string(i), {});
        hen.GetTransform().SetLocalScale({0.8f, 0.8f, 0.8f});
        BuildSittingChicken(hen);
        hen.AddComponent<Animator>(WalkerStates());
    }
}

void BuildEgg(GameObject& root, Color color) {
    root.GetTransform().SetLocalScale({EGG_START_SCALE, EGG_START_SCALE, EGG_START_SCALE});
    MeshRenderer& shell = Prop(root, "Egg_Shell", Primitive::Sphere, color, {}, {1, 1.3f, 1});
    shell.castShadow = false;
}

}  // namespace

CoopWorldParts BuildCoopWorld(Scene& scene) {
    CoopWorldParts parts;
    BuildCamera(scene);
    BuildRoom(scene);
    GameObject& nests = scene.CreateObject("Nests");
    GameObject& chickens = scene.CreateObject(std::string(P::CHICKENS_IN_NEST));
    GameObject& markers = scene.CreateObject(std::string(P::BUY_CHICKEN_PLACES));
    for (int place = 1; place <= 9; ++place) {
        GameObject& eggs = BuildNest(nests, place);
        parts.chickens.push_back(&BuildNestChicken(chickens, place, eggs));
        if (place > 1) BuildMarker(markers, place);
    }
    GameObject& walkers = scene.CreateObject(std::string(P::CHICKENS_IN_COOP));
    BuildWalkers(walkers);
    // Up by the egg counter at the top right of the screen, nearer the eye than the nests.
    GameObject& target = scene.CreateObject(std::string(P::EGG_TARGET));
    target.GetTransform().SetLocalPosition({1.05f, 5.55f, -2.4f});
    parts.chickensInNest = &chickens;
    parts.chickensInCoop = &walkers;
    parts.buyPlaces = &markers;
    parts.eggTarget = &target;
    return parts;
}

void RegisterCoopEggTemplates(Engine& engine) {
    engine.RegisterTemplate(std::string(P::TEMPLATE_EGG_1),
                            [](GameObject& root) { BuildEgg(root, EGG); });
    engine.RegisterTemplate(std::string(P::TEMPLATE_EGG_2), [](GameObject& root) {
        BuildEgg(root, EGG_BROWN);
        root.GetTransform().SetLocalPosition({28, 0, 10});
    });
}

}  // namespace mb
