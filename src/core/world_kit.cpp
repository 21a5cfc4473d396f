/*
 * Creates children placed in their parent's space; a Prop is a Group that also gets a scale and a
 * renderer, so both are placed by the same code.
 */
#include "core/world_kit.h"

namespace mb::world_kit {

MeshRenderer& Prop(GameObject& parent, const std::string& name, Primitive primitive, Color color,
                   Vec3 position, Vec3 scale, Vec3 euler) {
    GameObject& o = Group(parent, name, position, euler);
    o.GetTransform().SetLocalScale(scale);
    return o.AddComponent<MeshRenderer>(primitive, color);
}

GameObject& Group(GameObject& parent, const std::string& name, Vec3 position, Vec3 euler) {
    GameObject& o = parent.CreateChild(name);
    o.GetTransform().SetLocalPosition(position);
    o.GetTransform().SetLocalEulerAngles(euler);
    return o;
}

}  // namespace mb::world_kit
