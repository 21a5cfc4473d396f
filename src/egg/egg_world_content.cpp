// The egg scene's world: a striped pole, the platform template (a ring piece with a visible gap,
// a diamond or a bounce pad on it), the egg, the finish line, the climbing camera and the sky.
#include <cmath>
#include <string>

#include "core/palette.h"
#include "egg/camera_controller_egg.h"
#include "egg/egg_content.h"
#include "egg/egg_effects.h"
#include "egg/main_prefs_egg.h"
#include "egg/platform_egg.h"
#include "egg/player_egg.h"
#include "egg/rotate_level_egg.h"
#include "egg/sky_overlay_egg.h"
#include "platform/engine/appearance.h"
#include "platform/engine/audio.h"
#include "platform/engine/physics.h"

namespace mb {

namespace {

using S = EggShape;
using N = MainPrefsEgg;

// The colours are shared across the builders below: the finish line's white also tops the bounce
// pad, and the pad's red also colours the flag, so a change to one shows in both places.
constexpr Color PLATFORM = Color::Rgb(120, 206, 220);
// Fully transparent, so the ring on a platform stays invisible until the flash animation drives
// its alpha.
constexpr Color RING = Color::Rgb(255, 255, 255, 0);
constexpr Color POLE_COLOR = Color::Rgb(255, 244, 226);
constexpr Color POLE_STRIPE = Color::Rgb(255, 150, 170);
constexpr Color DIAMOND = Color::Rgb(110, 200, 255);
constexpr Color PAD = Color::Rgb(255, 92, 110);
constexpr Color EGG_SHELL = Color::Rgb(255, 250, 236);
constexpr Color EGG_SPOT = Color::Rgb(236, 200, 150);
constexpr Color EGG_MARK = Color::Rgb(255, 210, 90);  // what a landed-on platform turns to
constexpr Color FINISH_A = Color::Rgb(255, 255, 255);
constexpr Color FINISH_B = Color::Rgb(70, 64, 80);
constexpr Color SKY_LOW = Color::Rgb(150, 214, 248);
constexpr Color SKY_HIGH = Color::Rgb(112, 120, 220);

// Takes its transform in the parent's local space, so a piece moves with whatever carries it. The
// renderer is returned, not the object, because callers mostly go on to change shadow, lighting or
// arc settings.
MeshRenderer& Piece(GameObject& parent, const std::string& name, Primitive primitive, Color color,
                    Vec3 position, Vec3 scale, Vec3 euler = {}) {
    GameObject& o = parent.CreateChild(name);
    o.GetTransform().SetLocalPosition(position);
    o.GetTransform().SetLocalScale(scale);
    o.GetTransform().SetLocalEulerAngles(euler);
    return o.AddComponent<MeshRenderer>(primitive, color);
}

// Used for both the deck and the flash ring, so the two have the same outline and the same gap.
MeshRenderer& RingPiece(GameObject& parent, const std::string& name, Color color, float thickness) {
    MeshRenderer& m = Piece(parent, name, Primitive::RingArc, color, {},
                            {2 * S::PLATFORM_OUTER, thickness, 2 * S::PLATFORM_OUTER});
    // The mesh is one unit across before scaling, so its outer edge is at 0.5 and the inner radius
    // has to be given on that scale. With an inner radius of 1 and an outer of 2 this gives 0.25,
    // which the scale of 4 turns back into 1.
    m.innerRadius = 0.5f * S::PLATFORM_INNER / S::PLATFORM_OUTER;
    // Starting half the span back centres the arc on angle zero: a span of 300 would run from -150
    // to 150 and leave a gap of 60 behind.
    m.arcStartDegrees = -S::PLATFORM_SPAN / 2;
    m.arcDegrees = S::PLATFORM_SPAN;
    return m;
}

// A one-shot puff. Speed and size are the upper ends of random ranges that start at half the speed
// and 0.6 of the size, so particles of one burst differ.
ParticleSystem& Burst(GameObject& parent, const std::string& name, Color color, int count,
                      float speed, float size) {
    ParticleSystem& p = parent.CreateChild(name).AddComponent<ParticleSystem>();
    p.main.duration = 0.5f;
    p.main.loop = false;
    p.main.startLifetime = {0.35f, 0.6f};
    p.main.startSpeed = {speed * 0.5f, speed};
    p.main.startSize = {size * 0.6f, size};
    p.main.startColor = color;
    p.main.endSize = 0.2f;
    p.main.gravityModifier = 0.15f;
    // Particles already in the air stay where they are in the world instead of being swung round
    // when the stack turns.
    p.main.simulationSpace = SimulationSpace::World;
    // With no steady rate, the whole count comes from the single burst at time zero.
    p.emission.rateOverTime = 0;
    p.emission.bursts = {{0, count}};
    p.shape.type = ParticleShapeType::Cone;
    p.shape.angle = 70;
    p.shape.radius = 0.2f;
    return p;
}

AudioSource& Sound(GameObject& parent, const std::string& name, std::string_view clip) {
    return parent.CreateChild(name).AddComponent<AudioSource>(
        parent.GetEngine().Module<AudioClips>().Get(clip));
}

// Built on the first call and shared by every platform's animator. The position track finds its
// target by name, so "Body" must match the child made in BuildPlatform. The last key returns to
// zero, which leaves the deck where it rested before the bounce.
std::shared_ptr<const AnimatorController> PlatformBounceController() {
    static const auto controller =
        ControllerBuilder("Platform_Egg")
            .State("Idle", 1, LOOP)
            .State("Bounce", 0.25f)
            .Next("Idle")
            .Position("Body", {{0, {0, 0, 0}}, {0.35f, {0, -0.14f, 0}}, {1, {0, 0, 0}}},
                      Ease::Smooth)
            .AnyState("Bounce")
            .OnTrigger("Bounce")
            .Build();
    return controller;
}

// The tracks name no child, so they act on the object that holds the animator, which is why
// BuildPlatform puts it on the ring itself. The scale grows in x and z only, keeping the ring
// flat, and alpha ends at zero so the ring vanishes again.
std::shared_ptr<const AnimatorController> RingFlashController() {
    static const auto controller = ControllerBuilder("Ring_Egg")
                                       .State("Idle", 1, LOOP)
                                       .State("Play", 0.45f)
                                       .Next("Idle")
                                       .Scale({{0, {1, 1, 1}}, {1, {1.18f, 1, 1.18f}}})
                                       .Tint({{0, Color{1, 1, 1, 1}}, {1, Color{1, 1, 1, 1}}})
                                       .Alpha({{0, 0.9f}, {1, 0}})
                                       .AnyState("Play")
                                       .OnTrigger("Play")
                                       .Build();
    return controller;
}

// Everything is laid out around the platform's own origin on the pole's axis, facing local +Z. The
// level generator then only has to set a height and a turn about y. PlatformEgg is given links to
// the parts it works with, so a part added here without a link is just decoration.
void BuildPlatform(GameObject& root) {
    PlatformEgg& p = root.AddComponent<PlatformEgg>();
    p.bounceAnim = &root.AddComponent<Animator>(PlatformBounceController());

    // This platform's piece of the pole, up to the next one, with a stripe.
    Piece(root, "Pole_Piece", Primitive::Cylinder, POLE_COLOR, {0, S::STEP / 2, 0},
          {2 * S::POLE_RADIUS, S::STEP, 2 * S::POLE_RADIUS})
        .castShadow = false;
    // The stripe is 0.02 wider than the pole, so it stands out by 0.01 all round and its surface
    // doesn't flicker against the pole's.
    Piece(root, "Pole_Stripe", Primitive::Cylinder, POLE_STRIPE, {0, S::STEP * 0.62f, 0},
          {2 * S::POLE_RADIUS + 0.02f, 0.25f, 2 * S::POLE_RADIUS + 0.02f})
        .castShadow = false;

    // Only the deck goes under the animated child. The pole piece, trigger, diamond and pad hang
    // from the root and keep still while the deck dips.
    GameObject& body = root.CreateChild("Body");
    MeshRenderer& deck = RingPiece(body, "Deck", PLATFORM, S::PLATFORM_THICKNESS);
    p.renderers = {Handle<MeshRenderer>(&deck)};

    MeshRenderer& ring = RingPiece(root, "Ring", RING, 0.02f);
    // The ring is 0.02 thick and centred 0.02 above the deck's top, which leaves a gap of 0.01
    // between the two surfaces.
    ring.GetTransform().SetLocalPosition({0, S::PLATFORM_THICKNESS / 2 + 0.02f, 0});
    ring.castShadow = false;
    ring.unlit = true;
    p.circleImage = &ring;
    p.circle = &ring.GetGameObject().AddComponent<Animator>(RingFlashController());

    // The tag sits on this child while PlatformEgg is on its parent, so code that starts from the
    // collider has to go up one level to reach the platform.
    GameObject& trigger = root.CreateChild("Trigger");
    trigger.SetTag(std::string(N::TAG_PLATFORM));
    ArcCollider& arc = trigger.AddComponent<ArcCollider>();
    // A trigger reports the egg's contact without stopping it, so the bounce has to come from
    // code.
    arc.isTrigger = true;
    // These repeat the deck's dimensions, here in plain units rather than mesh units. They must
    // change together with RingPiece, or the egg would land on the gap or fall through the visible
    // deck.
    arc.innerRadius = S::PLATFORM_INNER;
    arc.outerRadius = S::PLATFORM_OUTER;
    arc.height = S::PLATFORM_THICKNESS;
    arc.startAngle = -S::PLATFORM_SPAN / 2;
    arc.arcAngle = S::PLATFORM_SPAN;

    const float top = S::PLATFORM_THICKNESS / 2;
    GameObject& diamond = root.CreateChild("Diamond");
    // The egg's own distance from the pole, so turning the stack can bring the diamond right under
    // it.
    diamond.GetTransform().SetLocalPosition({0, top + 0.45f, S::EGG_DISTANCE});
    GameObject& gem = diamond.CreateChild("Gem");
    gem.AddComponent<CoinRotationEgg>();
    Piece(gem, "Gem_Top", Primitive::Cone, DIAMOND, {0, 0.09f, 0}, {0.34f, 0.18f, 0.34f},
          {180, 0, 0});
    // Centred at -0.14 with a height of 0.28, so its upper edge lies on the gem's origin. Its
    // colour is moved a fifth of the way to dark blue to set it off from the top.
    Piece(gem, "Gem_Bottom", Primitive::Cone, Lerp(DIAMOND, Color{0, 0, 0.4f, 1}, 0.2f),
          {0, -0.14f, 0}, {0.34f, 0.28f, 0.34f}, {180, 0, 0});
    p.diamondHolder = &diamond;
    // Hung from the root and not from the diamond, so switching the diamond's holder off would not
    // take the burst with it.
    ParticleSystem& sparkle = Burst(root, "Diamond_Particles", DIAMOND, 16, 3, 0.14f);
    sparkle.GetTransform().SetLocalPosition({0, top + 0.45f, S::EGG_DISTANCE});
    p.diamondParticles = &sparkle;

    GameObject& pad = root.CreateChild("Bounce_Pad");
    // The same spot as the diamond, in the middle of the arc, with the origin on the deck's
    // surface.
    pad.GetTransform().SetLocalPosition({0, top, S::EGG_DISTANCE});
    Piece(pad, "Pad_Base", Primitive::Cylinder, PAD, {0, 0.04f, 0}, {0.8f, 0.08f, 0.8f});
    // Spans 0.07 to 0.13 above the deck and so sinks 0.01 into the base, whose top is at 0.08.
    Piece(pad, "Pad_Spring", Primitive::Cylinder, FINISH_A, {0, 0.1f, 0}, {0.5f, 0.06f, 0.5f});
    p.bouncePad = &pad;

    p.shellParticles = &Burst(root, "Shell_Particles", EGG_SHELL, 10, 2.5f, 0.12f);
    p.bouncePadSound = &Sound(root, "Bounce_Pad_Sound", "bounce_pad");
    p.diamondSound = &Sound(root, "Diamond_Sound", "diamond");
}

void BuildPlus(GameObject& root) {
    PlusTextEgg& plus = root.AddComponent<PlusTextEgg>();
    plus.movespeed = 1.6f;
    plus.lifetime = 0.8f;
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.sortingOrder = 5;
    GameObject& label = root.CreateChild("Label");
    RectTransform& r = label.AddComponent<RectTransform>();
    // Both anchors on the lower left corner make the label's position count from there and keep
    // its size fixed instead of stretching with the canvas.
    r.anchorMin = r.anchorMax = {0, 0};
    r.sizeDelta = {200, 110};
    Text& t = label.AddComponent<Text>();
    t.text = "+1";
    t.fontSize = 72;
    t.bold = true;
    t.color = Color::Rgb(255, 255, 255);
    t.alignment = TextAnchor::MiddleCenter;
    // Keeps the floating label from catching presses meant for the game.
    t.raycastTarget = false;
    plus.label = &r;
}

void BuildPole(GameObject& stack, EggWorldParts& parts) {
    // The generator stretches it to the stack's height; what shows of it are the pieces each
    // platform carries, short enough to be drawn in the right order with what passes in front.
    parts.pole = &stack.CreateChild(std::string(N::POLE));
}

// Built at the stack's origin; the level generator lifts it to its place once the height of the
// level is known.
void BuildFinishLine(GameObject& stack, EggWorldParts& parts) {
    GameObject& finish = stack.CreateChild(std::string(N::FINISH_LINE));
    // A chequered ring around the pole and a flag on top.
    constexpr int SQUARES = 16;
    // Each square covers 22.5 degrees, so square 3 starts at 67.5. The count has to be even, or
    // the last square would have the same colour as the first one beside it.
    for (int i = 0; i < SQUARES; ++i) {
        MeshRenderer& m = Piece(finish, "Check_" + std::to_string(i), Primitive::RingArc,
                                i % 2 == 0 ? FINISH_A : FINISH_B, {}, {3.4f, 0.12f, 3.4f});
        // Scaled by 3.4 this is an inner radius of 1.02, against an outer one of 1.7.
        m.innerRadius = 0.3f;
        m.arcStartDegrees = 360.0f / SQUARES * static_cast<float>(i);
        m.arcDegrees = 360.0f / SQUARES;
    }
    Piece(finish, "Flag_Pole", Primitive::Cylinder, FINISH_B, {0, 1.0f, 0}, {0.08f, 2, 0.08f});
    // Runs from 0.05 to 0.85 in x, just clear of the flag pole's radius of 0.04, and ends slightly
    // below its top.
    Piece(finish, "Flag", Primitive::Box, PAD, {0.45f, 1.7f, 0}, {0.8f, 0.5f, 0.04f});
    parts.finishLine = &finish;
}

// The egg is an object of the scene, not a child of the stack, so it doesn't turn with the
// platforms. The angle is a yaw from +Z, the same measure as a platform's turn: 170 degrees gives
// x = 0.17 and z = -0.98 times the distance, on the camera's side. It has to match the generator's
// startRotation for the egg to begin over the middle of the first platform.
void BuildEgg(Scene& scene, float startRotation, EggWorldParts& parts) {
    const float a = startRotation * DEG2RAD;
    GameObject& egg = scene.CreateObject(std::string(N::PLAYER));
    egg.GetTransform().SetPosition(
        {S::EGG_DISTANCE * std::sin(a), S::EGG_START_HEIGHT, S::EGG_DISTANCE * std::cos(a)});
    Rigidbody& rb = egg.AddComponent<Rigidbody>();
    egg.AddComponent<SphereCollider>().radius = S::EGG_RADIUS;
    PlayerEgg& player = egg.AddComponent<PlayerEgg>();
    player.rb = &rb;
    player.jumpForce = 11;
    player.bouncePadJumpForce = 15;
    player.eggHeight = S::EGG_RADIUS;
    player.meshEffect = 0.02f;
    player.meshEffectSpeed = 2.5f;
    player.meshEffectLimit = 0.18f;
    player.eggMat = EGG_MARK;
    // The visible egg is kept apart from the body, so changing the mesh's scale leaves the
    // collider as it is.
    GameObject& mesh = egg.CreateChild("Egg_Mesh");
    Piece(mesh, "Egg_Shell", Primitive::Sphere, EGG_SHELL, {0, 0.02f, 0}, {0.6f, 0.76f, 0.6f});
    // The spots lie on the shell's surface, on the side towards the camera. For the first, the
    // squared offsets over the shell's half sizes add up to 0.28 + 0.18 + 0.54 = 1.
    for (const Vec3 spot :
         {Vec3{-0.16f, 0.18f, -0.22f}, Vec3{0.12f, -0.02f, -0.26f}, Vec3{-0.05f, -0.2f, -0.25f}})
        Piece(mesh, "Egg_Spot", Primitive::Sphere, EGG_SPOT, spot, {0.1f, 0.1f, 0.06f});
    player.mesh = &mesh;
    parts.egg = &egg;
    parts.eggMesh = &mesh;
}

// Hung from the camera rig and placed behind the stack, so the sky keeps its place in the picture
// when the rig moves.
void BuildSky(GameObject& rig) {
    GameObject& sky = rig.CreateChild("Sky");
    sky.GetTransform().SetLocalPosition({0, 0, 14});
    const struct {
        const char* name;
        Vec3 position, scale;
    } clouds[] = {
        {"Cloud_A", {-6, 7, 0}, {4, 1.4f, 1}},  {"Cloud_B", {-4.6f, 7.4f, 0}, {2.2f, 1.8f, 1}},
        {"Cloud_C", {6, 2, 2}, {5, 1.6f, 1}},   {"Cloud_D", {7.4f, 2.6f, 2}, {2.4f, 2, 1}},
        {"Cloud_E", {-7, -3, 4}, {5, 1.5f, 1}}, {"Cloud_F", {3, 11, 4}, {4, 1.3f, 1}}};
    // Clouds A and B overlap, as do C and D, and each pair reads as one larger cloud.
    for (const auto& c : clouds) {
        MeshRenderer& m =
            Piece(sky, c.name, Primitive::Sphere, palette::CLOUD, c.position, c.scale);
        m.unlit = true;
        m.castShadow = false;
    }
    // A small sun that turns slowly: the scene's spinning decoration.
    MeshRenderer& sun = Piece(sky, "Sun", Primitive::HexPrism, Color::Rgb(255, 220, 100),
                              {5.5f, 10, 1}, {2.2f, 0.2f, 2.2f}, {90, 0, 0});
    // The tilt of 90 degrees about x points the prism's thin axis along the view, so its hexagonal
    // face is what shows.
    sun.unlit = true;
    sun.castShadow = false;
    sun.GetGameObject().AddComponent<RotateEgg>().rotation = {0, 25, 0};
}

}  // namespace

// Has to run before the level generator and the game manager instantiate these templates, since
// they look them up by name.
void RegisterEggTemplates(Engine& engine) {
    engine.RegisterTemplate(std::string(N::TEMPLATE_PLATFORM), BuildPlatform);
    engine.RegisterTemplate(std::string(N::TEMPLATE_PLUS), BuildPlus);
}

// Creates the objects and returns links to the ones that the caller still has to connect to other
// components. The level itself isn't built here: the stack holds no platforms until the generator
// runs.
EggWorldParts BuildEggWorld(Scene& scene, float startRotation) {
    EggWorldParts parts;
    GameObject& stack = scene.CreateObject(std::string(N::STACK));
    stack.AddComponent<RotateLevelEgg>().sensitivity = 0.3f;
    parts.stack = &stack;
    BuildPole(stack, parts);
    BuildFinishLine(stack, parts);
    // Comes before the camera, whose controller takes the egg from the parts.
    BuildEgg(scene, startRotation, parts);

    GameObject& rig = scene.CreateObject(std::string(N::CAMERA_RIG));
    CameraControllerEgg& follow = rig.AddComponent<CameraControllerEgg>();
    GameObject& cam = rig.CreateChild("Main_Camera");
    cam.SetTag(Camera::MAIN_CAMERA_TAG);
    // From 10.5 back and 4.2 up, a downward tilt of 12 degrees meets the pole's axis about 2 units
    // above the rig's origin.
    cam.GetTransform().SetLocalPosition({0, 4.2f, -10.5f});
    cam.GetTransform().SetLocalEulerAngles({12, 0, 0});
    Camera& camera = cam.AddComponent<Camera>();
    camera.fieldOfView = 60;
    // The same colour as the overlay's lower one, so the two agree at the start of the climb.
    camera.backgroundColor = SKY_LOW;
    camera.fitCanvas = true;
    follow.player = parts.egg;
    follow.cameraTransform = &cam;
    follow.offset = 2.0f;
    follow.movespeed = 8.0f;
    parts.rig = &rig;
    parts.camera = &cam;
    BuildSky(rig);
    SkyOverlayEgg& overlay = cam.AddComponent<SkyOverlayEgg>();
    overlay.camera = &camera;
    overlay.low = SKY_LOW;
    overlay.high = SKY_HIGH;
    parts.overlay = &overlay;
    // Motes that drift up behind the stack, more of them the higher the egg has climbed.
    ParticleSystem& motes = rig.CreateChild("Background_Particles").AddComponent<ParticleSystem>();
    motes.GetTransform().SetLocalPosition({0, -2, 10});
    motes.main.startLifetime = {4, 6};
    motes.main.startSpeed = {0.6f, 1.2f};
    motes.main.startSize = {0.15f, 0.3f};
    motes.main.startColor = Color::Rgb(255, 255, 255, 200);
    // Starts at none; the game manager's UpdateProgress raises it with the climb, up to 4 a second
    // at full progress.
    motes.emission.rateOverTime = 0;
    motes.shape.type = ParticleShapeType::Box;
    motes.shape.boxSize = {16, 1, 4};
    parts.backgroundParticles = &motes;
    // Confetti over the top of the picture on a win.
    ParticleSystem& confetti = cam.CreateChild("Confetti").AddComponent<ParticleSystem>();
    confetti.GetTransform().SetLocalPosition({0, 3.5f, 7});
    // Turned upside down so the confetti is thrown down into the picture.
    confetti.GetTransform().SetLocalEulerAngles({180, 0, 0});
    confetti.main.duration = 2;
    confetti.main.loop = false;
    confetti.main.startLifetime = {1.5f, 2.5f};
    confetti.main.startSpeed = {1, 3};
    confetti.main.startSize = {0.12f, 0.22f};
    confetti.main.startColor = Color::Rgb(255, 120, 150);
    confetti.main.endColor = Color::Rgb(255, 220, 90);
    confetti.main.gravityModifier = 0.05f;
    confetti.main.simulationSpace = SimulationSpace::World;
    // Together with the opening burst of 60, two seconds at this rate make about 180 pieces.
    confetti.emission.rateOverTime = 60;
    confetti.emission.bursts = {{0, 60}};
    confetti.shape.type = ParticleShapeType::Box;
    confetti.shape.boxSize = {8, 0.5f, 1};
    parts.confetti = &confetti;
    return parts;
}

}  // namespace mb
