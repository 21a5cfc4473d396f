// The walk scene: a long meadow path laid with coins, eight star places and the spots of the
// owned chicken, pigs and horse; the cow with its steering points; a camera that swings in from
// above and then follows; the playing screen's counters and pause button; the two forms.
#include <memory>
#include <string>

#include "core/banner_space.h"
#include "core/game_sounds.h"
#include "core/palette.h"
#include "core/world_kit.h"
#include "platform/engine/animator.h"
#include "platform/engine/audio.h"
#include "platform/engine/camera.h"
#include "platform/engine/canvas.h"
#include "platform/engine/particles.h"
#include "platform/engine/physics.h"
#include "platform/engine/runtime.h"
#include "platform/engine/services.h"
#include "ui/events_manager.h"
#include "ui/loading_overlay.h"
#include "ui/ui_kit.h"
#include "walk/audio_manager_play.h"
#include "walk/character_controller_play.h"
#include "walk/course_animals.h"
#include "walk/course_layout.h"
#include "walk/forms_manager_play.h"
#include "walk/game_manager_play.h"
#include "walk/main_play.h"
#include "walk/main_prefs_play.h"
#include "walk/pickups.h"
#include "walk/walk.h"
#include "walk/walk_forms.h"
#include "walk/walk_pictures.h"

