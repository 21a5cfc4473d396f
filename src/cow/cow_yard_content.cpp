#include "cow/cow_yard_content.h"

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "core/world_kit.h"
#include "cow/cow_controller.h"
#include "cow/cow_milk_surface.h"
#include "platform/engine/appearance.h"

namespace mb {

namespace {

using C = CowController;
using N = CowYardNames;

constexpr Color METAL = Color::Rgb(176, 196, 214);
constexpr Color METAL_DARK = Color::Rgb(128, 148, 170);
constexpr Color MILK_WHITE = Color::Rgb(255, 253, 246);
constexpr Color NIGHT_SKY = Color::Rgb(22, 30, 74);
constexpr Color NIGHT_SHADE = Color::Rgb(18, 24, 70, 120);
constexpr Color MOON = Color::Rgb(255, 246, 200);
// The day sky, as the camera clears to it.
constexpr Color SKY_DAY = Color::Rgb(140, 208, 245);
constexpr Color STAR = Color::Rgb(255, 255, 236);
constexpr Color HINT_GLOW = Color::Rgb(255, 226, 90, 110);
constexpr Color HINT_ARROW = Color::Rgb(255, 196, 40);

// Where things are, in the cow root's frame (the cow faces +x, its near side is -z).
constexpr Vec3 UDDER_LOCAL{-0.22f, 0.62f, 0};
constexpr Vec3 TEATS_LOCAL{-0.22f, 0.46f, 0};
constexpr Vec3 CAMERA_AT_UDDER_LOCAL{-0.22f, 1.5f, -3.4f};
// The bucket waits by the fence, out of the way.
constexpr Vec3 BUCKET_HOME{-2.6f, 0, 1.6f};

// The cow's props cast no shadow of their own: the cow's blob shadow stands for them.
MeshRenderer& Prop(GameObject& parent, const std::string& name, Primitive primitive, Color color,
                   Vec3 position, Vec3 scale, Vec3 euler = {}) {
    MeshRenderer& m = world_kit::Prop(parent, name, primitive, color, position, scale, euler);
    m.castShadow = false;
    return m;
}

Track KeysOf(std::string target, AnimProperty property, std::initializer_list<Key1> keys) {
    Track t;
    t.target = std::move(target);
    t.property = property;
    for (const Key1& k : keys) t.keys.push_back({k.time, {k.value, 0, 0, 0}});
    return t;
}

// --- Camera and bucket ---

struct MilkingPoses {
    Vec3 cameraHome, cameraHomeEuler;
    Vec3 cameraAtUdder, cameraAtUdderEuler;
    Vec3 bucketAtUdder;
};

MilkingPoses PosesFor(GameObject& camera, GameObject& cow) {
    const Transform& c = cow.GetTransform();
    MilkingPoses p;
    p.cameraHome = camera.GetTransform().LocalPosition();
    p.cameraHomeEuler = camera.GetTransform().LocalEulerAngles();
    p.cameraAtUdder = c.TransformPoint(CAMERA_AT_UDDER_LOCAL);
    // Straight at the udder from the cow's near side, looking down enough that the udder and the
    // bucket stand above the buttons.
    p.cameraAtUdderEuler = {21, c.LocalEulerAngles().y, 0};
    const Vec3 udder = c.TransformPoint(UDDER_LOCAL);
    p.bucketAtUdder = {udder.x, 0, udder.z};
    return p;
}

std::shared_ptr<const AnimatorController> BuildCameraController(const MilkingPoses& p) {
    return ControllerBuilder("Camera_Milking")
        .State(std::string(N::CAMERA_IDLE), 1.0f, LOOP)
        .Default()
        .State(std::string(C::ANIMATION_CAM_MOVING_TO_COW), 1.2f)
        .Calm(CalmMotion::HoldEnd)
        .Position({{0, p.cameraHome}, {1, p.cameraAtUdder}}, Ease::Smooth)
        .Rotation({{0, p.cameraHomeEuler}, {1, p.cameraAtUdderEuler}}, Ease::Smooth)
        .State(std::string(C::ANIMATION_CAM_MOVING_BACK), 1.0f)
        .Calm(CalmMotion::HoldEnd)
        .Position({{0, p.cameraAtUdder}, {1, p.cameraHome}}, Ease::Smooth)
        .Rotation({{0, p.cameraAtUdderEuler}, {1, p.cameraHomeEuler}}, Ease::Smooth)
        .Next(std::string(N::CAMERA_IDLE))
        .Build();
}

std::shared_ptr<const AnimatorController> BuildBucketController(const MilkingPoses& p) {
    const Vec3 lifted = Lerp(BUCKET_HOME, p.bucketAtUdder, 0.5f) + Vec3{0, 0.35f, 0};
    return ControllerBuilder("Milk_Bucket")
        .State(std::string(N::BUCKET_IDLE), 1.0f, LOOP)
        .Default()
        .Position({{0, BUCKET_HOME}, {1, BUCKET_HOME}})
        .State(std::string(C::ANIMATION_CAM_MOVING_TO_COW), 1.2f)
        .Calm(CalmMotion::HoldEnd)
        .Position({{0, BUCKET_HOME}, {0.5f, lifted}, {1, p.bucketAtUdder}}, Ease::Smooth)
        .Next(std::string(C::ANIMATION_BUCKET_MILKING_STATE))
        .State(std::string(C::ANIMATION_BUCKET_MILKING_STATE), 2.0f, LOOP)
        .Position({{0, p.bucketAtUdder}, {1, p.bucketAtUdder}})
        .Rotation({{0, {0, 0, 0}}, {0.5f, {0, 0, 2}}, {1, {0, 0, 0}}}, Ease::Smooth)
        .State(std::string(C::ANIMATION_CAM_MOVING_BACK), 1.0f)
        .Calm(CalmMotion::HoldEnd)
        .Position({{0, p.bucketAtUdder}, {0.5f, lifted}, {1, BUCKET_HOME}}, Ease::Smooth)
        .Next(std::string(N::BUCKET_IDLE))
        .Build();
}

CowMilkSurface& BuildBucket(GameObject& bucket) {
    bucket.GetTransform().SetLocalPosition(BUCKET_HOME);
    // Low enough that the teats hang just above the rim.
    Prop(bucket, "Bucket_Wall", Primitive::Cylinder, METAL, {0, 0.19f, 0}, {0.6f, 0.38f, 0.6f})
        .castShadow = true;
    Prop(bucket, "Bucket_Rim", Primitive::Cylinder, METAL_DARK, {0, 0.38f, 0},
         {0.64f, 0.03f, 0.64f});
    Prop(bucket, "Bucket_Band", Primitive::Cylinder, METAL_DARK, {0, 0.12f, 0},
         {0.62f, 0.04f, 0.62f});
    MeshRenderer& handle = Prop(bucket, "Bucket_Handle", Primitive::RingArc, METAL_DARK,
                                {0, 0.38f, 0}, {0.62f, 0.03f, 0.62f}, {90, 0, 0});
    handle.arcStartDegrees = 0;
    handle.arcDegrees = 180;
    handle.innerRadius = 0.45f;
    // The bucket is drawn closed, so the milk shows on its top: a disc that widens to the rim as
    // the bucket fills.
    GameObject& milk = bucket.CreateChild(std::string(N::MILK_IN_BUCKET));
    milk.AddComponent<MeshRenderer>(Primitive::Cylinder, MILK_WHITE).castShadow = false;
    CowMilkSurface& surface = milk.AddComponent<CowMilkSurface>();
    surface.emptyPosition = {0, 0.396f, 0};
    surface.fullPosition = {0, 0.4f, 0};
    surface.emptyScale = {0, 0.01f, 0};
    surface.fullScale = {0.56f, 0.012f, 0.56f};
    return surface;
}

// --- Milk jets and the milking hint ---

// A jet: a white stream shoots from the teat onto the milk, which splashes up in drops and a
// ring that widens and fades, so every squeeze reads at a glance.
void BuildJet(GameObject& root, float sideOffset) {
    GameObject& jet = root.CreateChild("Jet");
    // Under one of the two near teats.
    jet.GetTransform().SetLocalPosition({sideOffset, 0, -0.1f});
    // From the teat's tip down to the rim; the bucket swallows the rest.
    constexpr float RIM = -0.06f;
    Prop(jet, "Stream", Primitive::Cylinder, MILK_WHITE, {0, RIM / 2, 0}, {0.055f, -RIM, 0.055f})
        .unlit = true;
    MeshRenderer& ring = Prop(jet, "Splash_Ring", Primitive::RingArc, MILK_WHITE, {0, RIM, 0},
                              {0.06f, 0.01f, 0.06f});
    ring.arcDegrees = 360;
    ring.innerRadius = 0.38f;
    ring.unlit = true;
    ControllerBuilder b("Milk_Jet");
    b.State("Jet_Idle", 1.0f, LOOP)
        .Default()
        .State(std::string(C::ANIMATION_INCOMMING_MILK), 0.7f)
        .Scale("Stream",
               {{0, {0.055f, 0.005f, 0.055f}},
                {0.2f, {0.055f, -RIM, 0.055f}},
                {0.6f, {0.04f, -RIM, 0.04f}},
                {1, {0.01f, -RIM, 0.01f}}},
               Ease::Smooth)
        .Alpha("Stream", {{0, 1}, {0.6f, 1}, {1, 0}})
        .Scale(
            "Splash_Ring",
            {{0, {0.02f, 0.01f, 0.02f}}, {0.2f, {0.06f, 0.01f, 0.06f}}, {1, {0.34f, 0.01f, 0.34f}}},
            Ease::Smooth)
        .Alpha("Splash_Ring", {{0, 0}, {0.2f, 1}, {1, 0}});
    // Drops thrown up and out from where the stream lands.
    constexpr Vec3 OUT[] = {
        {0.14f, 0, -0.06f}, {-0.12f, 0, -0.09f}, {0.05f, 0, 0.13f}, {-0.07f, 0, 0.1f}};
    int n = 0;
    for (const Vec3& out : OUT) {
        const std::string name = "Drop_" + std::to_string(n++);
        Prop(jet, name, Primitive::Sphere, MILK_WHITE, {0, RIM, 0}, {0.05f, 0.05f, 0.05f}).unlit =
            true;
        const float lift = 0.12f + 0.03f * static_cast<float>(n % 2);
        b.Position(name, {{0, {0, RIM, 0}},
                          {0.2f, {0, RIM, 0}},
                          {0.55f, Vec3{0, RIM + lift, 0} + out * 0.6f},
                          {1, Vec3{0, RIM + 0.02f, 0} + out}})
            .Scale(name,
                   {{0, {0, 0, 0}}, {0.2f, {0.05f, 0.05f, 0.05f}}, {1, {0.03f, 0.03f, 0.03f}}})
            .Alpha(name, {{0, 1}, {0.7f, 1}, {1, 0}});
    }
    jet.AddComponent<Animator>(b.Build());
}

void BuildHintMilking(GameObject& root) {
    root.GetTransform().SetLocalPosition(UDDER_LOCAL);
    Prop(root, "Hint_Glow", Primitive::Sphere, HINT_GLOW, {0, 0, 0}, {0.7f, 0.5f, 0.7f}).unlit =
        true;
    GameObject& arrow = root.CreateChild("Hint_Arrow");
    arrow.GetTransform().SetLocalPosition({0, 0.1f, -0.45f});
    // An arrow on the camera's side of the udder, pointing down at the teats.
    Prop(arrow, "Arrow_Tip", Primitive::Cone, HINT_ARROW, {0, 0, 0}, {0.14f, 0.22f, 0.14f},
         {180, 0, 0})
        .unlit = true;
    Prop(arrow, "Arrow_Shaft", Primitive::Cylinder, HINT_ARROW, {0, 0.18f, 0}, {0.06f, 0.2f, 0.06f})
        .unlit = true;
    root.AddComponent<Animator>(
        ControllerBuilder("Hint_Milking")
            .State("Hint_Bounce", 0.9f, LOOP)
            .Calm(CalmMotion::Pulse)
            .Scale("Hint_Glow",
                   {{0, {0.7f, 0.5f, 0.7f}}, {0.5f, {0.82f, 0.6f, 0.82f}}, {1, {0.7f, 0.5f, 0.7f}}},
                   Ease::Smooth)
            .Position("Hint_Arrow",
                      {{0, {0, 0.1f, -0.45f}}, {0.5f, {0, 0.22f, -0.45f}}, {1, {0, 0.1f, -0.45f}}},
                      Ease::Smooth)
            .Build());
}

// --- Night ---

constexpr Vec3 SHADE_AHEAD_OF_CAMERA{0, 0, 1.0f};
// Stars and moon stand well in front of the night sky, which the painter draws over anything
// close to it.
constexpr Vec3 STAR_PLACES[] = {{-13, 16, 55}, {-5, 19, 55},  {4, 15, 55}, {10, 20, 55},
                                {16, 14, 55},  {-17, 12, 55}, {7, 23, 55}};

// The sky, the stars and the moon stay solid and change colour from the day sky's to the night's,
// so they keep their place behind the yard; only the shade in front of the camera fades in.
std::shared_ptr<const AnimatorController> NightController() {
    ControllerBuilder b("Background_Night");
    struct Look {
        std::string target;
        Color day, night;
    };
    std::vector<Look> looks = {{"Night_Sky", SKY_DAY, NIGHT_SKY},
                               {"Moonlight/Moon", SKY_DAY, MOON}};
    for (size_t i = 0; i < std::size(STAR_PLACES); ++i)
        looks.push_back({"Star_" + std::to_string(i), SKY_DAY, STAR});
    // `from` and `to`: 0 the day look, 1 the night look.
    auto fade = [&b, &looks](float from, float to) {
        for (const Look& l : looks) {
            Track t;
            t.target = l.target;
            t.property = AnimProperty::Tint;
            for (const auto& [time, w] : {std::pair{0.0f, from}, std::pair{1.0f, to}}) {
                const Color c = Lerp(l.day, l.night, w);
                t.keys.push_back({time, {c.r, c.g, c.b, 0}});
            }
            b.AddTrack(std::move(t));
        }
        b.AddTrack(KeysOf("Night_Shade", AnimProperty::Alpha, {{0, from}, {1, to}}));
    };
    b.State(std::string(N::NIGHT_DAY_IDLE), 1.0f, LOOP).Default();
    fade(0, 0);
    b.State(std::string(C::ANIMATION_GO_NIGHT), 2.0f).Next(std::string(C::ANIMATION_NIGHT_IDLE));
    fade(0, 1);
    b.State(std::string(C::ANIMATION_NIGHT_IDLE), 2.0f, LOOP);
    fade(1, 1);
    b.State(std::string(C::ANIMATION_GO_MORNING), 2.0f).Next(std::string(N::NIGHT_DAY_IDLE));
    fade(1, 0);
    return b.Build();
}

// The moon rises behind the hills when the cow falls asleep and sets when it wakes.
std::shared_ptr<const AnimatorController> MoonlightController() {
    // It rises between the clouds and the name field, over the trees.
    const Vec3 below{-2, -6, 0}, up{-2, 6.2f, 0}, set{-18, 1, 0};
    return ControllerBuilder("Moonlight")
        .State(std::string(N::MOONLIGHT_IDLE), 1.0f, LOOP)
        .Default()
        .Position({{0, below}, {1, below}})
        .State(std::string(C::ANIMATION_MOONLIGHT_COMMING), 2.5f)
        .Position({{0, below}, {1, up}}, Ease::Smooth)
        .State(std::string(C::ANIMATION_MOONLIGHT_MOVE), 2.5f)
        .Position({{0, up}, {1, set}}, Ease::Smooth)
        .Build();
}

void BuildNight(Scene& scene, GameObject& camera, CowYardParts& parts) {
    GameObject& night = scene.CreateObject(std::string(N::BACKGROUND_NIGHT));
    // The sky turns dark over the day sky; the shade in front of the camera dims the yard.
    // From the ground up, so it never covers the meadow in front of it.
    MeshRenderer& sky = Prop(night, "Night_Sky", Primitive::Plane, SKY_DAY, {0, 60, 96},
                             {400, 1, 120}, {-90, 0, 0});
    sky.unlit = true;
    int n = 0;
    for (const Vec3& at : STAR_PLACES)
        Prop(night, "Star_" + std::to_string(n++), Primitive::Sphere, SKY_DAY, at,
             {0.3f, 0.3f, 0.1f})
            .unlit = true;
    const Transform& cam = camera.GetTransform();
    MeshRenderer& shade =
        Prop(night, "Night_Shade", Primitive::Box, NIGHT_SHADE,
             cam.TransformPoint(SHADE_AHEAD_OF_CAMERA), {4, 4, 0.01f}, cam.LocalEulerAngles());
    shade.unlit = true;

    GameObject& moonlight = night.CreateChild(std::string(N::MOONLIGHT));
    moonlight.GetTransform().SetLocalPosition({-2, -6, 0});
    GameObject& moonRoot = moonlight;
    Prop(moonRoot, "Moon", Primitive::Sphere, SKY_DAY, {0, 0, 50}, {2.6f, 2.6f, 0.5f}).unlit = true;
    parts.animatorMoonlight = &moonlight.AddComponent<Animator>(MoonlightController());
    parts.animatorBackgroundNight = &night.AddComponent<Animator>(NightController());
}

void BuildSleepParticles(Scene& scene, GameObject& cow, CowYardParts& parts) {
    GameObject& zzz = scene.CreateObject(std::string(N::PARTICLES_ZZZ));
    zzz.GetTransform().SetLocalPosition(cow.GetTransform().TransformPoint({1.4f, 1.9f, 0}));
    ParticleSystem& z = zzz.AddComponent<ParticleSystem>();
    z.main.startLifetime = {2.2f, 3.0f};
    z.main.startSpeed = {0.25f, 0.45f};
    z.main.startSize = {0.14f, 0.24f};
    z.main.endSize = 1.8f;
    z.main.startColor = Color::Rgb(236, 230, 255);
    z.main.endColor = Color::Rgb(170, 150, 255, 0);
    z.main.gravityModifier = -0.01f;
    z.main.simulationSpace = SimulationSpace::World;
    z.emission.rateOverTime = 2.5f;
    z.shape.type = ParticleShapeType::Cone;
    z.shape.angle = 15;
    z.shape.radius = 0.1f;
    parts.particleZzz = &z;

    GameObject& sparkles = scene.CreateObject(std::string(N::PARTICLES_MOONLIGHT));
    sparkles.GetTransform().SetLocalPosition({0, 2.6f, 1.5f});
    ParticleSystem& m = sparkles.AddComponent<ParticleSystem>();
    m.main.startLifetime = {1.8f, 3.2f};
    m.main.startSpeed = {0.05f, 0.2f};
    m.main.startSize = {0.04f, 0.09f};
    m.main.startColor = Color::Rgb(255, 248, 200);
    m.main.endColor = Color::Rgb(200, 220, 255, 0);
    m.main.simulationSpace = SimulationSpace::World;
    m.emission.rateOverTime = 14;
    m.shape.type = ParticleShapeType::Box;
    m.shape.boxSize = {9, 3, 5};
    parts.particleMoonlight = &m;
}

}  // namespace

CowYardParts BuildCowYard(Scene& scene, GameObject& camera, GameObject& cow) {
    CowYardParts parts;
    Engine& engine = scene.GetEngine();
    const MilkingPoses poses = PosesFor(camera, cow);

    parts.animatorCamera = &camera.AddComponent<Animator>(BuildCameraController(poses));

    GameObject& bucket = scene.CreateObject(std::string(N::MILK_BUCKET));
    parts.milkInBucket = &BuildBucket(bucket);
    parts.animatorMilkBucket = &bucket.AddComponent<Animator>(BuildBucketController(poses));

    GameObject& jets = cow.CreateChild(std::string(N::MILK_JETS));
    jets.GetTransform().SetLocalPosition(TEATS_LOCAL);
    parts.milkJets = &jets;
    engine.RegisterTemplate(std::string(N::TEMPLATE_MILK_JET_0),
                            [](GameObject& root) { BuildJet(root, -0.08f); });
    engine.RegisterTemplate(std::string(N::TEMPLATE_MILK_JET_1),
                            [](GameObject& root) { BuildJet(root, 0.08f); });
    engine.RegisterTemplate(std::string(N::TEMPLATE_HINT_MILKING), BuildHintMilking);

    BuildNight(scene, camera, parts);
    BuildSleepParticles(scene, cow, parts);
    return parts;
}

}  // namespace mb
