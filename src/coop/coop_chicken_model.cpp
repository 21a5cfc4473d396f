// The nesting hen, in the style of the yard's chicken: white feathers, a red comb and wattle, an
// orange beak, dark eyes; sitting, so its legs are hidden in the straw.
#include <string>

#include "coop/coop_content.h"
#include "coop/main_prefs_coop.h"
#include "platform/engine/appearance.h"

namespace mb {

namespace {

using P = MainPrefsCoop;

constexpr Color FEATHER = Color::Rgb(255, 253, 248);
constexpr Color FEATHER_SHADE = Color::Rgb(236, 232, 226);
constexpr Color COMB = Color::Rgb(230, 52, 52);
constexpr Color BEAK = Color::Rgb(255, 180, 46);
constexpr Color EYE = Color::Rgb(40, 36, 44);
// Doubles as the zero rotation in the laying clips, so a value other than zero would tilt the head
// and wings there as well as shift the hen in its rise.
constexpr Vec3 REST{0, 0, 0};
constexpr Vec3 RISEN{0, 0.62f, 0};

// Adds one coloured shape as a child of `parent`. The transform is local, so a part hung on a
// pivot moves and turns with it. Shadows are off for each part.
void Part(GameObject& parent, const std::string& name, Primitive primitive, Color color,
          Vec3 position, Vec3 scale, Vec3 euler = {}) {
    GameObject& o = parent.CreateChild(name);
    o.GetTransform().SetLocalPosition(position);
    o.GetTransform().SetLocalScale(scale);
    o.GetTransform().SetLocalEulerAngles(euler);
    o.AddComponent<MeshRenderer>(primitive, color).castShadow = false;
}

// Makes an empty node to act as a joint: turning it swings the parts below it about this point
// instead of about their own centres.
GameObject& Pivot(GameObject& parent, const std::string& name, Vec3 position) {
    GameObject& o = parent.CreateChild(name);
    o.GetTransform().SetLocalPosition(position);
    return o;
}

}  // namespace

// The function-local static builds the controller on the first call, and later calls share it.
// "Down" holds the hen at REST. "Up" overshoots: at 70% of its 0.5 s, which is 0.35 s, the height
// is 0.62 + 0.06 = 0.68, and it then sinks to 0.62.
std::shared_ptr<const AnimatorController> ChickenUpDownStates() {
    static const auto controller =
        ControllerBuilder("Nest_Chicken_Rise")
            .State(std::string(P::ANIMATION_CHICKEN_DOWN), 0.4f)
            .Default()
            .Position({{0, REST}, {1, REST}})
            .State(std::string(P::ANIMATION_CHICKEN_UP), 0.5f)
            .Position({{0, REST}, {0.7f, RISEN + Vec3{0, 0.06f, 0}}, {1, RISEN}}, Ease::Smooth)
            .Build();
    return controller;
}

// "lays_0" settles and breathes with a look to each side, "lays_1" ruffles and pecks at the
// straw, "lays_2" stretches both wings. None loops: the laying loop draws the next one.
std::shared_ptr<const AnimatorController> ChickenLaysStates() {
    // All three states key the same four things, the body's scale, the head and both wings, even
    // where one stays still. Each starts and ends in the neutral pose, so any of them can follow
    // another that has played out without a jump. Keep both habits when adding a state.
    static const auto controller =
        ControllerBuilder("Nest_Chicken_Lays")
            .State(std::string(P::ANIMATION_LAYS_0), 2.4f)
            .Default()
            .Scale({{0, {1, 1, 1}}, {0.5f, {1.03f, 0.97f, 1.03f}}, {1, {1, 1, 1}}}, Ease::Smooth)
            .Rotation("Head", {{0, REST}, {0.3f, {0, 30, 0}}, {0.7f, {0, -30, 0}}, {1, REST}},
                      Ease::Smooth)
            .Rotation("Wing_Left", {{0, REST}, {1, REST}})
            .Rotation("Wing_Right", {{0, REST}, {1, REST}})
            .State(std::string(P::ANIMATION_LAYS_1), 1.8f)
            .Scale(
                {{0, {1, 1, 1}}, {0.2f, {1.08f, 1.06f, 1.08f}}, {0.4f, {1, 1, 1}}, {1, {1, 1, 1}}},
                Ease::Smooth)
            .Rotation(
                "Head",
                {{0, REST}, {0.5f, {50, 0, 0}}, {0.6f, {30, 0, 0}}, {0.7f, {50, 0, 0}}, {1, REST}},
                Ease::Smooth)
            .Rotation("Wing_Left", {{0, REST}, {1, REST}})
            .Rotation("Wing_Right", {{0, REST}, {1, REST}})
            .State(std::string(P::ANIMATION_LAYS_2), 2.0f)
            .Scale({{0, {1, 1, 1}}, {1, {1, 1, 1}}})
            .Rotation("Head", {{0, REST}, {0.5f, {-20, 0, 0}}, {1, REST}}, Ease::Smooth)
            .Rotation("Wing_Left",
                      {{0, REST},
                       {0.2f, {0, 0, -80}},
                       {0.4f, {0, 0, -40}},
                       {0.6f, {0, 0, -80}},
                       {1, REST}},
                      Ease::Smooth)
            .Rotation(
                "Wing_Right",
                {{0, REST}, {0.2f, {0, 0, 80}}, {0.4f, {0, 0, 40}}, {0.6f, {0, 0, 80}}, {1, REST}},
                Ease::Smooth)
            .Build();
    return controller;
}

// Serves the nest hens and the strolling ones alike. "Head", "Wing_Left" and "Wing_Right" are the
// names the laying clips turn, so renaming one here means renaming it there.
void BuildSittingChicken(GameObject& body) {
    Part(body, "Body", Primitive::Sphere, FEATHER, {0, 0.28f, 0}, {0.62f, 0.5f, 0.72f});
    Part(body, "Breast", Primitive::Sphere, FEATHER, {0, 0.32f, -0.2f}, {0.46f, 0.44f, 0.36f});
    GameObject& tail = Pivot(body, "Tail", {0, 0.42f, 0.3f});
    for (int i = 0; i < 3; ++i) {
        // Runs -1, 0, 1 to fan the feathers: x is -0.08, 0, 0.08, the outer two sit at 0.07
        // against 0.1 in the middle, and the roll is 18, 0, -18 degrees.
        const float side = static_cast<float>(i - 1);
        Part(tail, "Tail_Feather_" + std::to_string(i), Primitive::Sphere,
             i == 1 ? FEATHER : FEATHER_SHADE, {0.08f * side, 0.1f - 0.03f * side * side, 0.04f},
             {0.11f, 0.36f, 0.2f}, {30, 0, -18 * side});
    }
    // The head looks at the player (-z).
    GameObject& head = Pivot(body, "Head", {0, 0.5f, -0.28f});
    Part(head, "Neck", Primitive::Sphere, FEATHER, {0, 0.05f, 0}, {0.26f, 0.3f, 0.26f});
    Part(head, "Head_Ball", Primitive::Sphere, FEATHER, {0, 0.22f, -0.04f}, {0.3f, 0.3f, 0.3f});
    // Three bumps from back to front at z 0.04, -0.03 and -0.10; `i % 2` lifts just the middle
    // one, from 0.39 to 0.41.
    for (int i = 0; i < 3; ++i)
        Part(head, "Comb_" + std::to_string(i), Primitive::Sphere, COMB,
             {0, 0.39f + 0.02f * static_cast<float>(i % 2), 0.04f - 0.07f * static_cast<float>(i)},
             {0.07f, 0.12f, 0.1f});
    // The quarter turn about x lays the cone along z, so its y scale of 0.14 becomes the length of
    // the beak.
    Part(head, "Beak", Primitive::Cone, BEAK, {0, 0.2f, -0.23f}, {0.09f, 0.14f, 0.09f},
         {-90, 0, 0});
    Part(head, "Wattle", Primitive::Sphere, COMB, {0, 0.1f, -0.18f}, {0.06f, 0.1f, 0.06f});
    // The sign mirrors each x offset and picks the name's suffix. Eyes hang on the head and follow
    // its turns; wings hang on the body and do not.
    for (float side : {-1.0f, 1.0f}) {
        const std::string s = side < 0 ? "_Left" : "_Right";
        Part(head, "Eye" + s, Primitive::Sphere, EYE, {0.12f * side, 0.26f, -0.13f},
             {0.05f, 0.06f, 0.05f});
        // The joint is at shoulder height with the feathers 0.1 below it, so a roll about z
        // spreads the wing. Mirrored wings need opposite signs, hence -80 for the left and 80 for
        // the right in "lays_2".
        GameObject& wing = Pivot(body, "Wing" + s, {0.28f * side, 0.38f, 0.02f});
        Part(wing, "Wing_Feathers", Primitive::Sphere, FEATHER_SHADE, {0.03f * side, -0.1f, 0.04f},
             {0.12f, 0.3f, 0.5f});
    }
}

}  // namespace mb
