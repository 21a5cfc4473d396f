// Small builders every scene's 3D content shares: flat-shaded primitives and empty groups placed
// in their parent, the way the low-poly world is made.
#pragma once

#include <string>

#include "platform/engine/appearance.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace mb::world_kit {

// A child drawn as one primitive of `color`, placed, scaled and turned (degrees) in its parent.
MeshRenderer& Prop(GameObject& parent, const std::string& name, Primitive primitive, Color color,
                   Vec3 position, Vec3 scale, Vec3 euler = {});
// An empty child that places what is built under it.
GameObject& Group(GameObject& parent, const std::string& name, Vec3 position, Vec3 euler = {});

}  // namespace mb::world_kit
