// What the renderer draws of the 3D world, and the colour interface animators and tweens use.
// A MeshRenderer shows one generated primitive at its object's transform; the backends build the
// mesh. Anything with a colour (meshes, canvas images and texts, particles) is Tintable.
#pragma once

#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace mb {

class Tintable {
  public:
    virtual ~Tintable() = default;
    virtual Color GetColor() const = 0;
    virtual void SetColor(Color color) = 0;
};

enum class Primitive { Box, Sphere, Cylinder, Cone, HexPrism, Plane, RingArc };

// Unit-sized primitives centred on the origin: box 1x1x1, sphere diameter 1, cylinder / cone /
// hexagon prism 1 across and 1 high, plane 1x1 in XZ facing +Y. A ring arc spans `arcDegrees`
// from `arcStartDegrees` about +Y between `innerRadius` and radius 0.5, 1 high.
class MeshRenderer : public Component, public Tintable {
  public:
    MeshRenderer() = default;
    MeshRenderer(Primitive p, Color c) : primitive(p), color(c) {}

    Primitive primitive = Primitive::Box;
    Color color{1, 1, 1, 1};
    bool castShadow = true;
    bool unlit = false;  // sky, glowing things: no shading
    float innerRadius = 0.3f;
    float arcStartDegrees = 0;
    float arcDegrees = 90;

    Color GetColor() const override { return color; }
    void SetColor(Color c) override { color = c; }
};

}  // namespace mb
