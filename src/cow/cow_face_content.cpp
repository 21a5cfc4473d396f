// The cow's face parts, built from primitives on its head. The head's skull spans x -0.13..0.57,
// y -0.11..0.55 and z -0.31..0.31, the pink snout x 0.43..0.73 and y -0.10..0.26. The mood's
// marks lie on the near side only (-z): both cameras look at that side. CowFace poses them.
#include <string>
#include <string_view>

#include "core/palette.h"
#include "cow/cow_face.h"
#include "platform/engine/appearance.h"

namespace mb {

namespace {

using namespace palette;

MeshRenderer& Part(GameObject& parent, std::string_view name, Primitive primitive, Color color,
                   Vec3 position, Vec3 scale) {
    GameObject& o = parent.CreateChild(std::string(name));
    o.GetTransform().SetLocalPosition(position);
    o.GetTransform().SetLocalScale(scale);
    MeshRenderer& m = o.AddComponent<MeshRenderer>(primitive, color);
    m.castShadow = false;
    return m;
}

}  // namespace

CowFace& BuildCowFace(GameObject& head) {
    GameObject& face = head.CreateChild(std::string(CowFace::FACE));
    CowFace& cow = face.AddComponent<CowFace>();
    // Dark eyes with a shine, on both sides.
    for (size_t i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        const std::string s = i == 0 ? "_Near" : "_Far";
        cow.eyes[i] = &Part(face, "Eye" + s, Primitive::Sphere, COW_PATCH,
                            {0.44f, 0.34f, 0.32f * side}, {0.15f, 0.17f, 0.08f})
                           .GetGameObject();
        cow.shines[i] = &Part(face, std::string(CowFace::EYE_SHINE_PREFIX) + s, Primitive::Sphere,
                              FENCE, {0.48f, 0.38f, 0.355f * side}, {0.05f, 0.05f, 0.02f})
                             .GetGameObject();
    }
    cow.mouth = &Part(face, CowFace::MOUTH, Primitive::RingArc, COW_PATCH, {}, {0, 0, 0});
    cow.brow = &Part(face, CowFace::BROW, Primitive::Box, COW_PATCH, {}, {0, 0, 0}).GetGameObject();
    cow.mark = &Part(face, CowFace::MARK, Primitive::Sphere, COW_PINK, {}, {0, 0, 0});
    return cow;
}

}  // namespace mb
