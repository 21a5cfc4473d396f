#include "platform/sdl/mesh_builder.h"

#include <algorithm>
#include <cmath>

namespace mb {

namespace {

constexpr int ROUND_SEGMENTS = 18;  // cylinders, cones, rings per full turn
constexpr int SPHERE_SLICES = 16;
constexpr int SPHERE_STACKS = 10;

class Builder {
  public:
    explicit Builder(Mesh& mesh) : mesh_(mesh) {}

    // Shared corners: each is transformed once per frame however many faces meet there.
    uint16_t Vertex(Vec3 p) {
        const std::tuple<long, long, long> key{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f),
                                               std::lround(p.z * 1e4f)};
        auto [it, added] = index_.emplace(key, static_cast<uint16_t>(mesh_.positions.size()));
        if (added) mesh_.positions.push_back(p);
        return it->second;
    }
    // Adds the triangle wound so its normal agrees with `outward`.
    void Tri(Vec3 a, Vec3 b, Vec3 c, Vec3 outward) {
        Vec3 n = Cross(b - a, c - a);
        if (n.SqrLength() < 1e-14f) return;  // degenerate (sphere poles)
        if (Dot(n, outward) < 0) std::swap(b, c);
        mesh_.indices.push_back(Vertex(a));
        mesh_.indices.push_back(Vertex(b));
        mesh_.indices.push_back(Vertex(c));
    }
    void QuadFace(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward) {
        Tri(a, b, c, outward);
        Tri(a, c, d, outward);
    }

  private:
    Mesh& mesh_;
    std::map<std::tuple<long, long, long>, uint16_t> index_;
};

// Angles about +Y measured from +Z towards +X, as the arc collider measures them.
Vec3 Around(float degrees, float radius, float y) {
    const float a = degrees * DEG2RAD;
    return {std::sin(a) * radius, y, std::cos(a) * radius};
}

void BuildBox(Builder& b) {
    const float h = 0.5f;
    auto v = [h](int x, int y, int z) { return Vec3{x ? h : -h, y ? h : -h, z ? h : -h}; };
    b.QuadFace(v(0, 1, 0), v(0, 1, 1), v(1, 1, 1), v(1, 1, 0), {0, 1, 0});
    b.QuadFace(v(0, 0, 0), v(1, 0, 0), v(1, 0, 1), v(0, 0, 1), {0, -1, 0});
    b.QuadFace(v(0, 0, 0), v(0, 1, 0), v(1, 1, 0), v(1, 0, 0), {0, 0, -1});
    b.QuadFace(v(0, 0, 1), v(1, 0, 1), v(1, 1, 1), v(0, 1, 1), {0, 0, 1});
    b.QuadFace(v(0, 0, 0), v(0, 0, 1), v(0, 1, 1), v(0, 1, 0), {-1, 0, 0});
    b.QuadFace(v(1, 0, 0), v(1, 1, 0), v(1, 1, 1), v(1, 0, 1), {1, 0, 0});
}

void BuildSphere(Builder& b) {
    auto point = [](int stack, int slice) {
        const float phi = PI * static_cast<float>(stack) / SPHERE_STACKS;  // from the top
        const float theta = 2 * PI * static_cast<float>(slice) / SPHERE_SLICES;
        const float r = 0.5f * std::sin(phi);
        return Vec3{std::sin(theta) * r, 0.5f * std::cos(phi), std::cos(theta) * r};
    };
    for (int s = 0; s < SPHERE_STACKS; ++s)
        for (int i = 0; i < SPHERE_SLICES; ++i) {
            const Vec3 a = point(s, i), c = point(s + 1, i), d = point(s + 1, i + 1),
                       e = point(s, i + 1);
            const Vec3 centre = (a + c + d + e) * 0.25f;
            b.Tri(a, c, d, centre);
            b.Tri(a, d, e, centre);
        }
}

// A prism (cylinder, hexagon) or a cone (top radius 0) with `sides` sides, 1 high.
void BuildRound(Builder& b, int sides, float topRadius, float angleOffset) {
    const float bottomRadius = 0.5f;
    const Vec3 top{0, 0.5f, 0}, bottom{0, -0.5f, 0};
    for (int i = 0; i < sides; ++i) {
        const float a0 = angleOffset + 360.0f * static_cast<float>(i) / static_cast<float>(sides);
        const float a1 =
            angleOffset + 360.0f * static_cast<float>(i + 1) / static_cast<float>(sides);
        const Vec3 b0 = Around(a0, bottomRadius, -0.5f), b1 = Around(a1, bottomRadius, -0.5f);
        const Vec3 side = Around((a0 + a1) * 0.5f, 1, 0);
        if (topRadius > 0) {
            const Vec3 t0 = Around(a0, topRadius, 0.5f), t1 = Around(a1, topRadius, 0.5f);
            b.QuadFace(b0, b1, t1, t0, side);
            b.Tri(top, t0, t1, {0, 1, 0});
        } else {
            b.Tri(b0, b1, top, side + Vec3{0, 0.5f, 0});
        }
        b.Tri(bottom, b1, b0, {0, -1, 0});
    }
}

void BuildPlane(Builder& b) {
    b.QuadFace({-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0, 1, 0});
}

void BuildRingArc(Builder& b, float inner, float start, float span) {
    const float outer = 0.5f;
    inner = std::clamp(inner, 0.0f, outer - 0.001f);
    span = std::clamp(span, 0.5f, 360.0f);
    const bool full = span >= 360.0f;
    const int segments = std::max(2, static_cast<int>(std::ceil(span / (360.0f / ROUND_SEGMENTS))));
    for (int i = 0; i < segments; ++i) {
        const float a0 = start + span * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = start + span * static_cast<float>(i + 1) / static_cast<float>(segments);
        const Vec3 radial = Around((a0 + a1) * 0.5f, 1, 0);
        const Vec3 o0b = Around(a0, outer, -0.5f), o1b = Around(a1, outer, -0.5f);
        const Vec3 o0t = Around(a0, outer, 0.5f), o1t = Around(a1, outer, 0.5f);
        const Vec3 i0b = Around(a0, inner, -0.5f), i1b = Around(a1, inner, -0.5f);
        const Vec3 i0t = Around(a0, inner, 0.5f), i1t = Around(a1, inner, 0.5f);
        b.QuadFace(o0b, o1b, o1t, o0t, radial);
        if (inner > 0) b.QuadFace(i0b, i0t, i1t, i1b, -radial);
        b.QuadFace(i0t, o0t, o1t, i1t, {0, 1, 0});
        b.QuadFace(i0b, i1b, o1b, o0b, {0, -1, 0});
    }
    if (!full) {
        // End caps face away along the arc.
        const float a0 = start, a1 = start + span;
        const Vec3 t0 = Around(a0 + 90, 1, 0), t1 = Around(a1 + 90, 1, 0);
        b.QuadFace(Around(a0, inner, -0.5f), Around(a0, outer, -0.5f), Around(a0, outer, 0.5f),
                   Around(a0, inner, 0.5f), -t0);
        b.QuadFace(Around(a1, inner, -0.5f), Around(a1, outer, -0.5f), Around(a1, outer, 0.5f),
                   Around(a1, inner, 0.5f), t1);
    }
}

}  // namespace

