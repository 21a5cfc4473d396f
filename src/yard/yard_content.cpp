// The farmyard of the main scene: meadow, fence, hills and clouds, the house and windmill places,
// trees, the cow with its five touch zones, the farmer and the trough, the camera and the
// level-up effects. Low-poly primitives only; the animator controllers give every named state a
// real length and motion.
#include <string>

#include "core/main_prefs.h"
#include "core/world_kit.h"
#include "cow/cow_face.h"
#include "platform/engine/camera.h"
#include "platform/engine/keyboard_focus.h"
#include "platform/engine/physics.h"
#include "yard/main_content.h"
#include "yard/main_scene.h"

namespace mb {

namespace {

using namespace palette;
using N = MainSceneNames;

using world_kit::Prop;

using world_kit::Group;

GameObject& RootGroup(Scene& scene, const std::string& name, Vec3 position, Vec3 euler = {}) {
    GameObject& o = scene.CreateObject(name);
    o.GetTransform().SetLocalPosition(position);
    o.GetTransform().SetLocalEulerAngles(euler);
    return o;
}

// --- Controllers ---

// The neck and head at rest, and lowered into the trough to drink or eat.
struct Pose {
    Vec3 position, euler, scale;
};
// BuildCow places the neck and head from the rest poses and the tracks start from them, so a
// change here keeps the built cow and its animation together. It takes only position and scale for
// the neck and only position for the head, so a turn added to a rest pose would show in the tracks
// alone.
constexpr Pose NECK_REST{{0.9f, 1.55f, 0}, {0, 0, 0}, {0.7f, 0.75f, 0.62f}};
constexpr Pose NECK_DOWN{{1.12f, 1.28f, -0.06f}, {0, 0, -42}, {0.98f, 0.62f, 0.58f}};
constexpr Pose HEAD_REST{{1.05f, 1.55f, 0}, {0, 0, 0}, {1, 1, 1}};
// The turn brings the snout's centre from (0.58, 0.08) to about (0.40, -0.43) around the head's
// origin. With the cow's own place and its 14 degree turn that is about (1.57, 0.59, -0.16) in the
// world, above the trough at (1.63, 0, -0.31), and the snout's lowest corner, at about 0.37, dips
// just under the rim's top at 0.395. Moving the cow, this pose or the trough means checking the
// other two.
constexpr Pose HEAD_DOWN{{1.45f, 1.02f, -0.12f}, {0, 0, -55}, {1, 1, 1}};

// One part of the neck and head going from one pose to the other over the state.
Track Reach(std::string_view part, AnimProperty property, const Pose& from, const Pose& to) {
    auto of = [property](const Pose& p) {
        return property == AnimProperty::Position   ? p.position
               : property == AnimProperty::Rotation ? p.euler
                                                    : p.scale;
    };
    Track t;
    // Paths start at the object with the Animator, the cow's root, so the names must match those
    // BuildCow gives.
    t.target = std::string("Cow_Model/") + std::string(part);
    t.property = property;
    t.ease = Ease::Smooth;
    const Vec3 a = of(from), b = of(to);
    // Key times are shares of the state's length, 0 its start and 1 its end. The pose fills three
    // of the value's four numbers and the last stays 0.
    t.keys = {{0, {a.x, a.y, a.z, 0}}, {1, {b.x, b.y, b.z, 0}}};
    return t;
}

// The neck and head lowered into the trough, or raised back out of it, over the open state.
ControllerBuilder& ReachIntoTrough(ControllerBuilder& b, bool lowering) {
    // Raising swaps the two poses, so it starts exactly where lowering ended.
    const Pose& neckFrom = lowering ? NECK_REST : NECK_DOWN;
    const Pose& neckTo = lowering ? NECK_DOWN : NECK_REST;
    const Pose& headFrom = lowering ? HEAD_REST : HEAD_DOWN;
    const Pose& headTo = lowering ? HEAD_DOWN : HEAD_REST;
    for (AnimProperty p : {AnimProperty::Position, AnimProperty::Rotation, AnimProperty::Scale})
        b.AddTrack(Reach("Cow_Neck", p, neckFrom, neckTo));
    for (AnimProperty p : {AnimProperty::Position, AnimProperty::Rotation})
        b.AddTrack(Reach("Cow_Head", p, headFrom, headTo));
    // The tracks land on the state opened last, so the call must follow its State; the builder is
    // returned so the next State can be chained on.
    return b;
}

// The cow's states. The breaths loop, so a breath drawn again keeps moving while the idle loop
// draws the next one; every reaction state runs once and holds its last pose, so the
// controller's routines can wait for its end; "Sleep" loops.
std::shared_ptr<const AnimatorController> CowStates() {
    static const auto controller = [] {
        ControllerBuilder b("Cow");
        // Keys hold full values, not offsets from the built cow. The body's 2.1, 1.15, 1.1, the
        // tail's -20 degrees and the udder's 0.5, 0.34, 0.5 repeat what BuildCow sets, and a
        // change there without one here makes the part jump when its state begins. The breaths and
        // the touch reactions end on the values they start with, so they join without a step.
        b.State("Breath_0", 2.0f, LOOP)
            .Default()
            .Scale(
                "Cow_Model/Cow_Body",
                {{0, {2.1f, 1.15f, 1.1f}}, {0.5f, {2.12f, 1.2f, 1.14f}}, {1, {2.1f, 1.15f, 1.1f}}},
                Ease::Smooth)
            .State("Breath_1", 2.4f, LOOP)
            .Scale(
                "Cow_Model/Cow_Body",
                {{0, {2.1f, 1.15f, 1.1f}}, {0.5f, {2.13f, 1.21f, 1.15f}}, {1, {2.1f, 1.15f, 1.1f}}},
                Ease::Smooth)
            .Rotation("Cow_Model/Cow_Head", {{0, {0, 0, 0}}, {0.5f, {0, 0, -8}}, {1, {0, 0, 0}}},
                      Ease::Smooth)
            .State("Breath_2", 2.0f, LOOP)
            .Rotation(
                "Cow_Model/Cow_Tail",
                {{0, {0, 0, -20}}, {0.3f, {30, 0, -20}}, {0.6f, {-30, 0, -20}}, {1, {0, 0, -20}}},
                Ease::Smooth)
            .State("Breath_Head_Move", 2.5f, LOOP)
            .Rotation("Cow_Model/Cow_Head",
                      {{0, {0, 0, 0}}, {0.4f, {0, 35, 0}}, {0.6f, {0, 35, 0}}, {1, {0, 0, 0}}},
                      Ease::Smooth)
            .State("Touch_Head", 1.2f)
            .Rotation("Cow_Model/Cow_Head",
                      {{0, {0, 0, 0}},
                       {0.2f, {18, 0, 0}},
                       {0.4f, {-18, 0, 0}},
                       {0.6f, {14, 0, 0}},
                       {0.8f, {-10, 0, 0}},
                       {1, {0, 0, 0}}},
                      Ease::Smooth)
            .State("Touch_Kick", 1.0f)
            .Rotation("Cow_Model/Cow_Leg_Back_Near",
                      {{0, {0, 0, 0}}, {0.3f, {0, 0, -55}}, {0.55f, {0, 0, -55}}, {1, {0, 0, 0}}},
                      Ease::Smooth)
            .Rotation("Cow_Model", {{0, {0, 0, 0}}, {0.3f, {0, 0, -6}}, {1, {0, 0, 0}}},
                      Ease::Smooth)
            .State("Touch_Tickle", 1.2f)
            .Rotation("Cow_Model",
                      {{0, {0, 0, 0}},
                       {0.2f, {6, 0, 0}},
                       {0.4f, {-6, 0, 0}},
                       {0.6f, {5, 0, 0}},
                       {0.8f, {-4, 0, 0}},
                       {1, {0, 0, 0}}},
                      Ease::Smooth)
            .Scale(
                "Cow_Model/Cow_Body",
                {{0, {2.1f, 1.15f, 1.1f}}, {0.3f, {2.0f, 1.25f, 1.1f}}, {1, {2.1f, 1.15f, 1.1f}}},
                Ease::Smooth)
            .State("Touch_Stumble", 1.2f)
            .Position("Cow_Model", {{0, {0, 0, 0}}, {0.3f, {0.15f, -0.08f, 0}}, {1, {0, 0, 0}}},
                      Ease::Smooth)
            .Rotation("Cow_Model", {{0, {0, 0, 0}}, {0.3f, {0, 0, 8}}, {1, {0, 0, 0}}},
                      Ease::Smooth)
            // Drinking and eating reach down into the trough; both end with "Eat_Stop".
            .State("Drink_Start", 1.0f);
        // The chain breaks here because ReachIntoTrough is a free function: each call fills the
        // state opened just before it, first Drink_Start, then Eat_Start. Both end in the same
        // lowered pose, which is why one Eat_Stop serves for either.
        ReachIntoTrough(b, true).State("Eat_Start", 1.0f);
        ReachIntoTrough(b, true).State("Eat_Stop", 0.8f);
        // Passing false raises the neck and head again for Eat_Stop. From Sleep_Start to Wake_Up
        // the poses hand over to each other: the model sinks to -0.35 with the head at -20
        // degrees, Sleep breathes between -0.35 and -0.32, and Wake_Up starts from -0.35 and
        // returns both to 0. Sleep_Start runs on into Sleep by itself, while Wake_Up has to be
        // played. Milking_Start likewise leaves the udder squeezed until Milking_End undoes it.
        ReachIntoTrough(b, false)
            .State("Reject", 1.2f)
            .Rotation("Cow_Model/Cow_Head",
                      {{0, {0, 0, 0}},
                       {0.25f, {0, 25, 0}},
                       {0.5f, {0, -25, 0}},
                       {0.75f, {0, 20, 0}},
                       {1, {0, 0, 0}}},
                      Ease::Smooth)
            .State("Sleep_Start", 1.5f)
            .Position("Cow_Model", {{0, {0, 0, 0}}, {1, {0, -0.35f, 0}}}, Ease::Smooth)
            .Rotation("Cow_Model/Cow_Head", {{0, {0, 0, 0}}, {1, {0, 0, -20}}}, Ease::Smooth)
            .Next("Sleep")
            .State("Sleep", 3.0f, LOOP)
            .Position("Cow_Model",
                      {{0, {0, -0.35f, 0}}, {0.5f, {0, -0.32f, 0}}, {1, {0, -0.35f, 0}}},
                      Ease::Smooth)
            .Rotation("Cow_Model/Cow_Head", {{0, {0, 0, -20}}, {1, {0, 0, -20}}})
            .State("Wake_Up", 1.5f)
            .Position("Cow_Model", {{0, {0, -0.35f, 0}}, {1, {0, 0, 0}}}, Ease::Smooth)
            .Rotation("Cow_Model/Cow_Head", {{0, {0, 0, -20}}, {1, {0, 0, 0}}}, Ease::Smooth)
            .State("Milking_Start", 0.25f)
            .Scale("Cow_Model/Cow_Udder", {{0, {0.5f, 0.34f, 0.5f}}, {1, {0.46f, 0.28f, 0.46f}}},
                   Ease::Smooth)
            .State("Milking_End", 0.25f)
            .Scale("Cow_Model/Cow_Udder", {{0, {0.46f, 0.28f, 0.46f}}, {1, {0.5f, 0.34f, 0.5f}}},
                   Ease::Smooth);
        return b.Build();
    }();
    return controller;
}

// The farmer walks from his place to the trough and back.
constexpr Vec3 UNCLE_HOME{-2.3f, 0, 2.5f};
constexpr Vec3 UNCLE_AT_TROUGH{0.5f, 0, -1.2f};

std::shared_ptr<const AnimatorController> UncleController() {
    // The position tracks name no path and so move the object with the Animator. In the 2 s trip
    // he arrives at 0.45 * 2 = 0.9 s, stands until 1.2 s and is home at 2 s. GET_Water_Food and
    // BACK_Water_Food make the same trip in two halves of 1 s without a stop, the first passing to
    // the second at the trough. Both ways end at UNCLE_HOME before Uncle_Idle, which has no
    // position track to bring him back.
    static const auto controller =
        ControllerBuilder("Uncle")
            .State("Uncle_Idle", 2.0f, LOOP)
            .Default()
            .Scale("Uncle_Model", {{0, {1, 1, 1}}, {0.5f, {1, 1.03f, 1}}, {1, {1, 1, 1}}},
                   Ease::Smooth)
            .State("GO_Give_Water_Food", 2.0f)
            .Position({{0, UNCLE_HOME},
                       {0.45f, UNCLE_AT_TROUGH},
                       {0.6f, UNCLE_AT_TROUGH},
                       {1, UNCLE_HOME}},
                      Ease::Smooth)
            .Next("Uncle_Idle")
            .State("GET_Water_Food", 1.0f)
            .Position({{0, UNCLE_HOME}, {1, UNCLE_AT_TROUGH}}, Ease::Smooth)
            .Next("BACK_Water_Food")
            .State("BACK_Water_Food", 1.0f)
            .Position({{0, UNCLE_AT_TROUGH}, {1, UNCLE_HOME}}, Ease::Smooth)
            .Next("Uncle_Idle")
            .Build();
    return controller;
}

// The trough fills with water or food when given and empties when taken away.
std::shared_ptr<const AnimatorController> ChestController() {
    // The content stays at zero for the first 0.6 s of Give_Water_Food and then grows until 1 s.
    // Started together with GO_Give_Water_Food, it is still filling when the farmer arrives at 0.9
    // s. Its full size fits inside the trough's 1.0 by 0.52, and Take_Water_Food shrinks it from
    // that same size.
    static const auto controller =
        ControllerBuilder("Chest")
            .State("Chest_Idle", 1.0f, LOOP)
            .Default()
            .State("Give_Water_Food", 1.0f)
            .Scale("Chest_Content",
                   {{0, {0.0f, 0.0f, 0.0f}}, {0.6f, {0.0f, 0.0f, 0.0f}}, {1, {0.9f, 0.1f, 0.42f}}})
            .State("Take_Water_Food", 0.6f)
            .Scale("Chest_Content", {{0, {0.9f, 0.1f, 0.42f}}, {1, {0.0f, 0.0f, 0.0f}}})
            .Build();
    return controller;
}

// --- The world around the cow ---

void BuildCamera(Scene& scene, YardParts& parts) {
    // Tilted 14 degrees down from a height of 2.6, the middle of the view passes the cow, 8 ahead,
    // at a height of about 0.6. TouchChicken takes its drag depth from this z, so moving the
    // camera along z changes where a held chicken hangs.
    GameObject& cam =
        RootGroup(scene, std::string(N::MAIN_CAMERA), {0.1f, 2.6f, -7.6f}, {14, 0, 0});
    // Camera::Main looks for the main camera; when it finds none, no press picks up the chicken
    // and a full bucket's coins start from the middle of the screen.
    cam.SetTag(Camera::MAIN_CAMERA_TAG);
    Camera& camera = cam.AddComponent<Camera>();
    camera.fieldOfView = 60;
    camera.backgroundColor = SKY;
    // The yard is framed for the portrait canvas: any other window shows it whole, letterboxed.
    camera.fitCanvas = true;
    parts.camera = &cam;
}

void BuildLand(Scene& scene) {
    // TouchChicken knows the ground by this object's name, so the name and the plane collider
    // added below must stay on the same object.
    GameObject& terrain = RootGroup(scene, std::string(MainPrefs::TERRAIN), {0, 0, 0});
    Prop(terrain, "Meadow", Primitive::Plane, MEADOW, {0, 0, 40}, {200, 1, 200}).castShadow = false;
    // The yard's trodden patch around the cow, and a path to the house.
    Prop(terrain, "Yard_Patch", Primitive::Cylinder, MEADOW_DARK, {0, 0.002f, 0.6f},
         {6.5f, 0.01f, 4.2f})
        .castShadow = false;
    // The path lies slightly above the meadow, as two surfaces at one height would flicker against
    // each other.
    Prop(terrain, "Path", Primitive::Plane, PATH, {-1.6f, 0.006f, 5.5f}, {1.2f, 1, 6}, {0, 22, 0})
        .castShadow = false;
    terrain.AddComponent<PlaneCollider>();

    GameObject& backdrop = RootGroup(scene, "Backdrop", {0, 0, 0});
    // The hills are spheres sunk into the ground so that only their caps show: Hill_West, 16 high
    // with its centre at -5, rises to 3.
    const struct {
        const char* name;
        Color color;
        Vec3 position, scale;
    } far[] = {{"Hill_West", HILL, {-26, -5, 60}, {50, 16, 20}},
               {"Hill_East", HILL_FAR, {28, -6, 70}, {64, 18, 20}},
               {"Hill_Middle", HILL_FAR, {2, -8, 80}, {60, 18, 20}},
               {"Cloud_A", CLOUD, {-12, 13, 60}, {9, 2.6f, 3}},
               {"Cloud_B", CLOUD, {-8, 14, 60}, {5, 3.4f, 3}},
               {"Cloud_C", CLOUD, {14, 16, 70}, {11, 3, 3}},
               {"Cloud_D", CLOUD, {18, 17, 70}, {5, 3.6f, 3}}};
    for (const auto& b : far) {
        MeshRenderer& m = Prop(backdrop, b.name, Primitive::Sphere, b.color, b.position, b.scale);
        m.castShadow = false;
        m.unlit = true;
    }
}

void BuildFence(Scene& scene) {
    GameObject& fence = RootGroup(scene, "Fence", {0, 0, 3.6f});
    constexpr int POSTS = 13;
    for (int i = 0; i < POSTS; ++i) {
        // Thirteen posts one unit apart run from -6 to 6; the 12.2 long rails end at 6.1, just
        // past the outer faces of the end posts at 6.07.
        const float x = -6.0f + static_cast<float>(i);
        Prop(fence, "Fence_Post_" + std::to_string(i), Primitive::Box, FENCE, {x, 0.45f, 0},
             {0.14f, 0.9f, 0.14f});
    }
    Prop(fence, "Fence_Rail_Top", Primitive::Box, FENCE, {0, 0.72f, 0}, {12.2f, 0.1f, 0.07f})
        .castShadow = false;
    Prop(fence, "Fence_Rail_Low", Primitive::Box, FENCE, {0, 0.38f, 0}, {12.2f, 0.1f, 0.07f})
        .castShadow = false;
}

// The measures grow with size from the foot of the tree, so the trunk stands on the ground at any
// size. For 1.3 the trunk is 1.82 tall and the crown, centred at 2.47, reaches down to 1.43 and
// hides the trunk's top.
void Tree(GameObject& parent, const std::string& name, Vec3 at, float size) {
    GameObject& tree = Group(parent, name, at);
    Prop(tree, "Trunk", Primitive::Cylinder, WOOD_DARK, {0, 0.7f * size, 0},
         {0.35f * size, 1.4f * size, 0.35f * size});
    Prop(tree, "Crown", Primitive::Sphere, LEAF, {0, 1.9f * size, 0},
         {1.8f * size, 1.6f * size, 1.8f * size});
    Prop(tree, "Crown_Top", Primitive::Sphere, LEAF_LIGHT, {0.2f * size, 2.5f * size, -0.2f * size},
         {1.1f * size, 1.0f * size, 1.1f * size});
}

void BuildTrees(Scene& scene) {
    GameObject& trees = RootGroup(scene, "Trees", {0, 0, 0});
    Tree(trees, "Tree_West", {-5.2f, 0, 9.5f}, 1.3f);
    Tree(trees, "Tree_East", {5.8f, 0, 12.0f}, 1.5f);
    Tree(trees, "Tree_Far", {0.8f, 0, 16.0f}, 1.2f);
    Prop(trees, "Bush_West", Primitive::Sphere, LEAF_LIGHT, {-3.6f, 0.35f, 4.3f},
         {1.2f, 0.8f, 0.9f});
    Prop(trees, "Bush_East", Primitive::Sphere, LEAF_LIGHT, {3.7f, 0.35f, 4.4f},
         {1.0f, 0.7f, 0.9f});
    // Turned 90 degrees about z the cylinder lies on its side, and its centre at half its 0.9
    // width puts it on the ground.
    Prop(trees, "Hay_Roll", Primitive::Cylinder, HAY, {2.6f, 0.45f, 2.6f}, {0.9f, 0.9f, 0.9f},
         {0, 30, 90});
}

// The places of the yard's house and windmill; the shop's CustomizeMainScene builds the chosen
// models into them when the scene starts.
void BuildHouse(Scene& scene, YardParts& parts) {
    parts.housePlace =
        &RootGroup(scene, std::string(N::HOUSE_PLACE), {-3.4f, 0, 8.5f}, {0, -15, 0});
}

void BuildWindmill(Scene& scene, YardParts& parts) {
    parts.windmillPlace =
        &RootGroup(scene, std::string(N::WINDMILL_PLACE), {4.6f, 0, 12.5f}, {0, -20, 0});
}

// --- The cow ---

// The touch zones sit on the cow's root, not on the model, so a reaction that moves the model
// never moves the zone the player is aiming at.
void TouchZone(GameObject& cow, std::string_view name, Vec3 center, Vec3 size) {
    GameObject& zone = cow.CreateChild(std::string(name));
    zone.GetTransform().SetLocalPosition(center);
    BoxCollider& box = zone.AddComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = true;  // for taps only: the yard chicken falls and walks through them
    zone.AddComponent<FocusTarget>();
}

void BuildCow(Scene& scene, YardParts& parts) {
    GameObject& cow = RootGroup(scene, std::string(N::COW), {-0.2f, 0, 0.4f}, {0, 14, 0});
    GameObject& model = Group(cow, "Cow_Model", {0, 0, 0});

    MeshRenderer& body = Prop(model, std::string(N::COW_BODY), Primitive::Sphere, COW_WHITE,
                              {0, 1.25f, 0}, {2.1f, 1.15f, 1.1f});
    parts.cowBody = &body;
    // Dark patches lie on the body's surface: on the near flank, the rump and the far side.
    const struct {
        // The body is an ellipsoid with half axes 1.05, 0.575 and 0.55. The first patch lies 0.25,
        // 0.2 and -0.5 from its centre, and the squares of those shares add up to about 1, which
        // is the surface. It is 0.14 thick, so part of it stands out and still shows when a breath
        // deepens the body by 0.025 to each side.
        Vec3 at, scale;
    } patches[] = {{{0.25f, 1.45f, -0.5f}, {0.7f, 0.5f, 0.14f}},
                   {{-0.55f, 1.05f, -0.49f}, {0.5f, 0.4f, 0.14f}},
                   {{0.5f, 1.25f, 0.5f}, {0.6f, 0.5f, 0.14f}},
                   {{-0.98f, 1.35f, -0.1f}, {0.14f, 0.45f, 0.5f}}};
    int n = 0;
    for (const auto& p : patches)
        Prop(model, "Cow_Patch_" + std::to_string(n++), Primitive::Sphere, COW_PATCH, p.at, p.scale)
            .castShadow = false;

    Prop(model, "Cow_Neck", Primitive::Sphere, COW_WHITE, NECK_REST.position, NECK_REST.scale);
    GameObject& head = Group(model, "Cow_Head", HEAD_REST.position);
    parts.cowFace = &BuildCowFace(head);
    Prop(head, "Skull", Primitive::Box, COW_WHITE, {0.22f, 0.22f, 0}, {0.7f, 0.66f, 0.62f});
    Prop(head, "Head_Patch", Primitive::Box, COW_PATCH, {0.12f, 0.5f, 0.14f}, {0.3f, 0.14f, 0.36f})
        .castShadow = false;
    Prop(head, "Snout", Primitive::Box, COW_PINK, {0.58f, 0.08f, 0}, {0.3f, 0.36f, 0.58f});
    // Near is -z, the side towards the camera. The horns tilt 20 degrees outwards, each to its own
    // side, as side carries the sign.
    for (float side : {-1.0f, 1.0f}) {
        const std::string s = side < 0 ? "_Near" : "_Far";
        Prop(head, "Nostril" + s, Primitive::Sphere, COW_PATCH, {0.73f, 0.12f, 0.13f * side},
             {0.05f, 0.08f, 0.08f})
            .castShadow = false;
        Prop(head, "Ear" + s, Primitive::Sphere, COW_WHITE, {0.05f, 0.45f, 0.45f * side},
             {0.18f, 0.12f, 0.32f}, {0, 0, 0});
        Prop(head, "Ear_Inner" + s, Primitive::Sphere, COW_PINK, {0.07f, 0.45f, 0.46f * side},
             {0.12f, 0.07f, 0.22f})
            .castShadow = false;
        Prop(head, "Horn" + s, Primitive::Cone, HORN, {0.12f, 0.65f, 0.2f * side},
             {0.12f, 0.28f, 0.12f}, {20 * side, 0, 0});
    }

    const struct {
        const char* name;
        Vec3 at;
    } legs[] = {{"Cow_Leg_Front_Near", {0.6f, 0, -0.3f}},
                {"Cow_Leg_Front_Far", {0.6f, 0, 0.3f}},
                {"Cow_Leg_Back_Near", {-0.6f, 0, -0.3f}},
                {"Cow_Leg_Back_Far", {-0.6f, 0, 0.3f}}};
    for (const auto& l : legs) {
        // The leg turns about its hip, so a kick swings it.
        GameObject& hip = Group(model, l.name, l.at + Vec3{0, 0.95f, 0});
        Prop(hip, "Leg", Primitive::Cylinder, COW_WHITE, {0, -0.45f, 0}, {0.26f, 0.9f, 0.26f});
        // The hoof's centre is 0.95 - 0.88 = 0.07 up, half its 0.14 height, so it stands on the
        // ground. Touch_Kick turns the near hind hip by -55 degrees, which swings that hoof back
        // and up.
        Prop(hip, "Hoof", Primitive::Cylinder, HOOF, {0, -0.88f, 0}, {0.28f, 0.14f, 0.28f});
    }

    // RewardBurst starts its coins at (-0.22, 0.62, 0) and Collider_Udder sits at (-0.22, 0.66,
    // 0), both written apart from this position, so all three have to move together.
    MeshRenderer& udder = Prop(model, "Cow_Udder", Primitive::Sphere, COW_PINK, {-0.22f, 0.7f, 0},
                               {0.5f, 0.34f, 0.5f});
    udder.castShadow = false;
    for (int i = 0; i < 4; ++i) {
        // The remainder picks x, -0.3 or -0.14, and the first two go to the near side, which gives
        // two pairs centred under the udder at x = -0.22. They hang on the model, not on the
        // udder, so the milking squeeze does not scale them.
        const float x = -0.3f + 0.16f * static_cast<float>(i % 2);
        const float z = i < 2 ? -0.1f : 0.1f;
        Prop(model, "Teat_" + std::to_string(i), Primitive::Cone, COW_PINK, {x, 0.5f, z},
             {0.07f, 0.14f, 0.07f}, {180, 0, 0})
            .castShadow = false;
    }

    GameObject& tail = Group(model, "Cow_Tail", {-1.02f, 1.55f, 0}, {0, 0, -20});
    Prop(tail, "Tail", Primitive::Cylinder, COW_WHITE, {0, -0.4f, 0}, {0.07f, 0.8f, 0.07f});
    Prop(tail, "Tail_Tuft", Primitive::Sphere, COW_PATCH, {0, -0.82f, 0}, {0.16f, 0.22f, 0.16f});

    // Touch zones: head, the front legs (stumble), the flank (tickle), the hind quarters and
    // tail (kick), the udder.
    using C = std::string_view;
    // The five boxes do not overlap: the flank zone ends at x = -0.55 and the kick zone begins at
    // -0.625, and the flank's lower edge at 1.05 clears the udder zone's top at 0.91. The gaps
    // leave each spot on the cow with one reaction.
    TouchZone(cow, C("Collider_Head"), {1.35f, 1.78f, 0}, {0.95f, 0.95f, 0.8f});
    TouchZone(cow, C("Collider_Tickle"), {0.05f, 1.45f, 0}, {1.2f, 0.8f, 1.1f});
    TouchZone(cow, C("Collider_Kick"), {-0.9f, 1.0f, 0}, {0.55f, 1.6f, 1.1f});
    TouchZone(cow, C("Collider_Stumble"), {0.6f, 0.4f, 0}, {0.5f, 0.8f, 0.9f});
    TouchZone(cow, C("Collider_Udder"), {-0.22f, 0.66f, 0}, {0.6f, 0.5f, 0.7f});

    parts.cow = &cow;
    parts.animatorCow = &cow.AddComponent<Animator>(CowStates());
}

void BuildUncle(Scene& scene, YardParts& parts) {
    // No state turns him, so this 30 degree heading is kept on the way out and back.
    GameObject& uncle = RootGroup(scene, std::string(N::UNCLE), UNCLE_HOME, {0, 30, 0});
    // The model's origin is at the soles, so the idle stretch of 1.03 lifts the hat, whose top is
    // at 2.25, by about 0.07 and leaves the boots on the ground. The walk moves the parent, so the
    // two do not disturb each other.
    GameObject& model = Group(uncle, "Uncle_Model", {0, 0, 0});
    for (float side : {-1.0f, 1.0f})
        Prop(model, side < 0 ? "Boot_Left" : "Boot_Right", Primitive::Cylinder, WOOD_DARK,
             {0.14f * side, 0.3f, 0}, {0.2f, 0.6f, 0.22f});
    Prop(model, "Overalls", Primitive::Cylinder, OVERALLS, {0, 0.85f, 0}, {0.6f, 0.7f, 0.45f});
    Prop(model, "Shirt", Primitive::Cylinder, SHIRT, {0, 1.35f, 0}, {0.62f, 0.45f, 0.46f});
    for (float side : {-1.0f, 1.0f})
        Prop(model, side < 0 ? "Arm_Left" : "Arm_Right", Primitive::Cylinder, SHIRT,
             {0.38f * side, 1.2f, 0}, {0.16f, 0.6f, 0.16f}, {0, 0, 12 * side});
    Prop(model, "Head", Primitive::Sphere, SKIN, {0, 1.82f, 0}, {0.46f, 0.46f, 0.46f});
    Prop(model, "Hat_Brim", Primitive::Cylinder, STRAW_HAT, {0, 2.02f, 0}, {0.8f, 0.04f, 0.8f})
        .castShadow = false;
    Prop(model, "Hat_Top", Primitive::Cylinder, STRAW_HAT, {0, 2.14f, 0}, {0.42f, 0.22f, 0.42f});
    parts.animatorUncle = &uncle.AddComponent<Animator>(UncleController());
}

void BuildChest(Scene& scene, YardParts& parts) {
    // Under the cow's lowered head, so drinking and eating reach into it.
    GameObject& chest = RootGroup(scene, std::string(N::CHEST), {1.63f, 0, -0.31f}, {0, 28, 0});
    Prop(chest, "Trough", Primitive::Box, WOOD, {0, 0.2f, 0}, {1.0f, 0.32f, 0.52f});
    Prop(chest, "Trough_Rim", Primitive::Box, WOOD_DARK, {0, 0.37f, 0}, {1.06f, 0.05f, 0.58f})
        .castShadow = false;
    // Built with no size, the empty state from which Give_Water_Food starts. Full, it is 0.1 high
    // around 0.38, so its top at 0.43 shows just above the rim's at 0.395.
    MeshRenderer& content =
        Prop(chest, "Chest_Content", Primitive::Box, WATER, {0, 0.38f, 0}, {0.0f, 0.0f, 0.0f});
    content.castShadow = false;
    parts.chestContent = &content;
    parts.animatorChest = &chest.AddComponent<Animator>(ChestController());
}

// Leaves and rainbow lights that celebrate a level-up; stopped until one happens.
void BuildLevelUpEffects(Scene& scene, YardParts& parts) {
    GameObject& leafs = RootGroup(scene, std::string(N::PARTICLES_LEAVES), {0, 4.2f, -1.5f});
    ParticleSystem& l = leafs.AddComponent<ParticleSystem>();
    l.main.startLifetime = {2.0f, 3.0f};
    l.main.startSpeed = {0.4f, 1.0f};
    l.main.startSize = {0.1f, 0.2f};
    l.main.startColor = LEAF_LIGHT;
    // Alpha 0 at the end lets a leaf fade out instead of vanishing at once.
    l.main.endColor = Color::Rgb(255, 230, 120, 0);
    l.main.gravityModifier = 0.05f;
    l.main.simulationSpace = SimulationSpace::World;
    // With 30 a second living 2 to 3 s, about 75 leaves are in the air once the effect has run for
    // a while.
    l.emission.rateOverTime = 30;
    l.shape.type = ParticleShapeType::Box;
    l.shape.boxSize = {4, 0.2f, 1};
    parts.particlesLeaves = &l;

    GameObject& lights =
        RootGroup(scene, std::string(N::PARTICLES_RAINBOW_LIGHTS), {0, 1.6f, -1.0f});
    ParticleSystem& r = lights.AddComponent<ParticleSystem>();
    r.main.startLifetime = {1.0f, 1.8f};
    r.main.startSpeed = {1.0f, 2.0f};
    r.main.startSize = {0.08f, 0.16f};
    r.main.startColor = Color::Rgb(255, 120, 200);
    r.main.endColor = Color::Rgb(120, 220, 255, 0);
    r.main.simulationSpace = SimulationSpace::World;
    r.emission.rateOverTime = 40;
    r.shape.type = ParticleShapeType::Sphere;
    r.shape.radius = 1.2f;
    parts.particlesRainbowLights = &r;
}

}  // namespace

YardParts BuildYard(Scene& scene) {
    // No builder reads a field that another has set, so no pointer depends on the order of the
    // calls. The fields point to objects and components that belong to the scene, so they are good
    // only while those live.
    YardParts parts;
    BuildCamera(scene, parts);
    BuildLand(scene);
    BuildFence(scene);
    BuildTrees(scene);
    BuildHouse(scene, parts);
    BuildWindmill(scene, parts);
    BuildCow(scene, parts);
    BuildUncle(scene, parts);
    BuildChest(scene, parts);
    BuildLevelUpEffects(scene, parts);
    return parts;
}

}  // namespace mb