namespace mb {

namespace {

using namespace palette;
using PP = MainPrefsPlay;
using ui_kit::AddImage;
using ui_kit::AddText;
using ui_kit::Place;

constexpr Color WHITE{1, 1, 1, 1};
constexpr Color GOLD = Color::Rgb(255, 200, 40);
constexpr Color STAR_YELLOW = Color::Rgb(255, 226, 80);
constexpr Color PIG_PINK = Color::Rgb(250, 176, 186);
constexpr Color HORSE_BROWN = Color::Rgb(170, 112, 70);
constexpr Color CHICKEN_WHITE = Color::Rgb(255, 252, 240);
constexpr Color COMB_RED = Color::Rgb(230, 70, 60);

using world_kit::Prop;

// An empty child that places what is built under it.
GameObject& At(GameObject& parent, const std::string& name, Vec3 position) {
    return world_kit::Group(parent, name, position);
}

// Keeps the camera rig level with the cow as it walks, so the camera's own intro motion and its
// resting place are both measured from the cow.
class FollowCow : public Component {
  public:
    // A handle rather than a pointer, so the rig simply stays put if the cow is gone.
    Handle<GameObject> cow;
    // Late update comes after the frame's updates, so a lap warp made by CourseLap is already in
    // the position read here and the camera jumps in the same frame as the cow.
    void LateUpdate() override {
        if (const GameObject* c = cow.Get()) {
            const Vec3 p = c->GetTransform().Position();
            // The rig takes 0.6 of the sideways offset: with the cow at x 2 it stands at 1.2, so
            // steering shows on screen without the cow leaving the middle by much. Height stays 0,
            // so the cow's own height never reaches the camera.
            GetTransform().SetPosition({p.x * 0.6f, 0, p.z});
        }
    }
};

// Brings the cow round to the start of the path once it has walked a lap; the camera rig follows
// it there in its own late update.
class CourseLap : public Component {
  public:
    Handle<NavMeshAgent> agent;
    void Update() override {
        NavMeshAgent* a = agent.Get();
        if (a == nullptr) return;
        const Vec3 p = GetTransform().Position();
        // Subtracting a lap instead of resetting to zero keeps the overshoot: 0.3 past the line
        // becomes z 0.3, and x and y are unchanged. The move goes through the agent, since the
        // agent is what carries the cow.
        if (p.z >= CourseLayout::LAP) a->Warp({p.x, p.y, p.z - CourseLayout::LAP});
    }
};

// --- Controllers ---

std::shared_ptr<const AnimatorController> CameraIntro() {
    // Built once on the first call and shared afterwards. The intro's last keys equal the idle
    // state's pose, height 5.5, 6.5 behind and 24 degrees down, so the change of state shows no
    // jump; change one and the other must follow.
    static const auto c = ControllerBuilder("Camera_Play")
                              .State("Intro", 2.2f)
                              .Default()
                              .Next(std::string(CharacterControllerPlay::CAMERA_IDLE))
                              .Position({{0, {0, 14, 10}}, {1, {0, 5.5f, -6.5f}}}, Ease::Smooth)
                              .Rotation({{0, {70, 0, 0}}, {1, {24, 0, 0}}}, Ease::Smooth)
                              .State(std::string(CharacterControllerPlay::CAMERA_IDLE), 1, true)
                              .Position({{0, {0, 5.5f, -6.5f}}, {1, {0, 5.5f, -6.5f}}})
                              .Rotation({{0, {24, 0, 0}}, {1, {24, 0, 0}}})
                              .Build();
    return c;
}

// The cow's walk: a bob straight ahead, a lean to either side.
std::shared_ptr<const AnimatorController> CowWalk() {
    // The walking state loops. The two leans play once and name no next state, so whoever starts
    // one must also bring the walk back. Both leans start and end at zero offset and rotation,
    // which lets them join the walk without a snap.
    static const auto c =
        ControllerBuilder("Cow_Play")
            .State(std::string(CharacterControllerPlay::UP), 0.6f, true)
            .Default()
            .Position({{0, {0, 0, 0}}, {0.5f, {0, 0.12f, 0}}, {1, {0, 0, 0}}}, Ease::Smooth)
            .Rotation({{0, {0, 0, 0}}, {1, {0, 0, 0}}})
            .State(std::string(CharacterControllerPlay::LEFT), 0.6f)
            .Position({{0, {0, 0, 0}}, {0.5f, {0, 0.1f, 0}}, {1, {0, 0, 0}}}, Ease::Smooth)
            .Rotation({{0, {0, 0, 0}}, {0.5f, {0, -28, 8}}, {1, {0, 0, 0}}}, Ease::Smooth)
            .State(std::string(CharacterControllerPlay::RIGHT), 0.6f)
            .Position({{0, {0, 0, 0}}, {0.5f, {0, 0.1f, 0}}, {1, {0, 0, 0}}}, Ease::Smooth)
            .Rotation({{0, {0, 0, 0}}, {0.5f, {0, 28, -8}}, {1, {0, 0, 0}}}, Ease::Smooth)
            .Build();
    return c;
}

std::shared_ptr<const AnimatorController> ChickenPeck() {
    // The nod reaches 30 degrees at half of 0.8 seconds and returns to level, so the loop closes
    // smoothly.
    static const auto c = ControllerBuilder("Chicken_Play")
                              .State("Peck", 0.8f, true)
                              .Default()
                              .Rotation({{0, {0, 0, 0}}, {0.5f, {30, 0, 0}}, {1, {0, 0, 0}}})
                              .Build();
    return c;
}

std::shared_ptr<const AnimatorController> HitPuff() {
    // Resting at zero scale hides the puff without switching its object off. A hit swells it to
    // 1.4 at 0.2 seconds, shrinks it to nothing at 0.5 and falls back to rest, ready for another.
    static const auto c =
        ControllerBuilder("Hit_Play")
            .State("Rest", 1, true)
            .Default()
            .Scale({{0, {0, 0, 0}}, {1, {0, 0, 0}}})
            .State(std::string(PP::ANIMATION_STATE_HIT), 0.5f)
            .Next("Rest")
            .Scale({{0, {0.2f, 0.2f, 0.2f}}, {0.4f, {1.4f, 1.4f, 1.4f}}, {1, {0, 0, 0}}})
            .Build();
    return c;
}

std::shared_ptr<const AnimatorController> FloatUp() {
    // The state lasts exactly the label's LIFETIME, so both change together. Alpha reaches 0
    // halfway through, and the label spends the second half invisible.
    static const auto c =
        ControllerBuilder("Floating_Score")
            .State("Float", TextScoreObjProperties::LIFETIME)
            .Default()
            .Position({{0, {0, 0, 0}}, {0.3f, {0, 160, 0}}, {1, {0, 220, 0}}}, Ease::Smooth)
            .Alpha({{0, 1}, {0.3f, 1}, {0.5f, 0}, {1, 0}})
            .Build();
    return c;
}

// --- The world ---

void BuildLand(Scene& scene) {
    // With mid at LAP / 2 + 20, the meadow spans z from -60 to LAP + 100 and the path from -40 to
    // LAP + 80. That leaves ground behind the start and ahead of the point where the cow is
    // brought back.
    GameObject& land = scene.CreateObject("Course_Land");
    // The land reaches a lap's view beyond the path's end, where the view ahead is the start's.
    const float mid = CourseLayout::LAP / 2 + 20;
    Prop(land, "Meadow", Primitive::Plane, MEADOW, {0, 0, mid}, {80, 1, CourseLayout::LAP + 160})
        .castShadow = false;
    // Lifted by 0.005 so that it does not flicker against the meadow in the same plane.
    Prop(land, "Path", Primitive::Plane, PATH, {0, 0.005f, mid},
         {CourseLayout::PATH_WIDTH, 1, CourseLayout::LAP + 120})
        .castShadow = false;
    // Rows stand 9 apart from z -36 on. Side offsets repeat every third row and crown colours
    // every second, so the whole pattern repeats every 54 units; a lap that is a multiple of 54
    // shows the same trees before and after the warp.
    for (int i = -4; i * 9.0f < CourseLayout::LAP + 70; ++i) {
        const float z = static_cast<float>(i) * 9.0f;
        for (float side : {-1.0f, 1.0f}) {
            // The double remainder keeps the offset at 0, 1 or 2 for negative rows too: i = -4
            // gives 2, where a plain remainder would give -1 and pull the tree towards the path.
            const float x =
                side * (CourseLayout::PATH_WIDTH / 2 + 2.5f + static_cast<float>((i % 3 + 3) % 3));
            // Trees on the right stand half a row further on, so the two sides do not line up in
            // pairs.
            GameObject& tree = At(land, "Tree", {x, 0, z + (side < 0 ? 0 : 4.5f)});
            Prop(tree, "Trunk", Primitive::Cylinder, WOOD, {0, 0.7f, 0}, {0.4f, 1.4f, 0.4f});
            Prop(tree, "Crown", Primitive::Sphere, i % 2 ? LEAF : LEAF_LIGHT, {0, 2.1f, 0},
                 {2.0f, 2.2f, 2.0f});
        }
        for (float side : {-1.0f, 1.0f})
            Prop(land, "Fence_Post", Primitive::Box, FENCE,
                 {side * (CourseLayout::PATH_WIDTH / 2 + 0.6f), 0.45f, z}, {0.18f, 0.9f, 0.18f});
    }
    Prop(land, "Finish_Banner", Primitive::Box, COMB_RED, {0, 2.6f, CourseLayout::LENGTH + 4},
         {CourseLayout::PATH_WIDTH + 1.4f, 0.5f, 0.2f});
}

// Carries what BuildWalkScene has to wire into the managers. The pointers do not own anything; the
// objects belong to the scene.
struct CowParts {
    GameObject* cow = nullptr;
    Animator* animator = nullptr;
    NavMeshAgent* agent = nullptr;
    std::vector<Handle<MeshRenderer>> body, patches;
    GameObject *up = nullptr, *left = nullptr, *right = nullptr;
};

CowParts BuildCow(Scene& scene) {
    CowParts parts;
    GameObject& cow = scene.CreateObject(std::string(PP::COW));
    cow.SetTag(std::string(PP::TAG_PLAYER));
    parts.cow = &cow;
    // The model faces +Z, the way the course runs.
    GameObject& model = At(cow, "Cow_Model", {0, 0, 0});
    // Records each part's renderer as it builds it. The list becomes the manager's
    // cowBodyRenderers, so a part made with plain Prop, such as a leg, is not in it.
    auto coat = [&](const std::string& name, Primitive p, Vec3 at, Vec3 scale) {
        parts.body.emplace_back(&Prop(model, name, p, COW_WHITE, at, scale));
    };
    coat("Cow_Body", Primitive::Sphere, {0, 1.2f, 0}, {1.1f, 1.1f, 2.0f});
    coat("Cow_Neck", Primitive::Sphere, {0, 1.5f, 0.85f}, {0.6f, 0.7f, 0.7f});
    coat("Cow_Head", Primitive::Box, {0, 1.75f, 1.2f}, {0.62f, 0.66f, 0.7f});
    const Vec3 spots[] = {
        {0.5f, 1.4f, 0.2f}, {-0.5f, 1.2f, -0.4f}, {0.45f, 1.1f, -0.6f}, {-0.48f, 1.45f, 0.4f}};
    int n = 0;
    for (const Vec3& s : spots) {
        MeshRenderer& patch = Prop(model, "Cow_Patch_" + std::to_string(n++), Primitive::Sphere,
                                   COW_PATCH, s, {0.16f, 0.45f, 0.6f});
        patch.castShadow = false;
        // Kept apart from the body list because the manager receives the patches as a separate
        // set.
        parts.patches.emplace_back(&patch);
    }
    Prop(model, "Snout", Primitive::Box, COW_PINK, {0, 1.62f, 1.58f}, {0.56f, 0.34f, 0.2f});
    // Mirrors the paired parts: side flips x, and for the horns also the roll, so that they lean
    // opposite ways.
    for (float side : {-1.0f, 1.0f}) {
        Prop(model, "Horn", Primitive::Cone, HORN, {0.2f * side, 2.18f, 1.15f},
             {0.12f, 0.3f, 0.12f}, {0, 0, -20 * side});
        Prop(model, "Ear", Primitive::Sphere, COW_PINK, {0.42f * side, 1.9f, 1.1f},
             {0.32f, 0.12f, 0.18f});
        for (float end : {-0.6f, 0.6f}) {
            Prop(model, "Leg", Primitive::Cylinder, COW_WHITE, {0.32f * side, 0.45f, end},
                 {0.26f, 0.9f, 0.26f});
            Prop(model, "Hoof", Primitive::Cylinder, HOOF, {0.32f * side, 0.07f, end},
                 {0.28f, 0.14f, 0.28f});
        }
    }
    Prop(model, "Tail", Primitive::Cylinder, COW_WHITE, {0, 1.2f, -1.05f}, {0.07f, 0.8f, 0.07f},
         {-20, 0, 0});

    // Sits on the cow and not on the model, so the bob and the lean do not move the contact area.
    // The width is twice COW_REACH because size is the full extent, giving one reach to each side;
    // along z the box runs from -1.1 to 1.5.
    BoxCollider& box = cow.AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.center = {0, 1.1f, 0.2f};
    box.size = {CourseLayout::COW_REACH * 2, 2.0f, 2.6f};
    Rigidbody& body = cow.AddComponent<Rigidbody>();
    // Kinematic and free of gravity, so physics does not push or drop a cow that the agent is
    // moving.
    body.isKinematic = true;
    body.useGravity = false;

    NavMeshAgent& agent = cow.AddComponent<NavMeshAgent>();
    agent.updateRotation = false;  // the steering points ride on the cow: it must not turn
    // The cow stands still until something raises the speed; the walker is given this agent for
    // that.
    agent.speed = 0;
    parts.agent = &agent;
    // The animator goes on the child model. Its position keys lie around zero, and on the cow
    // itself they would compete with the agent for the same transform.
    parts.animator = &model.AddComponent<Animator>(CowWalk());
    // CourseLap reads its own transform, so it must sit on the object that the agent moves.
    cow.AddComponent<CourseLap>().agent = &agent;

    // As children of an unturned cow, the three points keep the same distance ahead; left and
    // right differ from straight on by STEER_SIDE in x alone.
    parts.up = &At(cow, std::string(PP::STEER_UP), {0, 0, CourseLayout::STEER_AHEAD});
    parts.left = &At(cow, std::string(PP::STEER_LEFT),
                     {-CourseLayout::STEER_SIDE, 0, CourseLayout::STEER_AHEAD});
    parts.right = &At(cow, std::string(PP::STEER_RIGHT),
                      {CourseLayout::STEER_SIDE, 0, CourseLayout::STEER_AHEAD});
    return parts;
}

// The centre is relative to the object, so a trigger can sit at body height while the object's
// origin stays on the ground.
void AddTrigger(GameObject& o, float radius, Vec3 center = {}) {
    SphereCollider& c = o.AddComponent<SphereCollider>();
    c.isTrigger = true;
    c.radius = radius;
    c.center = center;
}

GameObject& BuildCoins(Scene& scene, GameManagerPlay& manager) {
    GameObject& coins = scene.CreateObject(std::string(PP::COINS));
    int n = 0;
    for (const Vec3& at : CourseLayout::CoinPlaces()) {
        GameObject& coin = At(coins, "Coin_" + std::to_string(n++), at);
        // The tilt belongs to the face and not to the coin: the disc stands on edge while its
        // parent turns about the upright axis, and shrinking the parent shrinks the face with it.
        Prop(coin, "Coin_Face", Primitive::Cylinder, GOLD, {}, {0.7f, 0.12f, 0.7f}, {90, 0, 0});
        AddTrigger(coin, 0.5f);
        // The manager is still being wired at this point. The pickup stores just a handle to it
        // and reads its fields later, when it is collected.
        coin.AddComponent<CoinRotation>().gameManager = &manager;
    }
    return coins;
}

BonusStarsGenerationPoints& BuildStars(Scene& scene, GameManagerPlay& manager) {
    GameObject& group = scene.CreateObject(std::string(PP::STARS));
    BonusStarsGenerationPoints& places = group.AddComponent<BonusStarsGenerationPoints>();
    const auto points = CourseLayout::StarPlaces();
    // The points array holds eight handles, so StarPlaces must not return more than eight places,
    // and Place needs all of the indices its schemes use.
    for (size_t i = 0; i < points.size(); ++i)
        places.points[i] = &At(group, "P" + std::to_string(i + 1), points[i]);
    for (size_t i = 0; i < 3; ++i) {
        // The first three places are temporary: Initialize moves the stars onto a drawn scheme
        // when the scene starts.
        GameObject& star = At(group, "Star_" + std::to_string(i + 1), points[i]);
        Prop(star, "Star_Body", Primitive::HexPrism, STAR_YELLOW, {}, {0.9f, 0.2f, 0.9f},
             {90, 0, 0});
        Prop(star, "Star_Glow", Primitive::Sphere, Color::Rgb(255, 250, 200, 120), {},
             {0.5f, 0.5f, 0.5f})
            .unlit = true;
        AddTrigger(star, 0.55f);
        star.AddComponent<StarRotation>().gameManager = &manager;
        places.stars[i] = &star;
    }
    return places;
}

void BuildAnimals(Scene& scene, GameManagerPlay& manager) {
    GameObject& chickens = scene.CreateObject(std::string(PP::CHICKENS));
    int n = 0;
    for (const Vec3& at : CourseLayout::ChickenPlaces()) {
        GameObject& chicken = At(chickens, "Chicken_" + std::to_string(n++), at);
        // Body parts go under a model of their own, so the peck tilts them without tilting the
        // trigger or the puff, which hang on the chicken itself.
        GameObject& model = At(chicken, "Chicken_Model", {});
        Prop(model, "Body", Primitive::Sphere, CHICKEN_WHITE, {0, 0.4f, 0}, {0.5f, 0.5f, 0.6f});
        Prop(model, "Head", Primitive::Sphere, CHICKEN_WHITE, {0, 0.75f, 0.22f},
             {0.3f, 0.3f, 0.3f});
        Prop(model, "Comb", Primitive::Box, COMB_RED, {0, 0.93f, 0.22f}, {0.06f, 0.12f, 0.18f});
        Prop(model, "Beak", Primitive::Cone, HAY, {0, 0.74f, 0.4f}, {0.1f, 0.14f, 0.1f},
             {90, 0, 0});
        ChickenPlay& play = chicken.AddComponent<ChickenPlay>();
        play.gameManager = &manager;
        play.animatorChicken = &model.AddComponent<Animator>(ChickenPeck());
        AddTrigger(chicken, 0.5f, {0, 0.4f, 0});
        // Looked up after AddTrigger, because before that call the chicken has no collider to
        // find.
        play.colliderChicken = chicken.GetComponent<Collider>();
        // The puff has its own animator beside the model's, so a hit can play while the peck goes
        // on.
        GameObject& puff = At(chicken, "Hit_Puff", {0, 0.6f, 0});
        Prop(puff, "Feathers", Primitive::Sphere, Color::Rgb(255, 255, 255, 160), {},
             {1.2f, 1.2f, 1.2f})
            .unlit = true;
        play.animatorHit = &puff.AddComponent<Animator>(HitPuff());
    }
    GameObject& pigs = scene.CreateObject(std::string(PP::PIGS));
    // Numbering restarts, so the pigs are named from Pig_0 whatever the number of chickens.
    n = 0;
    for (const Vec3& at : CourseLayout::PigPlaces()) {
        GameObject& pig = At(pigs, "Pig_" + std::to_string(n++), at);
        Prop(pig, "Body", Primitive::Sphere, PIG_PINK, {0, 0.5f, 0}, {0.8f, 0.7f, 1.1f});
        // The snout lies at negative z, as do the horse's neck and head: these animals face a cow
        // that comes along +Z.
        Prop(pig, "Snout", Primitive::Cylinder, COW_PINK, {0, 0.55f, -0.58f}, {0.3f, 0.12f, 0.3f},
             {90, 0, 0});
        AddTrigger(pig, 0.7f, {0, 0.5f, 0});
        pig.AddComponent<PigPlay>().gameManager = &manager;
    }
    // Even the single horse gets a parent group, which lets the manager receive the same kind of
    // object for all three sorts of animal.
    GameObject& horses = scene.CreateObject(std::string(PP::HORSE));
    GameObject& horse = At(horses, "Horse_0", CourseLayout::HorsePlace());
    Prop(horse, "Body", Primitive::Sphere, HORSE_BROWN, {0, 1.3f, 0}, {0.9f, 0.9f, 1.8f});
    Prop(horse, "Neck", Primitive::Box, HORSE_BROWN, {0, 1.9f, -0.8f}, {0.4f, 1.0f, 0.4f},
         {-25, 0, 0});
    Prop(horse, "Head", Primitive::Box, HORSE_BROWN, {0, 2.4f, -1.1f}, {0.36f, 0.4f, 0.7f});
    Prop(horse, "Mane", Primitive::Box, WOOD_DARK, {0, 2.1f, -0.7f}, {0.1f, 0.8f, 0.3f},
         {-25, 0, 0});
    for (float x : {-0.3f, 0.3f})
        for (float z : {-0.6f, 0.6f})
            Prop(horse, "Leg", Primitive::Cylinder, HORSE_BROWN, {x, 0.45f, z}, {0.2f, 0.9f, 0.2f});
    AddTrigger(horse, 0.9f, {0, 1.0f, 0});
    horse.AddComponent<HorsePlay>().gameManager = &manager;

    manager.transformChickens = &chickens;
    manager.transformPigs = &pigs;
    manager.transformHorse = &horses;
}

// Stores builders by name without creating anything. The scene hands the same names to the
// manager, so each template must be registered before it is asked for.
void RegisterEffects(Engine& engine) {
    engine.RegisterTemplate(std::string(PP::TEMPLATE_LEAVES), [](GameObject& root) {
        // A local position, so the leaves fall from 2.5 above and 5 ahead of whatever parent the
        // effect is placed under.
        root.GetTransform().SetLocalPosition({0, 2.5f, 5});
        ParticleSystem& l = root.AddComponent<ParticleSystem>();
        l.main.startLifetime = {2.0f, 3.0f};
        l.main.startSpeed = {0.4f, 1.0f};
        l.main.startSize = {0.1f, 0.2f};
        l.main.startColor = LEAF_LIGHT;
        l.main.endColor = Color::Rgb(255, 230, 120, 0);
        l.main.gravityModifier = 0.05f;
        // Thirty a second, each living 2 to 3 seconds, settles at about 75 leaves in the air.
        l.emission.rateOverTime = 30;
        l.shape.type = ParticleShapeType::Box;
        l.shape.boxSize = {5, 0.2f, 1};
    });
    engine.RegisterTemplate(std::string(PP::TEMPLATE_RAINBOW), [](GameObject& root) {
        root.GetTransform().SetLocalPosition({0, 0, 5});
        ParticleSystem& r = root.AddComponent<ParticleSystem>();
        r.main.startLifetime = {1.0f, 1.8f};
        r.main.startSpeed = {1.0f, 2.0f};
        r.main.startSize = {0.08f, 0.16f};
        r.main.startColor = Color::Rgb(255, 120, 200);
        // Zero alpha at the end lets each particle fade out instead of vanishing at full strength.
        r.main.endColor = Color::Rgb(120, 220, 255, 0);
        r.emission.rateOverTime = 40;
        r.shape.type = ParticleShapeType::Sphere;
        r.shape.radius = 1.5f;
    });
    engine.RegisterTemplate(std::string(PP::TEMPLATE_FLOATING_SCORE), [](GameObject& root) {
        RectTransform& rt = root.AddComponent<RectTransform>();
        // With anchors and pivot in the corner, the position counts from the parent's lower left:
        // 390 plus a width of 300 leaves 390 on the right of a 1080-wide area.
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.anchoredPosition = {390, 1000};
        rt.sizeDelta = {300, 140};
        root.AddComponent<Animator>(FloatUp());
        Text& text = AddText(root, "Text_Plus", {0, 0, 300, 140}, "+5", 84, WHITE, true);
        root.AddComponent<TextScoreObjProperties>().textScore = &text;
    });
}

// --- The playing screen ---

struct HudParts {
    // Gathers the screen's pieces that the managers need, as plain pointers to objects owned by
    // the scene.
    GameObject* canvas = nullptr;
    Text *coins = nullptr, *stars = nullptr, *score = nullptr;
    GameObject *coinTarget = nullptr, *starTarget = nullptr, *forms = nullptr, *floating = nullptr,
               *loading = nullptr;
    RepeatableBackground* background = nullptr;
    RectTransform* header = nullptr;
};

HudParts BuildHud(Scene& scene) {
    HudParts h;
    GameObject& canvas = scene.CreateObject(std::string(PP::CANVAS));
    canvas.AddComponent<Canvas>();
    h.canvas = &canvas;
    // What runs along the top moves down under a banner once one shows.
    RectTransform& header = AddBannerHeader(canvas);
    h.header = &header;
    GameObject& top = header.GetGameObject();
    // The sky strip behind the counters scrolls its clouds.
    GameObject& strip = Place(top, PP::BACKGROUND, {0, 1700, 1080, 220}).GetGameObject();
    RawImage& sky = strip.AddComponent<RawImage>();
    sky.texture = CloudStripPicture();
    // Four repeats across 1080 units make each copy 270 wide, and 0.9 of the 256 rows fills the
    // height of 220, so the clouds keep nearly their drawn proportions.
    sky.uvRect = {0, 0, 4, 0.9f};
    // The strip is decoration and must not swallow touches.
    sky.raycastTarget = false;
    h.background = &strip.AddComponent<RepeatableBackground>();
    h.background->rawImage = &sky;

    // Builds plate, icon and number from one left edge and returns the number's text. At x 30 the
    // plate runs to 330 and the number from 150 to 320. The names share a prefix, such as
    // Text_Coins_Back.
    auto counter = [&](std::string_view icon, std::string_view name, float x, std::string_view v) {
        AddImage(top, std::string(name) + "_Back", {x, 1740, 300, 130}, "rounded",
                 Color::Rgb(255, 255, 255, 220));
        AddImage(top, std::string(name) + "_Icon", {x + 14, 1755, 100, 100}, std::string(icon),
                 WHITE);
        return &AddText(top, name, {x + 120, 1740, 170, 130}, v, 60, INK, true);
    };
    h.coins = counter("coin", PP::TEXT_COINS, 30, "0");
    h.stars = counter("star", PP::TEXT_STARS, 350, "0/3");
    // Empty rectangles lying over the two icons. Their transforms are what CoinRotation and
    // StarRotation fly to, so moving a counter means moving its target as well.
    h.coinTarget = &Place(top, "Coin_Target", {30, 1740, 120, 130}).GetGameObject();
    h.starTarget = &Place(top, "Star_Target", {350, 1740, 120, 130}).GetGameObject();
    AddImage(top, "Score_Back", {300, 1590, 480, 110}, "rounded", Color::Rgb(62, 52, 70, 170));
    h.score = &AddText(top, PP::TEXT_SCORE, {300, 1590, 480, 110}, "0", 64, WHITE, true);

    // Placed under the header like the counters, so it shifts down with them when a banner shows.
    GameObject& pause = Place(top, PP::BUTTON_GAME_PAUSE, {900, 1740, 150, 150}).GetGameObject();
    pause.AddComponent<Image>("circle", ORANGE_BUTTON);
    pause.AddComponent<Button>();
    pause.AddComponent<Animator>(ButtonController());
    // The bars take 45 to 67 and 83 to 105 of a 150-wide button, leaving 45 on either side.
    AddImage(pause, "Bar_Left", {45, 40, 22, 70}, "rounded", WHITE);
    AddImage(pause, "Bar_Right", {83, 40, 22, 70}, "rounded", WHITE);

    AddText(canvas, "Text_Hint", {90, 60, 900, 90}, "Touch left or right to steer", 40,
            Color::Rgb(255, 255, 255, 230), true);
    // Created in this order, the floating scores come before the forms, and the loading overlay is
    // the canvas's last child.
    h.floating = &Place(canvas, PP::FLOATING_SCORES, {0, 0, 1080, 1920}).GetGameObject();
    h.forms = &Place(canvas, PP::FORMS_AREA, {0, 0, 1080, 1920}).GetGameObject();
    h.loading = &BuildLoadingOverlay(canvas, PP::LOADING);
    return h;
}

// --- Button table ---

std::shared_ptr<const DispatchTable> ButtonTable(GameManagerPlay& manager,
                                                 FormsManagerPlay& forms) {
    // The handlers keep handles and not references, so a press that arrives after a manager is
    // gone does nothing.
    const Handle<GameManagerPlay> m(&manager);
    const Handle<FormsManagerPlay> f(&forms);
    // Turns a manager method without arguments into a handler. The pressed object is ignored, and
    // the handle and the method pointer are copied into the result, so it outlives this function.
    auto act = [m](void (GameManagerPlay::*action)()) {
        return [m, action](GameObject&) {
            if (GameManagerPlay* g = m.Get()) (g->*action)();
        };
    };
    // Pairs each button name with its press animation and its action. The pause button is the one
    // entry that asks for an animation, and BuildHud gives it the animator for it. The X goes
    // straight to the forms manager, while resuming goes through the game manager.
    return std::make_shared<const DispatchTable>(DispatchTable{
        {PP::BUTTON_GAME_RESUME, PressAnimation::None, act(&GameManagerPlay::ResumeGame)},
        {PP::BUTTON_GO_HOME, PressAnimation::None, act(&GameManagerPlay::ExitFromPauseMenu)},
        {PP::BUTTON_GAME_PAUSE, PressAnimation::Animate, act(&GameManagerPlay::ShowFormPause)},
        {PP::BUTTON_X, PressAnimation::None,
         [f](GameObject&) {
             if (FormsManagerPlay* forms = f.Get()) forms->HideForm();
         }},
        {PP::BUTTON_GAME_OVER_OK, PressAnimation::None, act(&GameManagerPlay::GameOverExit)},
        {PP::BUTTON_GAME_SHARE, PressAnimation::None,
         [m](GameObject&) {
             GameManagerPlay* g = m.Get();
             if (g == nullptr) return;
             // The number is the fixed SHARE_VALUE, not the coins collected in this walk.
             const std::string uri = std::string(PP::SHARE_LINK) + std::to_string(PP::SHARE_VALUE);
             g->GetEngine().Module<Services>().Uri().OpenUri(uri);
         }},
    });
}

// Builds in order of need: the cow before the rig that follows it, the screen and the managers
// before the pickups and animals that point at the manager, and the wiring at the end. It mostly
// connects pointers; play begins once MainPlay::Start initializes the parts.
void BuildWalkScene(Scene& scene) {
    Engine& engine = scene.GetEngine();
    BuildLand(scene);
    CowParts cow = BuildCow(scene);

    GameObject& rig = scene.CreateObject("Camera_Rig");
    rig.AddComponent<FollowCow>().cow = cow.cow;
    // Starts at the intro's first position key, so the camera is in place even before its animator
    // has run.
    GameObject& cam = At(rig, std::string(PP::MAIN_CAMERA), {0, 14, 10});
    cam.SetTag(Camera::MAIN_CAMERA_TAG);
    Camera& camera = cam.AddComponent<Camera>();
    camera.fieldOfView = 60;
    camera.backgroundColor = SKY;
    camera.fitCanvas = true;
    // Animates the camera inside the rig, so the swing and the resting place stay relative to the
    // moving cow.
    Animator& cameraAnimator = cam.AddComponent<Animator>(CameraIntro());

    HudParts hud = BuildHud(scene);

    // The managers share a single object, so they come and go together with the scene's root.
    GameObject& root = scene.CreateObject(std::string(PP::ROOT));
    MainPlay& main = root.AddComponent<MainPlay>();
    GameManagerPlay& manager = root.AddComponent<GameManagerPlay>();
    CharacterControllerPlay& walker = root.AddComponent<CharacterControllerPlay>();
    FormsManagerPlay& forms = root.AddComponent<FormsManagerPlay>();
    AudioManagerPlay& audio = root.AddComponent<AudioManagerPlay>();
    EventsManager& events = root.AddComponent<EventsManager>();

    manager.cowBodyRenderers = cow.body;
    manager.cowPatchRenderers = cow.patches;
    manager.transformCoins = &BuildCoins(scene, manager);
    BonusStarsGenerationPoints& stars = BuildStars(scene, manager);
    BuildAnimals(scene, manager);
    BannerAdMiniGame& banner = root.AddComponent<BannerAdMiniGame>();
    // The banner component gets the header that holds the counters and the pause button, with
    // BANNER_ROOM as the distance.
    banner.transformHeader = hud.header;
    banner.y = BANNER_ROOM;
    main.bannerAdMiniGame = &banner;
    manager.transformCoinTarget = hud.coinTarget;
    manager.transformStarTarget = hud.starTarget;
    manager.textCoins = hud.coins;
    manager.textStars = hud.stars;
    manager.textScore = hud.score;
    manager.floatingScoreTemplate = std::string(PP::TEMPLATE_FLOATING_SCORE);
    manager.parentGeneratorScoreText = hud.floating;
    // The index is the star count, so entry 2 shows two gold stars and one grey; all four are
    // drawn once, while the scene is built.
    for (int s = 0; s < 4; ++s) manager.textureStars[static_cast<size_t>(s)] = StarRatingPicture(s);
    manager.loadingObj = hud.loading;
    manager.transformCameraMain = &cam;
    manager.leavesTemplate = std::string(PP::TEMPLATE_LEAVES);
    manager.rainbowTemplate = std::string(PP::TEMPLATE_RAINBOW);

    walker.animatorMainCamera = &cameraAnimator;
    walker.animatorCow = cow.animator;
    walker.agent = cow.agent;
    walker.tranformUp = cow.up;
    walker.tranformLeft = cow.left;
    walker.tranformRight = cow.right;

    forms.parentCanvasForms = hud.forms->GetComponent<RectTransform>();
    // Pause is entry 0 and game over entry 1; code that picks a form by index depends on this
    // order.
    forms.formTemplates = {std::string(PP::TEMPLATE_FORM_PAUSE),
                           std::string(PP::TEMPLATE_FORM_GAME_OVER)};

    const AudioClips& clips = engine.Module<AudioClips>();
    audio.audioSrc = &root.AddComponent<AudioSource>();
    // The ambience has a source of its own and starts by itself, so the effects played through
    // audioSrc do not replace it.
    AudioSource& intro = root.AddComponent<AudioSource>(clips.Get("day_ambience"), true);
    intro.playOnAwake = true;
    audio.audioIntroSrc = &intro;
    audio.audioCoinPickUp = clips.Get("coin");
    audio.audioStarPickUp = clips.Get("star_pickup");
    audio.audioGameComplete = clips.Get("game_complete");
    audio.audioChicken = clips.Get("chicken_1");
    audio.audioChickenHit = clips.Get("chicken_hit");
    audio.audioPig = clips.Get("pig");
    audio.audioHorse = clips.Get("horse");

    // No click sound in this scene: the dispatcher gets no sound player.
    events.Initialize(ButtonTable(manager, forms), nullptr);
    // Comes after BuildHud, so the pause button exists, and after Initialize, so the table is
    // there to bind it to.
    events.BindButtons(*hud.canvas);

    // MainPlay skips null pointers without a word, so a line forgotten here shows up as a part
    // that never starts.
    main.eventsManager = &events;
    main.formsManager = &forms;
    main.gameManager = &manager;
    main.cowController = &walker;
    main.bonusStarsGenerationPoints = &stars;
    main.audioManager = &audio;
}

}  // namespace

// Registers the form and effect templates before the scene that refers to them by name.
// BuildWalkScene is passed as a function, so this call creates no scene objects.
void RegisterWalkScene(Engine& engine) {
    RegisterWalkForms(engine);
    RegisterEffects(engine);
    engine.RegisterScene(std::string(MainPrefsPlay::SCENE_PLAY), WALK_BUILD_INDEX, BuildWalkScene);
}

}  // namespace mb