Mesh BuildMesh(Primitive primitive, float innerRadius, float arcStartDegrees, float arcDegrees) {
    Mesh mesh;
    Builder b(mesh);
    switch (primitive) {
        case Primitive::Box:
            BuildBox(b);
            break;
        case Primitive::Sphere:
            BuildSphere(b);
            break;
        case Primitive::Cylinder:
            BuildRound(b, ROUND_SEGMENTS, 0.5f, 0);
            break;
        case Primitive::Cone:
            BuildRound(b, ROUND_SEGMENTS, 0, 0);
            break;
        case Primitive::HexPrism:
            BuildRound(b, 6, 0.5f, 30);
            break;
        case Primitive::Plane:
            BuildPlane(b);
            break;
        case Primitive::RingArc:
            BuildRingArc(b, innerRadius, arcStartDegrees, arcDegrees);
            break;
    }
    if (!mesh.positions.empty()) {
        mesh.boundsMin = mesh.boundsMax = mesh.positions[0];
        for (const Vec3& p : mesh.positions) {
            mesh.boundsMin = {std::min(mesh.boundsMin.x, p.x), std::min(mesh.boundsMin.y, p.y),
                              std::min(mesh.boundsMin.z, p.z)};
            mesh.boundsMax = {std::max(mesh.boundsMax.x, p.x), std::max(mesh.boundsMax.y, p.y),
                              std::max(mesh.boundsMax.z, p.z)};
        }
    }
    return mesh;
}

const Mesh& MeshCache::Get(const MeshRenderer& r) {
    Key key{static_cast<int>(r.primitive), 0, 0, 0};
    if (r.primitive == Primitive::RingArc)
        key = {static_cast<int>(r.primitive), static_cast<int>(std::lround(r.innerRadius * 1000)),
               static_cast<int>(std::lround(r.arcStartDegrees * 10)),
               static_cast<int>(std::lround(r.arcDegrees * 10))};
    auto it = meshes_.find(key);
    if (it != meshes_.end()) return it->second;
    if (meshes_.size() >= MAX_ENTRIES) meshes_.clear();  // animated arcs: start over
    return meshes_
        .emplace(key, BuildMesh(r.primitive, static_cast<float>(std::get<1>(key)) / 1000.0f,
                                static_cast<float>(std::get<2>(key)) / 10.0f,
                                static_cast<float>(std::get<3>(key)) / 10.0f))
        .first->second;
}

}  // namespace mb
