/*
 * Builds the yard's chicken out of primitive shapes and wires up its parts. BuildYardChicken
 * creates a turned container and hangs the chicken, its shadow and two end triggers from it, then
 * returns pointers to the container and the touch component. Looping states move the model by
 * object path, so the names given in BuildModel and the paths in ChickenStates have to agree. Each
 * frame ChickenWings tells the animator whether the chicken is held or falling, which switches the
 * wings layer between folded and flapping.
 */
#include "yard/chicken_content.h"

#include <memory>
#include <string>

#include "core/main_prefs.h"
#include "platform/engine/animator.h"
#include "platform/engine/appearance.h"
#include "platform/engine/keyboard_focus.h"
#include "platform/engine/physics.h"
#include "yard/chicken_shadow.h"
#include "yard/touch_chicken.h"

namespace mb {

namespace {

using N = ChickenNames;
using T = TouchChicken;

constexpr Color FEATHER = Color::Rgb(255, 253, 248);
// Slightly darker than FEATHER, so that the wings and outer tail feathers stand out from the body.
constexpr Color FEATHER_SHADE = Color::Rgb(236, 232, 226);
constexpr Color COMB = Color::Rgb(230, 52, 52);
constexpr Color BEAK = Color::Rgb(255, 180, 46);
constexpr Color LEG = Color::Rgb(244, 156, 44);
constexpr Color EYE = Color::Rgb(40, 36, 44);
// The fourth number is alpha: 96 of 255 lets the ground show through.
constexpr Color SHADOW = Color::Rgb(40, 60, 30, 96);

// The line runs along the container's local z, which the turn of -90 lays along the screen:
// local +z (the chicken's "left") is world -x. The container stands in front of the cow, and the
// end colliders stand just outside the strip a dropped chicken can land on, so wherever it lands
// it walks into one of them.
constexpr Vec3 LINE_AT{0.1f, 0, -0.6f};
constexpr Vec3 LINE_EULER{0, -90, 0};
// Under the container's turn this is world x 0.1 - 1.2 = -1.1, so the chicken starts left of the
// middle.
constexpr float CHICKEN_START_Z = 1.2f;
constexpr float END_COLLIDER_Z = 2.35f;
// With a height of 1.2, a centre at 0.6 makes the box reach from the ground up to 1.2.
constexpr Vec3 END_COLLIDER_CENTER{0.3f, 0.6f, 0};
constexpr Vec3 END_COLLIDER_SIZE{2.4f, 1.2f, 0.3f};
constexpr float SHADOW_Y = 0.012f;  // just over the yard's trodden patch
// Longer along z, the way the chicken faces, to match its body.
constexpr Vec3 SHADOW_SCALE{0.46f, 0.004f, 0.56f};
constexpr Vec3 SHADOW_SMALL{0.2f, 0.004f, 0.24f};

// Resting poses the states key, so a state entered mid-move of another leaves nothing askew.
constexpr Vec3 HEAD_AT{0, 0.4f, 0.13f};
// Serves both as zero turn and as zero offset. The head has its own HEAD_AT because its pivot does
// not rest at the origin.
constexpr Vec3 REST{0, 0, 0};

// Position, scale and turn are relative to the parent. The renderer is returned so that a caller
// can adjust it further, as BuildShadow does.
MeshRenderer& Part(GameObject& parent, const std::string& name, Primitive primitive, Color color,
                   Vec3 position, Vec3 scale, Vec3 euler = {}) {
    GameObject& o = parent.CreateChild(name);
    o.GetTransform().SetLocalPosition(position);
    o.GetTransform().SetLocalScale(scale);
    o.GetTransform().SetLocalEulerAngles(euler);
    MeshRenderer& m = o.AddComponent<MeshRenderer>(primitive, color);
    m.castShadow = false;  // its own shadow fades while it is lifted
    return m;
}

// An empty object placed at a joint. Turning it swings the parts below it around that point, and
// since it sets no scale of its own, parts keep the sizes given to them.
GameObject& Pivot(GameObject& parent, const std::string& name, Vec3 position) {
    GameObject& o = parent.CreateChild(name);
    o.GetTransform().SetLocalPosition(position);
    return o;
}

// --- Controllers ---

// "Eat" pecks twice at the ground, "Walk" trots with a bob of the head; both key every part
// they move. The wings layer flaps while the chicken is held or falling.
std::shared_ptr<const AnimatorController> ChickenStates() {
    // Built on the first call and shared afterwards. Paths start below the object that holds the
    // Animator, so renaming a part in BuildModel means changing it here too. Each looping curve
    // ends on the value it began with, so the loop closes without a jump: in the walk the left leg
    // goes 28, -28, 28 while the right goes -28, 28, -28. The wings have a layer of their own, so
    // flapping can play over either eating or walking.
    static const auto controller =
        ControllerBuilder("Chicken")
            .State(std::string(T::EAT), 1.4f, LOOP)
            .Default()
            .Rotation("Chicken_Model/Chicken_Head",
                      {{0, REST},
                       {0.18f, {65, 0, 0}},
                       {0.28f, {52, 0, 0}},
                       {0.38f, {65, 0, 0}},
                       {0.6f, REST},
                       {1, REST}},
                      Ease::Smooth)
            .Position("Chicken_Model/Chicken_Head", {{0, HEAD_AT}, {1, HEAD_AT}})
            .Rotation(
                "Chicken_Model",
                {{0, REST}, {0.18f, {16, 0, 0}}, {0.38f, {16, 0, 0}}, {0.6f, REST}, {1, REST}},
                Ease::Smooth)
            .Position("Chicken_Model", {{0, REST}, {1, REST}})
            .Rotation("Chicken_Model/Leg_Left", {{0, REST}, {1, REST}})
            .Rotation("Chicken_Model/Leg_Right", {{0, REST}, {1, REST}})
            .State(std::string(T::WALK), 0.5f, LOOP)
            .Rotation("Chicken_Model/Chicken_Head", {{0, REST}, {1, REST}})
            .Position("Chicken_Model/Chicken_Head",
                      {{0, HEAD_AT},
                       {0.25f, HEAD_AT + Vec3{0, 0, 0.05f}},
                       {0.5f, HEAD_AT},
                       {0.75f, HEAD_AT + Vec3{0, 0, 0.05f}},
                       {1, HEAD_AT}},
                      Ease::Smooth)
            .Rotation("Chicken_Model", {{0, REST}, {1, REST}})
            .Position("Chicken_Model",
                      {{0, REST},
                       {0.25f, {0, 0.03f, 0}},
                       {0.5f, REST},
                       {0.75f, {0, 0.03f, 0}},
                       {1, REST}},
                      Ease::Smooth)
            .Rotation("Chicken_Model/Leg_Left",
                      {{0, {28, 0, 0}}, {0.5f, {-28, 0, 0}}, {1, {28, 0, 0}}}, Ease::Smooth)
            .Rotation("Chicken_Model/Leg_Right",
                      {{0, {-28, 0, 0}}, {0.5f, {28, 0, 0}}, {1, {-28, 0, 0}}}, Ease::Smooth)
            .Layer("Wings")
            .State(std::string(N::WINGS_FOLDED), 1.0f, LOOP)
            .Default()
            .Rotation("Chicken_Model/Wing_Left", {{0, REST}, {1, REST}})
            .Rotation("Chicken_Model/Wing_Right", {{0, REST}, {1, REST}})
            .To(std::string(N::FLAP), 0.1f)
            .WhenBool(std::string(N::FLYING), true)
            .State(std::string(N::FLAP), 0.22f, LOOP)
            .Rotation("Chicken_Model/Wing_Left", {{0, REST}, {0.5f, {0, 0, -120}}, {1, REST}},
                      Ease::Smooth)
            .Rotation("Chicken_Model/Wing_Right", {{0, REST}, {0.5f, {0, 0, 120}}, {1, REST}},
                      Ease::Smooth)
            .To(std::string(N::WINGS_FOLDED), 0.5f)
            .WhenBool(std::string(N::FLYING), false)
            .Build();
    return controller;
}

// The shadow grows in as the chicken is set down and shrinks away as it is lifted.
std::shared_ptr<const AnimatorController> ShadowStates() {
    // Each state begins with the alpha and size the other one ends on, so a change between
    // finished fades shows no jump. The fade in is the default state, so a new shadow starts by
    // growing in. The path is the disc's name in BuildShadow.
    static const auto controller =
        ControllerBuilder("Chicken_Shadow")
            .State(std::string(T::FADE_IN), 0.3f)
            .Default()
            .Alpha("Chicken_Shadow_Disc", {{0, 0}, {1, 1}})
            .Scale("Chicken_Shadow_Disc", {{0, SHADOW_SMALL}, {1, SHADOW_SCALE}}, Ease::Smooth)
            .State(std::string(T::FADE_OUT), 0.25f)
            .Alpha("Chicken_Shadow_Disc", {{0, 1}, {1, 0}})
            .Scale("Chicken_Shadow_Disc", {{0, SHADOW_SCALE}, {1, SHADOW_SMALL}}, Ease::Smooth)
            .Build();
    return controller;
}

// Flaps the wings while the body is held (kinematic) or falling.
class ChickenWings : public Component {
  public:
    // Handles, so that Update can tell when the body or the animator is gone and then do nothing.
    Handle<Rigidbody> body;
    Handle<Animator> animator;

