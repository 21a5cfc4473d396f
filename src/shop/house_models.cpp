// Every model stands on its place's origin with its front to -z (towards the yard's camera).
#include "shop/house_models.h"
#include "core/world_kit.h"

#include <array>
#include <string>

#include "core/main_prefs.h"
#include "platform/engine/appearance.h"
#include "platform/engine/keyboard_focus.h"
#include "platform/engine/physics.h"
#include "shop/shop.h"

namespace mb {

namespace {

constexpr Color WHITE = Color::Rgb(252, 250, 244);
constexpr Color GLASS = Color::Rgb(150, 214, 250);
constexpr Color DARK_WOOD = Color::Rgb(140, 92, 52);
constexpr Color STONE = Color::Rgb(170, 170, 176);

constexpr std::array<HouseLook, CustomizeMainScene::HOUSE_COUNT> HOUSES = {{
    {"Cottage", Color::Rgb(236, 96, 80), Color::Rgb(250, 244, 232), WHITE, DARK_WOOD},
    {"Town house", Color::Rgb(110, 160, 230), Color::Rgb(70, 76, 96), WHITE, WHITE, true},
    {"Log cabin", Color::Rgb(176, 116, 64), Color::Rgb(96, 170, 84), DARK_WOOD, DARK_WOOD},
    {"Barn", Color::Rgb(246, 200, 80), Color::Rgb(206, 64, 56), Color::Rgb(206, 64, 56), WHITE},
    {"Stone cottage", STONE, Color::Rgb(80, 120, 200), DARK_WOOD, Color::Rgb(120, 120, 128)},
    {"Porch house", Color::Rgb(250, 170, 190), Color::Rgb(150, 100, 200), WHITE, WHITE},
    {"Villa", Color::Rgb(150, 214, 140), Color::Rgb(250, 150, 60), WHITE, WHITE, true},
    {"Manor", Color::Rgb(248, 244, 236), Color::Rgb(200, 60, 70), Color::Rgb(120, 80, 170),
     Color::Rgb(230, 190, 80), true},
}};

constexpr std::array<WindmillLook, CustomizeMainScene::WINDMILL_COUNT> WINDMILLS = {{
    {"Classic", Color::Rgb(246, 236, 214), Color::Rgb(236, 96, 80), WHITE, 4},
    {"Wooden", Color::Rgb(176, 116, 64), Color::Rgb(90, 70, 60), Color::Rgb(246, 226, 180), 4},
    {"Rainbow", STONE, Color::Rgb(80, 120, 200), Color::Rgb(255, 120, 140), 6},
}};

// The rainbow windmill's sails, one colour each.
constexpr std::array<Color, 6> RAINBOW = {Color::Rgb(255, 110, 110), Color::Rgb(255, 176, 70),
                                          Color::Rgb(250, 226, 80),  Color::Rgb(120, 210, 110),
                                          Color::Rgb(100, 170, 250), Color::Rgb(180, 130, 240)};

using world_kit::Prop;

void Flat(MeshRenderer& m) {
    m.castShadow = false;
}

// A pitched roof of two slabs over walls `width` wide and `depth` deep whose top is at `top`.
void GableRoof(GameObject& root, const std::string& name, float width, float depth, float top,
               Color color, float x = 0) {
    const float slab = width * 0.68f;
    Flat(Prop(root, name + "_West", Primitive::Box, color, {x - width * 0.26f, top + 0.45f, 0},
              {slab, 0.16f, depth + 0.3f}, {0, 0, 38}));
    Flat(Prop(root, name + "_East", Primitive::Box, color, {x + width * 0.26f, top + 0.45f, 0},
              {slab, 0.16f, depth + 0.3f}, {0, 0, -38}));
    // The gable ends under the slabs.
    Prop(root, name + "_Gable", Primitive::HexPrism, color, {x, top + 0.1f, 0},
         {width * 0.55f, 0.6f, depth * 0.98f}, {90, 0, 0});
}

void Window(GameObject& root, const std::string& name, Vec3 at, Color frame, float size = 0.6f) {
    Flat(Prop(root, name + "_Frame", Primitive::Box, frame, at + Vec3{0, 0, -0.005f},
              {size + 0.12f, size + 0.12f, 0.04f}));
    Flat(Prop(root, name, Primitive::Box, GLASS, at + Vec3{0, 0, -0.02f}, {size, size, 0.04f}));
}

void Door(GameObject& root, Vec3 at, Color color, Vec2 size = {0.8f, 1.3f}) {
    Flat(Prop(root, "Door", Primitive::Box, color, at + Vec3{0, size.y / 2, 0},
              {size.x, size.y, 0.05f}));
}

void Walls(GameObject& root, const HouseLook& look, Vec3 size, float x = 0,
           const std::string& name = "Walls") {
    Prop(root, name, Primitive::Box, look.wall, {x, size.y / 2, 0}, size);
}

void Chimney(GameObject& root, Vec3 at, Color color) {
    Prop(root, "Chimney", Primitive::Box, color, at, {0.35f, 0.9f, 0.35f});
}

void Tower(GameObject& root, const std::string& name, Vec3 at, float width, float height,
           Color wall, Color roof) {
    Prop(root, name, Primitive::Cylinder, wall, at + Vec3{0, height / 2, 0},
         {width, height, width});
    Prop(root, name + "_Roof", Primitive::Cone, roof, at + Vec3{0, height + 0.55f, 0},
         {width * 1.25f, 1.1f, width * 1.25f});
}

// --- Houses ---

void Cottage(GameObject& r, const HouseLook& l) {
    Walls(r, l, {3.0f, 2.2f, 2.4f});
    GableRoof(r, "Roof", 3.0f, 2.4f, 2.2f, l.roof);
    Door(r, {0.5f, 0, -1.21f}, l.door);
    Window(r, "Window", {-0.7f, 1.3f, -1.2f}, l.trim);
    Chimney(r, {0.9f, 3.0f, 0.4f}, l.trim);
}

void TownHouse(GameObject& r, const HouseLook& l) {
    Walls(r, l, {2.6f, 3.6f, 2.4f});
    GableRoof(r, "Roof", 2.6f, 2.4f, 3.6f, l.roof);
    Door(r, {0, 0, -1.21f}, l.door);
    for (int row = 0; row < 2; ++row)
        for (int side = -1; side <= 1; side += 2) {
            if (row == 0) {
                Window(r, "Window_Low_" + std::to_string(side + 1), {0.85f * side, 1.2f, -1.2f},
                       l.trim, 0.5f);
            } else {
                Window(r, "Window_High_" + std::to_string(side + 1), {0.7f * side, 2.7f, -1.2f},
                       l.trim, 0.55f);
            }
        }
    Flat(Prop(r, "Ledge", Primitive::Box, l.trim, {0, 1.85f, -1.22f}, {2.7f, 0.12f, 0.06f}));
}

void LogCabin(GameObject& r, const HouseLook& l) {
    for (int i = 0; i < 6; ++i)
        Prop(r, "Log_" + std::to_string(i), Primitive::Cylinder,
             i % 2 ? l.wall : Lerp(l.wall, DARK_WOOD, 0.3f), {0, 0.18f + 0.36f * i, 0},
             {0.4f, 3.3f, 2.3f}, {0, 0, 90});
    GableRoof(r, "Roof", 3.2f, 2.4f, 2.1f, l.roof);
    Door(r, {-0.6f, 0, -1.22f}, l.door, {0.8f, 1.4f});
    Window(r, "Window", {0.7f, 1.25f, -1.22f}, l.trim, 0.55f);
    Chimney(r, {-1.0f, 3.0f, 0.3f}, STONE);
}

void Barn(GameObject& r, const HouseLook& l) {
    Walls(r, l, {3.6f, 2.6f, 2.8f});
    GableRoof(r, "Roof", 3.6f, 2.8f, 2.6f, l.roof);
    Door(r, {0, 0, -1.41f}, l.door, {1.6f, 1.8f});
    for (float tilt : {40.0f, -40.0f})
        Flat(Prop(r, tilt > 0 ? "Door_Brace_A" : "Door_Brace_B", Primitive::Box, l.trim,
                  {0, 0.9f, -1.45f}, {2.2f, 0.12f, 0.04f}, {0, 0, tilt}));
    Window(r, "Loft", {0, 2.55f, -1.4f}, l.trim, 0.5f);
}

void StoneCottage(GameObject& r, const HouseLook& l) {
    Walls(r, l, {2.6f, 2.0f, 2.2f}, -0.3f);
    GableRoof(r, "Roof", 2.6f, 2.2f, 2.0f, l.roof, -0.3f);
    Tower(r, "Tower", {1.3f, 0, -0.2f}, 1.3f, 3.2f, l.trim, l.roof);
    Door(r, {-0.5f, 0, -1.11f}, l.door);
    Window(r, "Window", {1.3f, 2.2f, -0.87f}, WHITE, 0.45f);
}

void PorchHouse(GameObject& r, const HouseLook& l) {
    Walls(r, l, {3.0f, 2.4f, 2.2f});
    GableRoof(r, "Roof", 3.0f, 2.2f, 2.4f, l.roof);
    Flat(Prop(r, "Porch_Roof", Primitive::Box, l.roof, {0, 1.9f, -1.55f}, {3.2f, 0.12f, 1.0f}));
    Prop(r, "Porch_Floor", Primitive::Box, l.trim, {0, 0.06f, -1.55f}, {3.2f, 0.12f, 1.0f});
    for (int i = 0; i < 4; ++i)
        Prop(r, "Column_" + std::to_string(i), Primitive::Cylinder, l.trim,
             {-1.45f + 0.966f * i, 0.95f, -1.95f}, {0.14f, 1.8f, 0.14f});
    Door(r, {0, 0, -1.11f}, l.door);
    Window(r, "Window_West", {-0.95f, 1.2f, -1.1f}, l.trim, 0.55f);
    Window(r, "Window_East", {0.95f, 1.2f, -1.1f}, l.trim, 0.55f);
}

void Villa(GameObject& r, const HouseLook& l) {
    Walls(r, l, {2.2f, 3.4f, 2.4f});
    GableRoof(r, "Roof", 2.2f, 2.4f, 3.4f, l.roof);
    for (int side = -1; side <= 1; side += 2) {
        const std::string s = side < 0 ? "West" : "East";
        Walls(r, l, {1.4f, 2.0f, 2.0f}, 1.75f * side, "Wing_" + s);
        Flat(Prop(r, "Wing_Roof_" + s, Primitive::Box, l.roof, {1.75f * side, 2.1f, 0},
                  {1.6f, 0.2f, 2.2f}));
        Window(r, "Window_" + s, {1.75f * side, 1.1f, -1.0f}, l.trim, 0.55f);
    }
    Door(r, {0, 0, -1.21f}, l.door, {0.9f, 1.5f});
    Window(r, "Window_High", {0, 2.6f, -1.2f}, l.trim, 0.6f);
}

void Manor(GameObject& r, const HouseLook& l) {
    Walls(r, l, {3.6f, 2.8f, 2.4f});
    GableRoof(r, "Roof", 3.6f, 2.4f, 2.8f, l.roof);
    for (int side = -1; side <= 1; side += 2)
        Tower(r, side < 0 ? "Tower_West" : "Tower_East", {2.0f * side, 0, -0.4f}, 1.0f, 3.6f,
              l.wall, l.roof);
    Door(r, {0, 0, -1.21f}, l.door, {1.0f, 1.6f});
    Window(r, "Window_West", {-1.0f, 1.9f, -1.2f}, l.trim, 0.55f);
    Window(r, "Window_East", {1.0f, 1.9f, -1.2f}, l.trim, 0.55f);
    Prop(r, "Flag_Pole", Primitive::Cylinder, DARK_WOOD, {2.0f, 5.1f, -0.4f}, {0.05f, 1.0f, 0.05f});
    Flat(Prop(r, "Flag", Primitive::Box, l.trim, {2.25f, 5.4f, -0.4f}, {0.5f, 0.3f, 0.03f}));
}

// --- Windmills ---

// The rotor turns about its local x, which points at the camera (-z of the model).
GameObject& Rotor(GameObject& root, Vec3 at, const WindmillLook& look, float sailLength) {
    GameObject& rotor = root.CreateChild("Rotor");
    rotor.GetTransform().SetLocalPosition(at);
    rotor.GetTransform().SetLocalEulerAngles({0, 90, 0});
    rotor.AddComponent<Windmill>();
    for (int i = 0; i < look.sails; ++i) {
        GameObject& arm = rotor.CreateChild("Arm_" + std::to_string(i));
        arm.GetTransform().SetLocalEulerAngles({360.0f * i / look.sails, 0, 0});
        const Color sail = look.sails == 6 ? RAINBOW[static_cast<size_t>(i)] : look.sail;
        Flat(Prop(arm, "Sail", Primitive::Box, sail, {0, sailLength * 0.58f, 0},
                  {0.05f, sailLength, 0.45f}));
        Flat(Prop(arm, "Spar", Primitive::Box, DARK_WOOD, {0.03f, sailLength * 0.58f, 0},
                  {0.06f, sailLength * 1.1f, 0.08f}));
    }
    // Turning with the sails, it casts no shadow either.
    Flat(Prop(rotor, "Hub", Primitive::Sphere, DARK_WOOD, {0.05f, 0, 0}, {0.3f, 0.3f, 0.3f}));
    GameObject& touch = root.CreateChild(std::string(MainPrefs::COLLIDER_WINDMILL));
    touch.GetTransform().SetLocalPosition(at);
    BoxCollider& box = touch.AddComponent<BoxCollider>();
    box.size = {sailLength * 2.3f, sailLength * 2.3f, 0.6f};
    touch.AddComponent<FocusTarget>();
    return rotor;
}

void ClassicWindmill(GameObject& r, const WindmillLook& l) {
    Prop(r, "Tower", Primitive::Cone, l.tower, {0, 2.0f, 0}, {1.8f, 4.0f, 1.8f});
    Prop(r, "Tower_Base", Primitive::Cylinder, l.tower, {0, 0.6f, 0}, {1.6f, 1.2f, 1.6f});
    Prop(r, "Cap", Primitive::Sphere, l.cap, {0, 3.7f, 0}, {0.9f, 0.8f, 0.9f});
    Flat(Prop(r, "Door", Primitive::Box, DARK_WOOD, {0, 0.45f, -0.78f}, {0.5f, 0.9f, 0.05f}));
    Rotor(r, {0, 3.6f, -0.6f}, l, 1.9f);
}

void WoodenWindmill(GameObject& r, const WindmillLook& l) {
    Prop(r, "Tower", Primitive::HexPrism, l.tower, {0, 1.9f, 0}, {2.0f, 3.8f, 2.0f});
    Prop(r, "Balcony", Primitive::Cylinder, Lerp(l.tower, DARK_WOOD, 0.5f), {0, 1.7f, 0},
         {2.7f, 0.12f, 2.7f});
    Prop(r, "Cap", Primitive::Cone, l.cap, {0, 4.3f, 0}, {1.9f, 1.2f, 1.9f});
    Flat(Prop(r, "Door", Primitive::Box, DARK_WOOD, {0, 0.55f, -0.88f}, {0.55f, 1.1f, 0.05f}));
    Rotor(r, {0, 4.0f, -1.05f}, l, 2.1f);
}

void RainbowWindmill(GameObject& r, const WindmillLook& l) {
    Prop(r, "Tower", Primitive::Cylinder, l.tower, {0, 2.2f, 0}, {1.6f, 4.4f, 1.6f});
    for (int i = 0; i < 3; ++i)
        Flat(Prop(r, "Band_" + std::to_string(i), Primitive::Cylinder,
                  Lerp(l.tower, Color::Rgb(90, 90, 100), 0.35f), {0, 0.9f + 1.3f * i, 0},
                  {1.64f, 0.12f, 1.64f}));
    Prop(r, "Cap", Primitive::Cone, l.cap, {0, 4.9f, 0}, {1.9f, 1.2f, 1.9f});
    Flat(Prop(r, "Door", Primitive::Box, DARK_WOOD, {0, 0.5f, -0.8f}, {0.5f, 1.0f, 0.05f}));
    Rotor(r, {0, 4.6f, -0.95f}, l, 1.7f);
}

}  // namespace

const HouseLook& HouseLookOf(int n) {
    return n >= 0 && n < static_cast<int>(HOUSES.size()) ? HOUSES[static_cast<size_t>(n)]
                                                         : HOUSES[0];
}

const WindmillLook& WindmillLookOf(int n) {
    return n >= 0 && n < static_cast<int>(WINDMILLS.size()) ? WINDMILLS[static_cast<size_t>(n)]
                                                            : WINDMILLS[0];
}

void BuildHouseModel(GameObject& root, int n) {
    using Builder = void (*)(GameObject&, const HouseLook&);
    static constexpr std::array<Builder, CustomizeMainScene::HOUSE_COUNT> BUILDERS = {
        Cottage, TownHouse, LogCabin, Barn, StoneCottage, PorchHouse, Villa, Manor};
    const size_t i = n >= 0 && n < static_cast<int>(BUILDERS.size()) ? static_cast<size_t>(n) : 0;
    BUILDERS[i](root, HouseLookOf(static_cast<int>(i)));
}

void BuildWindmillModel(GameObject& root, int n) {
    using Builder = void (*)(GameObject&, const WindmillLook&);
    static constexpr std::array<Builder, CustomizeMainScene::WINDMILL_COUNT> BUILDERS = {
        ClassicWindmill, WoodenWindmill, RainbowWindmill};
    const size_t i = n >= 0 && n < static_cast<int>(BUILDERS.size()) ? static_cast<size_t>(n) : 0;
    BUILDERS[i](root, WindmillLookOf(static_cast<int>(i)));
}

}  // namespace mb
