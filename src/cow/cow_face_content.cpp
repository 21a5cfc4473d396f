// The cow's face parts, built from primitives on its head. The head's skull spans x -0.13..0.57,
// y -0.11..0.55 and z -0.31..0.31, the pink snout x 0.43..0.73 and y -0.10..0.26. Marks lie on the
// near side only (-z): both cameras look at that side.
#include <cmath>
#include <string>
#include <string_view>

#include "core/palette.h"
#include "cow/cow_face.h"
#include "platform/engine/appearance.h"

namespace mb {

namespace {

using namespace palette;

constexpr Color TEAR = Color::Rgb(120, 196, 255);
constexpr Color BLUSH = Color::Rgb(255, 136, 160);
// Just outside the near faces of the skull and the snout.
constexpr float SKULL_NEAR = -0.325f;
constexpr float SNOUT_NEAR = -0.305f;
constexpr float LINE = 0.032f;  // thickness of the mouth and brow strokes

MeshRenderer& Part(GameObject& parent, std::string_view name, Primitive primitive, Color color,
                   Vec3 position, Vec3 scale, Vec3 euler = {}) {
    GameObject& o = parent.CreateChild(std::string(name));
    o.GetTransform().SetLocalPosition(position);
    o.GetTransform().SetLocalScale(scale);
    o.GetTransform().SetLocalEulerAngles(euler);
    MeshRenderer& m = o.AddComponent<MeshRenderer>(primitive, color);
    m.castShadow = false;
    return m;
}

// A dark stroke from a to b (x, y on the head's near side) at depth z.
void Stroke(GameObject& parent, std::string_view name, Vec2 a, Vec2 b, float z) {
    const Vec2 d{b.x - a.x, b.y - a.y};
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    const float degrees = std::atan2(d.y, d.x) * RAD2DEG;
    Part(parent, name, Primitive::Box, COW_PATCH, {(a.x + b.x) / 2, (a.y + b.y) / 2, z},
         {length + LINE * 0.6f, LINE, 0.02f}, {0, 0, degrees});
}

// A mouth of three strokes through four points, from the cheek to the snout's tip.
void Mouth(GameObject& parent, const Vec2 (&p)[4]) {
    Stroke(parent, "Mouth_Back", p[0], p[1], SNOUT_NEAR);
    Stroke(parent, "Mouth_Middle", p[1], p[2], SNOUT_NEAR);
    Stroke(parent, "Mouth_Front", p[2], p[3], SNOUT_NEAR);
}

// Open eyes, as the cow always had them: dark with a shine, on both sides.
GameObject& OpenEyes(GameObject& face) {
    GameObject& eyes = face.CreateChild(std::string(CowFace::EYES_OPEN));
    for (float side : {-1.0f, 1.0f}) {
        const std::string s = side < 0 ? "_Near" : "_Far";
        Part(eyes, "Eye" + s, Primitive::Sphere, COW_PATCH, {0.44f, 0.34f, 0.32f * side},
             {0.15f, 0.17f, 0.08f});
        Part(eyes, "Eye_Shine" + s, Primitive::Sphere, FENCE, {0.48f, 0.38f, 0.355f * side},
             {0.05f, 0.05f, 0.02f});
    }
    return eyes;
}

// Closed eyes: a lid in the coat's colour over each eye, and a lash line curving down.
GameObject& ClosedEyes(GameObject& face) {
    GameObject& eyes = face.CreateChild(std::string(CowFace::EYES_CLOSED));
    for (float side : {-1.0f, 1.0f}) {
        const std::string s = side < 0 ? "_Near" : "_Far";
        Part(eyes, "Eyelid" + s, Primitive::Sphere, COW_WHITE, {0.44f, 0.34f, 0.322f * side},
             {0.16f, 0.18f, 0.08f});
    }
    Stroke(eyes, "Lash_Back", {0.375f, 0.345f}, {0.44f, 0.315f}, SKULL_NEAR - 0.04f);
    Stroke(eyes, "Lash_Front", {0.44f, 0.315f}, {0.505f, 0.345f}, SKULL_NEAR - 0.04f);
    return eyes;
}

GameObject& SadFace(GameObject& face) {
    GameObject& sad = face.CreateChild(std::string(CowFace::FACE_SAD));
    const Vec2 frown[4] = {{0.50f, -0.055f}, {0.565f, -0.01f}, {0.635f, -0.01f}, {0.70f, -0.055f}};
    Mouth(sad, frown);
    // A brow raised towards the snout, and a tear under the eye.
    Stroke(sad, "Brow", {0.37f, 0.46f}, {0.51f, 0.51f}, SKULL_NEAR);
    Part(sad, "Tear", Primitive::Sphere, TEAR, {0.47f, 0.2f, SKULL_NEAR - 0.03f},
         {0.05f, 0.08f, 0.03f})
        .unlit = true;
    return sad;
}

GameObject& ContentFace(GameObject& face) {
    GameObject& content = face.CreateChild(std::string(CowFace::FACE_CONTENT));
    const Vec2 smile[4] = {{0.50f, 0.0f}, {0.565f, -0.02f}, {0.635f, -0.02f}, {0.70f, 0.0f}};
    Mouth(content, smile);
    return content;
}

GameObject& HappyFace(GameObject& face) {
    GameObject& happy = face.CreateChild(std::string(CowFace::FACE_HAPPY));
    const Vec2 grin[4] = {{0.49f, 0.03f}, {0.555f, -0.04f}, {0.645f, -0.04f}, {0.71f, 0.03f}};
    Mouth(happy, grin);
    // Rosy cheeks and a brow lifted high.
    Part(happy, "Blush", Primitive::Sphere, BLUSH, {0.27f, 0.14f, SKULL_NEAR},
         {0.17f, 0.09f, 0.02f});
    Stroke(happy, "Brow", {0.38f, 0.50f}, {0.50f, 0.50f}, SKULL_NEAR);
    return happy;
}

}  // namespace

CowFace& BuildCowFace(GameObject& head) {
    GameObject& face = head.CreateChild(std::string(CowFace::FACE));
    CowFace& cow = face.AddComponent<CowFace>();
    cow.eyesOpen = &OpenEyes(face);
    cow.eyesClosed = &ClosedEyes(face);
    cow.moodParts[static_cast<size_t>(CowMood::Sad)] = &SadFace(face);
    cow.moodParts[static_cast<size_t>(CowMood::Content)] = &ContentFace(face);
    cow.moodParts[static_cast<size_t>(CowMood::Happy)] = &HappyFace(face);
    // Until the record is bound: awake and content.
    cow.eyesClosed.Get()->SetActive(false);
    cow.moodParts[static_cast<size_t>(CowMood::Sad)].Get()->SetActive(false);
    cow.moodParts[static_cast<size_t>(CowMood::Happy)].Get()->SetActive(false);
    return cow;
}

}  // namespace mb