    void Update() override {
        const Rigidbody* b = body.Get();
        Animator* a = animator.Get();
        if (b == nullptr || a == nullptr) return;
        // Written every frame, so the transitions follow without an event from the code that lifts
        // or drops the chicken. A downward speed of 0.3 keeps the wings folded, 2 makes them flap,
        // and upward movement alone does not.
        a->SetBool(N::FLYING, b->isKinematic || b->velocity.y < -FALLING_SPEED);
    }

  private:
    // Above zero so that small downward movements of a standing chicken do not start the flapping.
    static constexpr float FALLING_SPEED = 0.5f;
};

// --- The chicken ---

void BuildModel(GameObject& chicken) {
    // The shapes hang from a model object below the chicken, so the bob and tilt of the states
    // move the model while the chicken's own position is left to whatever carries or walks it.
    GameObject& model = chicken.CreateChild("Chicken_Model");
    Part(model, "Body", Primitive::Sphere, FEATHER, {0, 0.3f, -0.02f}, {0.34f, 0.3f, 0.44f});
    Part(model, "Breast", Primitive::Sphere, FEATHER, {0, 0.32f, 0.1f}, {0.28f, 0.28f, 0.26f});
    GameObject& tail = Pivot(model, "Tail", {0, 0.36f, -0.2f});
    // A fan of three feathers, the middle one highest.
    for (int i = 0; i < 3; ++i) {
        // Runs -1, 0, 1 across the fan. The outer feathers sit 0.05 to the side at height 0.08 -
        // 0.02 = 0.06 and lean 18 degrees; the middle one stays upright at 0.08.
        const float side = static_cast<float>(i - 1);
        Part(tail, "Tail_Feather_" + std::to_string(i), Primitive::Sphere,
             i == 1 ? FEATHER : FEATHER_SHADE, {0.05f * side, 0.08f - 0.02f * side * side, -0.03f},
             {0.07f, 0.24f, 0.14f}, {-30, 0, -18 * side});
    }

    // Placed with the same constant the states key, so the head does not shift when the first
    // state takes over.
    GameObject& head = Pivot(model, "Chicken_Head", HEAD_AT);
    Part(head, "Neck", Primitive::Sphere, FEATHER, {0, 0.04f, 0.02f}, {0.17f, 0.2f, 0.17f});
    Part(head, "Head", Primitive::Sphere, FEATHER, {0, 0.14f, 0.06f}, {0.19f, 0.19f, 0.2f});
    // Three bumps in a row from back to front, 0.05 apart; i % 2 lifts the middle one by 0.015.
    for (int i = 0; i < 3; ++i)
        Part(head, "Comb_" + std::to_string(i), Primitive::Sphere, COMB,
             {0, 0.25f + 0.015f * static_cast<float>(i % 2), 0.0f + 0.05f * static_cast<float>(i)},
             {0.04f, 0.08f, 0.07f});
    // The quarter turn about x lays the cone along z, the way the head faces.
    Part(head, "Beak", Primitive::Cone, BEAK, {0, 0.13f, 0.19f}, {0.06f, 0.1f, 0.06f}, {90, 0, 0});
    Part(head, "Wattle", Primitive::Sphere, COMB, {0, 0.06f, 0.15f}, {0.04f, 0.07f, 0.04f});
    // Makes the paired parts, mirrored by the sign of x. The suffix becomes part of the names
    // Wing_Left, Leg_Right and so on, which the animation paths use.
    for (float side : {-1.0f, 1.0f}) {
        const std::string s = side < 0 ? "_Left" : "_Right";
        Part(head, "Eye" + s, Primitive::Sphere, EYE, {0.085f * side, 0.17f, 0.11f},
             {0.035f, 0.04f, 0.035f});
        // Wings hang from the shoulder, so a flap lifts them out to the side.
        GameObject& wing = Pivot(model, "Wing" + s, {0.15f * side, 0.38f, -0.01f});
        // Centred below the pivot, so the wing hangs down when folded and swings around its upper
        // part when it flaps.
        Part(wing, "Wing_Feathers", Primitive::Sphere, FEATHER_SHADE, {0.02f * side, -0.07f, 0},
             {0.07f, 0.2f, 0.3f});
        // The pivot is the hip at height 0.17, so the walk swings the whole leg from there. The
        // foot's centre ends up at 0.17 - 0.165 = 0.005, level with the chicken's origin.
        GameObject& leg = Pivot(model, "Leg" + s, {0.07f * side, 0.17f, 0});
        Part(leg, "Shank", Primitive::Cylinder, LEG, {0, -0.085f, 0}, {0.035f, 0.17f, 0.035f});
        Part(leg, "Foot", Primitive::Box, LEG, {0, -0.165f, 0.03f}, {0.08f, 0.015f, 0.11f});
    }
}

TouchChicken& BuildChicken(GameObject& line) {
    GameObject& chicken = line.CreateChild(std::string(N::CHICKEN));
    chicken.GetTransform().SetLocalPosition({0, 0, CHICKEN_START_Z});
    BuildModel(chicken);
    // One box is both what a tap picks and what lands on the ground.
    GameObject& touch = chicken.CreateChild(std::string(MainPrefs::TOUCH_CHICKEN));
    BoxCollider& box = touch.AddComponent<BoxCollider>();
    // Half the height of 0.6, so the bottom of the box is at the chicken's origin, where the feet
    // are. Changing one number without the other would make the chicken float or sink when it
    // lands.
    box.center = {0, 0.3f, 0.02f};
    box.size = {0.44f, 0.6f, 0.6f};
    touch.AddComponent<FocusTarget>();

    // Added to the chicken and not to the touch child, so that model and box, both children, move
    // along with the body.
    Rigidbody& body = chicken.AddComponent<Rigidbody>();
    Animator& animator = chicken.AddComponent<Animator>(ChickenStates());
    TouchChicken& touchChicken = chicken.AddComponent<TouchChicken>();
    touchChicken.rigidbodyChicken = &body;
    touchChicken.animatorChicken = &animator;
    ChickenWings& wings = chicken.AddComponent<ChickenWings>();
    wings.body = &body;
    wings.animator = &animator;
    // animatorChickenShadow is still unset here, because the shadow is built later and needs this
    // chicken first.
    return touchChicken;
}

// The shadow is a sibling of the chicken under the line, not its child, so lifting the chicken
// does not carry it into the air.
GameObject& BuildShadow(GameObject& line, GameObject& chicken) {
    GameObject& shadow = line.CreateChild(std::string(N::SHADOW));
    ChickenShadow& follow = shadow.AddComponent<ChickenShadow>();
    follow.transformChicken = &chicken;
    follow.y = SHADOW_Y;
    // Starts at the chicken's own z, so it is already in place before the follower first runs.
    shadow.GetTransform().SetLocalPosition({0, SHADOW_Y, CHICKEN_START_Z});
    MeshRenderer& disc =
        Part(shadow, "Chicken_Shadow_Disc", Primitive::Cylinder, SHADOW, {}, SHADOW_SCALE);
    // Without lighting the disc keeps its flat dark colour wherever the light comes from.
    disc.unlit = true;
    // The fade states key the disc; it stays flat on the ground under them.
    ShadowChicken& flat = disc.GetGameObject().AddComponent<ShadowChicken>();
    flat.transformChicken = &chicken;
    flat.y = 0;
    // Sits on the shadow object and not on the disc, because the fade states address the disc as a
    // child by name.
    shadow.AddComponent<Animator>(ShadowStates());
    return shadow;
}

void EndCollider(GameObject& line, std::string_view name, float z) {
    GameObject& end = line.CreateChild(std::string(name));
    end.GetTransform().SetLocalPosition({0, 0, z});
    BoxCollider& box = end.AddComponent<BoxCollider>();
    box.center = END_COLLIDER_CENTER;
    box.size = END_COLLIDER_SIZE;
    // A trigger reports contact without blocking, so the chicken walks into it and is not pushed
    // back.
    box.isTrigger = true;
}

}  // namespace

ChickenParts BuildYardChicken(Scene& scene) {
    GameObject& line = scene.CreateObject(std::string(N::CONTAINER));
    line.GetTransform().SetLocalPosition(LINE_AT);
    line.GetTransform().SetLocalEulerAngles(LINE_EULER);
    // The order matters: the shadow needs the chicken to follow, and the touch component then gets
    // the animator that BuildShadow added.
    TouchChicken& touchChicken = BuildChicken(line);
    GameObject& shadow = BuildShadow(line, touchChicken.GetGameObject());
    touchChicken.animatorChickenShadow = shadow.GetComponent<Animator>();
    // The left end has the positive z because the turned line runs towards world -x: it stands at
    // 0.1 - 2.35 = -2.25, the right one at 2.45.
    EndCollider(line, MainPrefs::COLLIDER_CHICKEN_LEFT, END_COLLIDER_Z);
    EndCollider(line, MainPrefs::COLLIDER_CHICKEN_RIGHT, -END_COLLIDER_Z);
    // Plain pointers to objects created in the scene; the caller gets no ownership and must not
    // use them once those objects are gone.
    return {.container = &line, .touchChicken = &touchChicken};
}

}  // namespace mb
