// Triangle meshes for the MeshRenderer primitives, low-poly so flat shading shows their facets.
// Each triangle winds so that Cross(b - a, c - a) points out of the shape. Meshes are built once
// per primitive and parameters and kept in a small cache.
#pragma once

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "platform/engine/appearance.h"
#include "platform/engine/math.h"

namespace mb {

struct Mesh {
    std::vector<Vec3> positions;
    std::vector<uint16_t> indices;  // three per triangle
    Vec3 boundsMin, boundsMax;
    size_t TriangleCount() const { return indices.size() / 3; }
};

// Sizes follow appearance.h: unit primitives centred on the origin.
Mesh BuildMesh(Primitive primitive, float innerRadius = 0.3f, float arcStartDegrees = 0,
               float arcDegrees = 90);

class MeshCache {
  public:
    static constexpr size_t MAX_ENTRIES = 256;

    // The mesh for this renderer's primitive and parameters; the reference stays valid until the
    // next call.
    const Mesh& Get(const MeshRenderer& renderer);
    size_t Size() const { return meshes_.size(); }

  private:
    // Parameters rounded so float noise from tweens does not fill the cache.
    using Key = std::tuple<int, int, int, int>;
    std::map<Key, Mesh> meshes_;
};

}  // namespace mb
