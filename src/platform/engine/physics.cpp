/*
 * Answers ray queries against box, sphere, plane and arc colliders and moves rigid bodies, pushing
 * them out of solid overlaps and telling the objects involved. Components join and leave the
 * world's lists as they are enabled and disabled. A collider caches its world-space shape, and the
 * cast, surface and contact code reads that cache directly, so Refresh() has to run first after a
 * move or a field change. A fixed step gathers the colliders under each body, applies forces, then
 * alternates moving and resolving in small pieces. Begin events are queued meanwhile and delivered
 * last.
 */
#include "platform/engine/physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace mb {

namespace {

constexpr float INF = std::numeric_limits<float>::infinity();
constexpr float TINY = 1e-7f;
constexpr float EDGE_EPS = 1e-4f;  // tolerance when a hit lies on a patch's border
constexpr float ANGLE_EPS = 1e-3f;
constexpr Vec3 UP{0, 1, 0};

// The first index of `m` picks the column: 0 to 2 are the local axes in world space, scale
// included, and 3 is the translation.
Vec3 Column(const Mat4& m, int i) {
    return {m.m[i][0], m.m[i][1], m.m[i][2]};
}

// Length of the longest axis, so a radius multiplied by it still encloses the shape: scales of 1,
// 2 and 3 give 3.
float MaxScale(const Mat4& m) {
    return std::max({Column(m, 0).Length(), Column(m, 1).Length(), Column(m, 2).Length()});
}

// A local normal to world space: through the inverse transpose, so it stays square to surfaces
// under non-uniform scale.
Vec3 NormalToWorld(const Mat4& toLocal, Vec3 n) {
    // Dotting `n` with the columns of the inverse is the transpose product. With a scale of (2, 1,
    // 1), a local normal along (1, 1, 0) becomes (0.5, 1, 0) before it is normalised.
    Vec3 w{toLocal.m[0][0] * n.x + toLocal.m[0][1] * n.y + toLocal.m[0][2] * n.z,
           toLocal.m[1][0] * n.x + toLocal.m[1][1] * n.y + toLocal.m[1][2] * n.z,
           toLocal.m[2][0] * n.x + toLocal.m[2][1] * n.y + toLocal.m[2][2] * n.z};
    return w.Normalized();
}

Vec3 Abs(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

float Get(Vec3 v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}
void Set(Vec3& v, int i, float value) {
    (i == 0 ? v.x : (i == 1 ? v.y : v.z)) = value;
}

// Cheap reject: can a ray (unit direction) reach the sphere within maxT?
bool SphereMayHit(Vec3 origin, Vec3 dir, float maxT, Vec3 center, float radius) {
    Vec3 oc = center - origin;
    // `tca` is how far along the ray the centre's nearest point lies and `d2` the squared miss
    // distance there. Both need `dir` to be of unit length. A centre 10 ahead with radius 1 is
    // rejected for a maxT of 8, since 10 - 1 > 8. An infinite radius passes all three tests, which
    // keeps endless planes in play.
    float tca = Dot(oc, dir);
    float d2 = oc.SqrLength() - tca * tca;
    if (d2 > radius * radius) return false;
    if (tca + radius < 0) return false;
    return tca - radius <= maxT;
}

bool OnLayer(uint32_t mask, const Collider& c) {
    // Masking with 31 keeps the shift within the 32 bits of the mask; a layer of 33 would test bit
    // 1.
    return (mask & (1u << (static_cast<uint32_t>(c.GetGameObject().Layer()) & 31u))) != 0;
}

// Angles are measured from +Z towards +X: 0 gives +Z and 90 gives +X. InArc() relies on the same
// convention in its atan2(x, z).
Vec3 Radial(float degrees) {
    float a = degrees * DEG2RAD;
    return {std::sin(a), 0, std::cos(a)};
}

// Square to Radial(a) in XZ, pointing the way angles grow.
Vec3 Tangent(float degrees) {
    float a = degrees * DEG2RAD;
    return {std::cos(a), 0, -std::sin(a)};
}

// An object counts as doomed as soon as it or an ancestor is marked for destruction, so a marked
// parent silences handlers on its whole branch.
bool Doomed(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->Parent())
        if (p->IsMarkedForDestroy()) return true;
    return false;
}

// Index in the high half, generation in the low half. The generation keeps a new collider in a
// reused slot from being taken for the old one when contacts are compared between steps.
uint64_t KeyOf(const Collider& c) {
    HandleId id = c.Id();
    return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

}  // namespace

// --- Collider ---

const std::string& Collider::Tag() const {
    return GetGameObject().Tag();
}

bool Collider::CompareTag(std::string_view tag) const {
    return GetGameObject().CompareTag(tag);
}

// The nearest enabled body on this object or above it; disabled bodies on the way up are passed
// over.
Rigidbody* Collider::AttachedRigidbody() const {
    for (GameObject* o = &GetGameObject(); o; o = o->Parent())
        if (Rigidbody* b = o->GetComponent<Rigidbody>(); b && b->IsActiveAndEnabled()) return b;
    return nullptr;
}

// Rebuilds the cached world shape when the transform's version or one of the shape's own fields
// differs from what the cache was built with. CastShape() and Surface() don't call this
// themselves, so their callers must.
void Collider::Refresh() const {
    const Transform& t = GetTransform();
    if (t.Version() == cachedVersion_ && !ShapeChanged()) return;
    const Mat4& m = t.LocalToWorld();  // cleans the transform, so its next move bumps the version
    cachedVersion_ = t.Version();
    Rebuild(m);
}

// Tests this collider alone, whatever its layer or trigger flag. `out` is written on a hit only.
// The direction is normalised first, which makes the returned distance a world distance.
bool Collider::Raycast(const Ray& ray, float maxDistance, RaycastHit& out) const {
    Vec3 dir = ray.direction.Normalized();
    if (dir == Vec3{}) return false;
    Refresh();
    if (!SphereMayHit(ray.origin, dir, maxDistance, boundsCenter_, boundsRadius_)) return false;
    float t;
    Vec3 n;
    if (!CastShape(ray.origin, dir, maxDistance, t, n)) return false;
    out = {const_cast<Collider*>(this), ray.origin + dir * t, n, t};
    return true;
}

// The distance is signed for shapes with an inside: negative there, with the point being the way
// out and the normal pointing outwards. Contact resolution depends on that sign.
SurfacePoint Collider::ClosestSurface(Vec3 worldPoint) const {
    Refresh();
    return Surface(worldPoint);
}

Vec3 Collider::ClosestPoint(Vec3 worldPoint) const {
    SurfacePoint s = ClosestSurface(worldPoint);
    return s.distance <= 0 ? worldPoint : s.point;  // a point inside is its own closest point
}

Vec3 Collider::BoundsCenter() const {
    Refresh();
    return boundsCenter_;
}

float Collider::BoundsRadius() const {
    Refresh();
    return boundsRadius_;
}

void Collider::OnEnable() {
    GetEngine().Module<PhysicsWorld>().Register(*this);
}

void Collider::OnDisable() {
    if (auto* w = GetEngine().GetModule<PhysicsWorld>()) w->Unregister(*this);
}

// --- Box ---

bool BoxCollider::ShapeChanged() const {
    return center != usedCenter_ || size != usedSize_;
}

// Stores the centre and three half-edge vectors in world space, which describe the box under any
// rotation, scale or shear. A negative size counts as its absolute value.
void BoxCollider::Rebuild(const Mat4& m) const {
    usedCenter_ = center;
    usedSize_ = size;
    toWorld_ = m;
    toLocal_ = m.Inverse();
    worldCenter_ = m.MultiplyPoint(center);
    Vec3 half = Abs(size) * 0.5f;
    for (int i = 0; i < 3; ++i) halfEdges_[i] = Column(m, i) * Get(half, i);
    const Vec3* h = halfEdges_;
    boundsCenter_ = worldCenter_;
    // Four corner diagonals are enough, the other corners being their negatives. All four are
    // measured because a sheared box has diagonals of different lengths.
    boundsRadius_ = std::max({(h[0] + h[1] + h[2]).Length(), (h[0] + h[1] - h[2]).Length(),
                              (h[0] - h[1] + h[2]).Length(), (h[1] + h[2] - h[0]).Length()});
}

Vec3 BoxCollider::WorldCenter() const {
    Refresh();
    return worldCenter_;
}

void BoxCollider::WorldHalfEdges(Vec3 out[3]) const {
    Refresh();
    for (int i = 0; i < 3; ++i) out[i] = halfEdges_[i];
}

// Keeps the latest entry and earliest exit over the three slabs; the ray hits if the entry comes
// first. For a half size of 1, a ray from x = -3 along +X enters at 2 and leaves at 4, so it hits
// the -X face at t = 2. A ray starting inside has a negative entry and reports no hit.
bool BoxCollider::CastShape(Vec3 origin, Vec3 dir, float maxT, float& t, Vec3& normal) const {
    // Slabs in local space; the local direction is not renormalised, so t stays a world distance.
    Vec3 o = toLocal_.MultiplyPoint(origin) - center;
    Vec3 d = toLocal_.MultiplyVector(dir);
    Vec3 half = Abs(size) * 0.5f;
    float tMin = -INF, tMax = INF;
    int axis = -1;
    float sign = 1;
    for (int i = 0; i < 3; ++i) {
        float oi = Get(o, i), di = Get(d, i), hi = Get(half, i);
        // Parallel to this slab: the division below would blow up, and the slab either rules the
        // ray out or sets no limit.
        if (std::fabs(di) < 1e-12f) {
            if (std::fabs(oi) > hi) return false;
            continue;
        }
        float t1 = (-hi - oi) / di, t2 = (hi - oi) / di;
        // The entry face looks against the ray: the negative face when travelling up the axis, the
        // positive one when the swap shows travel down it.
        float s = -1;
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1;
        }
        if (t1 > tMin) {
            tMin = t1;
            axis = i;
            sign = s;
        }
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return false;
    }
    if (axis < 0 || tMin < 0 || tMin > maxT) return false;  // inside, behind or too far
    Vec3 n;
    Set(n, axis, sign);
    t = tMin;
    normal = NormalToWorld(toLocal_, n);
    return true;
}

// Outside, clamping to the box in local space gives the surface point. Inside, or within TINY of
// the surface, where the difference is too short to give a direction, the nearest face supplies
// the normal and the distance is zero or negative.
SurfacePoint BoxCollider::Surface(Vec3 p) const {
    Vec3 l = toLocal_.MultiplyPoint(p) - center;
    Vec3 half = Abs(size) * 0.5f;
    Vec3 c{std::clamp(l.x, -half.x, half.x), std::clamp(l.y, -half.y, half.y),
           std::clamp(l.z, -half.z, half.z)};
    if (c != l) {
        Vec3 w = toWorld_.MultiplyPoint(c + center);
        Vec3 diff = p - w;
        float dist = diff.Length();
        if (dist > TINY) return {w, diff / dist, dist};
    }
    // Inside: leave through the nearest face, measured in world units.
    int axis = 0;
    float best = INF;
    for (int i = 0; i < 3; ++i) {
        // Multiplying by the axis length turns local depth into world units, so a stretched axis
        // isn't favoured. At unit scale and half size 1, the local point (0.2, 0.9, 0) has depths
        // 0.8, 0.1 and 1 and leaves through +Y with distance -0.1.
        float depth = (Get(half, i) - std::fabs(Get(l, i))) * Column(toWorld_, i).Length();
        if (depth < best) {
            best = depth;
            axis = i;
        }
    }
    float sign = Get(l, axis) >= 0 ? 1.0f : -1.0f;
    Vec3 exit = l;
    Set(exit, axis, sign * Get(half, axis));
    Vec3 n;
    Set(n, axis, sign);
    Vec3 w = toWorld_.MultiplyPoint(exit + center);
    Vec3 wn = NormalToWorld(toLocal_, n);
    return {w, wn, -std::max(0.0f, Dot(w - p, wn))};
}

// --- Sphere ---

bool SphereCollider::ShapeChanged() const {
    return center != usedCenter_ || radius != usedRadius_;
}

void SphereCollider::Rebuild(const Mat4& m) const {
    usedCenter_ = center;
    usedRadius_ = radius;
    worldCenter_ = m.MultiplyPoint(center);
    // A sphere stays a sphere under uneven scale, taking the largest axis; the absolute value lets
    // a negative radius work as a positive one.
    worldRadius_ = std::fabs(radius) * MaxScale(m);
    boundsCenter_ = worldCenter_;
    boundsRadius_ = worldRadius_;
}

Vec3 SphereCollider::WorldCenter() const {
    Refresh();
    return worldCenter_;
}

float SphereCollider::WorldRadius() const {
    Refresh();
    return worldRadius_;
}

// Solves the quadratic with a = 1, which holds because `dir` is a unit vector, and takes the
// nearer root. Five units from the centre of a unit sphere and aimed at it: b = -5, c = 24, disc =
// 1, hit = 4.
bool SphereCollider::CastShape(Vec3 origin, Vec3 dir, float maxT, float& t, Vec3& normal) const {
    Vec3 oc = origin - worldCenter_;
    float b = Dot(oc, dir);
    float c = oc.SqrLength() - worldRadius_ * worldRadius_;
    if (c <= 0) return false;  // starts inside
    float disc = b * b - c;
    if (disc < 0) return false;
    float hit = -b - std::sqrt(disc);
    if (hit < 0 || hit > maxT) return false;
    t = hit;
    normal = (origin + dir * hit - worldCenter_).Normalized();
    return true;
}

SurfacePoint SphereCollider::Surface(Vec3 p) const {
    Vec3 diff = p - worldCenter_;
    float d = diff.Length();
    // At the exact centre no direction is nearest, so UP stands in and avoids a division by zero.
    Vec3 n = d > TINY ? diff / d : UP;
    return {worldCenter_ + n * worldRadius_, n, d - worldRadius_};
}

// --- Plane ---

bool PlaneCollider::ShapeChanged() const {
    return size != usedSize_;
}

// `size.x` runs along local X and `size.y` along local Z. An endless plane gets an infinite
// bounding radius, so no bounds test can cull it.
void PlaneCollider::Rebuild(const Mat4& m) const {
    usedSize_ = size;
    toWorld_ = m;
    origin_ = Column(m, 3);
    // From the two in-plane axes, so a flattened Y scale still gives a normal.
    normal_ = Cross(Column(m, 2), Column(m, 0)).Normalized();
    if (normal_ == Vec3{}) normal_ = UP;
    boundsCenter_ = origin_;
    if (Infinite()) {
        boundsRadius_ = INF;
    } else {
        Vec3 u = Column(m, 0) * (size.x * 0.5f), v = Column(m, 2) * (size.y * 0.5f);
        boundsRadius_ = std::max((u + v).Length(), (u - v).Length());
    }
}

Vec3 PlaneCollider::WorldNormal() const {
    Refresh();
    return normal_;
}

// One-sided: a hit needs the ray to start on or above the surface and to head against the normal.
// From a height of 3 with direction (0, -0.6, 0.8) it lands at 3 / 0.6 = 5.
bool PlaneCollider::CastShape(Vec3 origin, Vec3 dir, float maxT, float& t, Vec3& normal) const {
    float denom = Dot(dir, normal_);
    if (denom >= -1e-9f) return false;  // parallel or meeting the underside
    float height = Dot(origin - origin_, normal_);
    if (height < 0) return false;  // below the surface
    float hit = height / -denom;
    if (hit > maxT) return false;
    if (!Infinite()) {
        Vec3 rel = origin + dir * hit - origin_;
        Vec3 u = Column(toWorld_, 0), v = Column(toWorld_, 2);
        // Dividing by the squared axis length gives local units, the ones `size` is in: 3 world
        // units along an axis of length 2 is 6 / 4 = 1.5. The TINY floor avoids dividing by zero
        // when an axis has collapsed.
        float lu = Dot(rel, u) / std::max(u.SqrLength(), TINY);
        float lv = Dot(rel, v) / std::max(v.SqrLength(), TINY);
        if (std::fabs(lu) > size.x * 0.5f + EDGE_EPS || std::fabs(lv) > size.y * 0.5f + EDGE_EPS)
            return false;
    }
    t = hit;
    normal = normal_;
    return true;
}

// An endless plane gives a signed distance, negative below it. A finite patch has no inside: its
// distance is zero or more, and the normal points from the nearest patch point to the query, on
// whichever side that is.
SurfacePoint PlaneCollider::Surface(Vec3 p) const {
    float d = Dot(p - origin_, normal_);
    if (Infinite()) return {p - normal_ * d, normal_, d};
    Vec3 rel = p - origin_;
    Vec3 u = Column(toWorld_, 0), v = Column(toWorld_, 2);
    float lu =
        std::clamp(Dot(rel, u) / std::max(u.SqrLength(), TINY), -size.x * 0.5f, size.x * 0.5f);
    float lv =
        std::clamp(Dot(rel, v) / std::max(v.SqrLength(), TINY), -size.y * 0.5f, size.y * 0.5f);
    Vec3 q = origin_ + u * lu + v * lv;
    Vec3 diff = p - q;
    float dist = diff.Length();
    if (dist > TINY) return {q, diff / dist, dist};
    return {q, normal_, 0};
}

// --- Arc ---

ArcCollider::Params ArcCollider::Current() const {
    float inner = std::max(0.0f, std::min(innerRadius, outerRadius));
    return {center,
            inner,
            std::max(0.0f, outerRadius),
            std::max(0.0f, height),
            startAngle,
            std::clamp(arcAngle, 0.0f, 360.0f)};
}

bool ArcCollider::ShapeChanged() const {
    return Current() != used_;
}

void ArcCollider::Rebuild(const Mat4& m) const {
    used_ = Current();
    toWorld_ = m;
    toLocal_ = m.Inverse();
    boundsCenter_ = m.MultiplyPoint(used_.center);
    float half = used_.height * 0.5f;
    // Encloses the full cylinder whatever the arc angle: an outer radius of 3 and a height of 8
    // give sqrt(9 + 16) = 5 before scale.
    boundsRadius_ = std::sqrt(used_.outer * used_.outer + half * half) * MaxScale(m);
}

bool ArcCollider::InArc(float x, float z) const {
    if (used_.arc >= 360.0f) return true;
    if (x * x + z * z < 1e-12f) return true;  // on the axis: on every angle's edge
    // Measures the angle from `start` and wraps it into 0 to 360, so arcs across the zero
    // direction work. With start 350 and arc 40, a point at 10 degrees gives -340, then 20, and is
    // in. The second test below admits points a hair before the start, which wrap to just under
    // 360.
    float rel = std::fmod(std::atan2(x, z) * RAD2DEG - used_.start, 360.0f);
    if (rel < 0) rel += 360.0f;
    return rel <= used_.arc + ANGLE_EPS || rel >= 360.0f - ANGLE_EPS;
}

bool ArcCollider::CastShape(Vec3 origin, Vec3 dir, float maxT, float& t, Vec3& normal) const {
    // In local space, find the first crossing of any of the solid's faces.
    const Params& p = used_;
    Vec3 o = toLocal_.MultiplyPoint(origin) - p.center;
    Vec3 d = toLocal_.MultiplyVector(dir);
    float y0 = -p.height * 0.5f, y1 = p.height * 0.5f;
    float best = maxT;
    bool found = false;
    Vec3 bestNormal;
    // Keeps the nearest crossing at or ahead of the origin and within maxT. `best` shrinks as
    // faces are tried, so their order matters only for ties, where the later face wins.
    auto consider = [&](float at, Vec3 n) {
        if (at >= 0 && at <= best) {
            best = at;
            bestNormal = n;
            found = true;
        }
    };
    auto inHeight = [&](float y) { return y >= y0 - EDGE_EPS && y <= y1 + EDGE_EPS; };

    float a = d.x * d.x + d.z * d.z;
    // A ray parallel to the axis can't cross the curved walls, and `a` is the divisor below.
    if (a > 1e-12f) {
        for (int side = 0; side < 2; ++side) {
            float radius = side == 0 ? p.outer : p.inner;
            if (radius <= 0) continue;
            float b = 2 * (o.x * d.x + o.z * d.z);
            float c = o.x * o.x + o.z * o.z - radius * radius;
            float disc = b * b - 4 * a * c;
            if (disc < 0) continue;
            float sq = std::sqrt(disc);
            // Both roots are tried, because the nearer one may fall in the arc's gap or above or
            // below the solid while the farther one lands on it.
            for (float at : {(-b - sq) / (2 * a), (-b + sq) / (2 * a)}) {
                Vec3 q = o + d * at;
                if (!inHeight(q.y) || !InArc(q.x, q.z)) continue;
                // The hit lies `radius` from the axis, so this division gives a unit vector. The
                // outer wall faces away from the axis and the inner wall towards it.
                Vec3 radial = Vec3{q.x, 0, q.z} / radius;
                consider(at, side == 0 ? radial : -radial);
            }
        }
    }
    if (std::fabs(d.y) > 1e-12f) {
        for (float capY : {y0, y1}) {
            float at = (capY - o.y) / d.y;
            Vec3 q = o + d * at;
            float r = std::sqrt(q.x * q.x + q.z * q.z);
            if (r < p.inner - EDGE_EPS || r > p.outer + EDGE_EPS || !InArc(q.x, q.z)) continue;
            consider(at, Vec3{0, capY == y1 ? 1.0f : -1.0f, 0});
        }
    }
    if (p.arc < 360.0f) {
        for (int wall = 0; wall < 2; ++wall) {
            float angle = wall == 0 ? p.start : p.start + p.arc;
            Vec3 along = Radial(angle), across = Tangent(angle);
            float denom = Dot(d, across);
            if (std::fabs(denom) < 1e-12f) continue;
            // The wall's plane contains the axis, so only the part of `o` across it matters. `s`
            // below is the distance out from the axis along the wall; a negative value is the
            // opposite half of the plane, which the inner limit rejects.
            float at = -Dot(o, across) / denom;
            Vec3 q = o + d * at;
            float s = Dot(q, along);
            if (s < p.inner - EDGE_EPS || s > p.outer + EDGE_EPS || !inHeight(q.y)) continue;
            consider(at, wall == 0 ? -across : across);
        }
    }
    // The first crossing leaving the solid means the ray started inside.
    if (!found || Dot(bestNormal, d) >= 0) return false;
    t = best;
    normal = NormalToWorld(toLocal_, bestNormal);
    return true;
}

// Works out the candidate points in local space but compares them by world distance, so uneven
// scale is taken into account. The result is positive outside and zero or negative inside.
SurfacePoint ArcCollider::Surface(Vec3 world) const {
    const Params& p = used_;
    Vec3 q = toLocal_.MultiplyPoint(world) - p.center;
    float y0 = -p.height * 0.5f, y1 = p.height * 0.5f;
    float r = std::sqrt(q.x * q.x + q.z * q.z);
    bool inArc = InArc(q.x, q.z);
    // On the axis the direction is undefined, so the middle of the arc is used; the offers below
    // then still get a unit vector.
    Vec3 radial = r > 1e-6f ? Vec3{q.x / r, 0, q.z / r} : Radial(p.start + p.arc * 0.5f);
    auto toWorld = [&](Vec3 local) { return toWorld_.MultiplyPoint(local + p.center); };

    bool inside = inArc && r >= p.inner && r <= p.outer && q.y >= y0 && q.y <= y1;
    if (!inside) {
        // Within the arc's angles the nearest point shares the query's angle; outside them it lies
        // on the nearer end wall.
        Vec3 bestPoint;
        float bestDist = INF;
        auto offer = [&](Vec3 local) {
            Vec3 w = toWorld(local);
            float dist = (world - w).Length();
            if (dist < bestDist) {
                bestDist = dist;
                bestPoint = w;
            }
        };
        float cy = std::clamp(q.y, y0, y1);
        if (inArc) {
            // Clamping the radius up to `inner` is what sends a point in the central hole to the
            // inner wall.
            offer(radial * std::clamp(r, p.inner, p.outer) + Vec3{0, cy, 0});
        } else {
            for (float angle : {p.start, p.start + p.arc}) {
                Vec3 along = Radial(angle);
                float s = std::clamp(Dot(q, along), p.inner, p.outer);
                offer(along * s + Vec3{0, cy, 0});
            }
        }
        // Too close to the surface for a dependable direction, the point drops through to the face
        // search below, which takes its normal from the face.
        if (bestDist > TINY) return {bestPoint, (world - bestPoint) / bestDist, bestDist};
    }
    // Inside (or on the surface): leave through the nearest face.
    Vec3 bestPoint = world, bestNormal = UP;
    float bestDepth = INF;
    auto offerExit = [&](Vec3 local, Vec3 localNormal) {
        Vec3 w = toWorld(local);
        float depth = (world - w).Length();
        if (depth < bestDepth) {
            bestDepth = depth;
            bestPoint = w;
            bestNormal = NormalToWorld(toLocal_, localNormal);
        }
    };
    offerExit(radial * p.outer + Vec3{0, q.y, 0}, radial);
    // With no inner radius there is no inner wall to leave by.
    if (p.inner > 0) offerExit(radial * p.inner + Vec3{0, q.y, 0}, -radial);
    offerExit({q.x, y1, q.z}, UP);
    offerExit({q.x, y0, q.z}, -UP);
    if (p.arc < 360.0f) {
        Vec3 startAcross = Tangent(p.start), endAcross = Tangent(p.start + p.arc);
        float toStart = Dot(q, startAcross), toEnd = -Dot(q, endAcross);
        if (toStart >= 0) offerExit(q - startAcross * toStart, -startAcross);
        if (toEnd >= 0) offerExit(q + endAcross * toEnd, endAcross);
    }
    return {bestPoint, bestNormal, -bestDepth};
}

// --- Rigidbody ---

void Rigidbody::OnEnable() {
    GetEngine().Module<PhysicsWorld>().Register(*this);
}

void Rigidbody::OnDisable() {
    if (auto* w = GetEngine().GetModule<PhysicsWorld>()) w->Unregister(*this);
}

// --- Ray casts ---

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, RaycastHit& out, bool includeTriggers,
                           uint32_t layerMask) const {
    Vec3 dir = ray.direction.Normalized();
    // Written as a negation so that a NaN distance is refused too.
    if (dir == Vec3{} || !(maxDistance >= 0)) return false;
    float best = maxDistance;
    bool found = false;
    for (const Collider* c : colliders_) {
        if (c->isTrigger && !includeTriggers) continue;
        c->Refresh();
        if (!SphereMayHit(ray.origin, dir, best, c->boundsCenter_, c->boundsRadius_)) continue;
        if (!OnLayer(layerMask, *c)) continue;
        float t;
        Vec3 n;
        if (c->CastShape(ray.origin, dir, best, t, n)) {
            best = t;
            out = {const_cast<Collider*>(c), ray.origin + dir * t, n, t};
            found = true;
        }
    }
    return found;
}

// At most one hit per collider, each tested against the full distance, then sorted nearest first.
// Hits at equal distance come in no particular order.
std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance,
                                                 bool includeTriggers, uint32_t layerMask) const {
    std::vector<RaycastHit> hits;
    Vec3 dir = ray.direction.Normalized();
    if (dir == Vec3{} || !(maxDistance >= 0)) return hits;
    for (const Collider* c : colliders_) {
        if (c->isTrigger && !includeTriggers) continue;
        c->Refresh();
        if (!SphereMayHit(ray.origin, dir, maxDistance, c->boundsCenter_, c->boundsRadius_))
            continue;
        if (!OnLayer(layerMask, *c)) continue;
        float t;
        Vec3 n;
        if (c->CastShape(ray.origin, dir, maxDistance, t, n))
            hits.push_back({const_cast<Collider*>(c), ray.origin + dir * t, n, t});
    }
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

namespace Physics {

// An engine without a physics world gives a miss, not an error.
bool Raycast(Engine& engine, const Ray& ray, float maxDistance, RaycastHit& out,
             bool includeTriggers, uint32_t layerMask) {
    auto* world = engine.GetModule<PhysicsWorld>();
    return world && world->Raycast(ray, maxDistance, out, includeTriggers, layerMask);
}

std::vector<RaycastHit> RaycastAll(Engine& engine, const Ray& ray, float maxDistance,
                                   bool includeTriggers, uint32_t layerMask) {
    auto* world = engine.GetModule<PhysicsWorld>();
    return world ? world->RaycastAll(ray, maxDistance, includeTriggers, layerMask)
                 : std::vector<RaycastHit>{};
}

}  // namespace Physics

// --- Physics world: registration ---

void PhysicsWorld::Register(Collider& c) {
    // SIZE_MAX marks a component that isn't in the list, so registering twice does nothing. The
    // list holds plain pointers; an entry must be unregistered before its component goes away.
    if (c.worldIndex_ != SIZE_MAX) return;
    engine_ = &c.GetEngine();
    c.worldIndex_ = colliders_.size();
    colliders_.push_back(&c);
}

void PhysicsWorld::Unregister(Collider& c) {
    size_t i = c.worldIndex_;
    if (i == SIZE_MAX || i >= colliders_.size() || colliders_[i] != &c) return;
    // Moves the last entry into the gap, so removal takes constant time but changes the list's
    // order. When `c` is itself the last entry, the next line writes its index again, which is why
    // SIZE_MAX is set at the very end.
    colliders_[i] = colliders_.back();
    colliders_[i]->worldIndex_ = i;
    colliders_.pop_back();
    c.worldIndex_ = SIZE_MAX;
}

void PhysicsWorld::Register(Rigidbody& b) {
    if (b.worldIndex_ != SIZE_MAX) return;
    engine_ = &b.GetEngine();
    b.worldIndex_ = bodies_.size();
    bodies_.push_back(&b);
}

void PhysicsWorld::Unregister(Rigidbody& b) {
    size_t i = b.worldIndex_;
    if (i == SIZE_MAX || i >= bodies_.size() || bodies_[i] != &b) return;
    bodies_[i] = bodies_.back();
    bodies_[i]->worldIndex_ = i;
    bodies_.pop_back();
    b.worldIndex_ = SIZE_MAX;
}

// --- Physics world: the step ---

void PhysicsWorld::FixedStep(float step) {
    touchingNow_.clear();
    pending_.clear();
    if (bodies_.empty() || step <= 0) {
        // Forgetting the old contacts means pairs still touching when stepping resumes will be
        // reported as new.
        touching_.clear();
        return;
    }
    // Has to precede the gathering: a collider whose stamp differs from this one is treated as
    // having no body in this step.
    ++stamp_;
    GatherBodyColliders();

    Vec3 gravity{0, -9.81f, 0};
    if (Scene* scene = engine_ ? engine_->ActiveScene() : nullptr) gravity = scene->gravity;

    // Fast bodies move in several pieces so they cannot skip through thin shapes.
    int pieces = 1;
    for (size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody& b = *bodies_[i];
        if (b.isKinematic) continue;
        if (b.useGravity) b.velocity += gravity * step;
        // Dividing, not subtracting, means strong drag can't reverse the velocity. A drag of 1
        // over 0.02 s multiplies it by 1 / 1.02.
        if (b.drag > 0) b.velocity *= 1.0f / (1.0f + b.drag * step);
        float travel = b.velocity.Length() * step;
        for (Collider* c : bodyColliders_[i]) {
            // A piece should cover at most half a collider's bounding radius: a travel of 1 with a
            // radius of 0.25 asks for 1 / 0.125 = 8 pieces. The largest demand sets the count for
            // all bodies, up to MAX_SUBSTEPS. Endless shapes have no useful size and are skipped.
            float size = c->BoundsRadius();
            if (size > 0 && std::isfinite(size))
                pieces = std::max(pieces, static_cast<int>(std::ceil(travel / (0.5f * size))));
        }
    }
    pieces = std::clamp(pieces, 1, MAX_SUBSTEPS);
    float piece = step / static_cast<float>(pieces);
    for (int s = 0; s < pieces; ++s) {
        for (Rigidbody* b : bodies_)
            if (!b->isKinematic && b->velocity != Vec3{})
                b->GetTransform().Translate(b->velocity * piece);
        DetectAndResolve();
    }

    // Sorted because HandlePair() searches `touching_` by bisection. Swapping after the last piece
    // lets all pieces compare with the previous step, so a pair raises at most one begin event per
    // step.
    std::sort(touchingNow_.begin(), touchingNow_.end());
    touching_.swap(touchingNow_);
    touchingNow_.clear();

    // Handlers may create, move or destroy anything, so they run after the step, one by one.
    std::vector<PendingEvent> events;
    events.swap(pending_);
    for (const PendingEvent& e : events) Deliver(e);
}

// Fills `bodyColliders_` in parallel with `bodies_` and stamps each collider with its body. The
// walk stops at inactive objects and at a child that has a registered body of its own; the root is
// exempt from that check, since it holds the body being gathered for.
void PhysicsWorld::GatherBodyColliders() {
    bodyColliders_.resize(bodies_.size());
    struct Walker {
        PhysicsWorld& world;
        Rigidbody* body;
        std::vector<Collider*>& out;
        void Walk(GameObject& o, bool root) {
            if (!o.ActiveInHierarchy()) return;
            if (!root)
                for (auto& comp : o.Components())
                    if (auto* rb = dynamic_cast<Rigidbody*>(comp.get());
                        rb && rb->worldIndex_ != SIZE_MAX)
                        return;  // a nested body owns this branch
            for (auto& comp : o.Components())
                if (auto* c = dynamic_cast<Collider*>(comp.get());
                    c && c->worldIndex_ != SIZE_MAX) {
                    c->stepBody_ = body;
                    c->stepStamp_ = world.stamp_;
                    out.push_back(c);
                }
            for (auto& child : o.Children()) Walk(*child, false);
        }
    };
    for (size_t i = 0; i < bodies_.size(); ++i) {
        bodyColliders_[i].clear();
        Walker{*this, bodies_[i], bodyColliders_[i]}.Walk(bodies_[i]->GetGameObject(), true);
    }
}

void PhysicsWorld::DetectAndResolve() {
    for (size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody* bodyA = bodies_[i];
        for (Collider* a : bodyColliders_[i]) {
            a->Refresh();
            for (Collider* b : colliders_) {
                if (b == a) continue;
                // An old stamp means no body claimed this collider in this step, so its
                // `stepBody_` is out of date and it counts as scenery.
                Rigidbody* bodyB = b->stepStamp_ == stamp_ ? b->stepBody_ : nullptr;
                if (bodyB == bodyA) continue;
                if (bodyB && bodyB->worldIndex_ < i) continue;  // seen from bodyB's side already
                bool trigger = a->isTrigger || b->isTrigger;
                bool anyDynamic = !bodyA->isKinematic || (bodyB && !bodyB->isKinematic);
                // Two sides that can't be pushed have nothing to resolve; they matter only if one
                // is a trigger.
                if (!trigger && !anyDynamic) continue;
                b->Refresh();
                float reach = a->boundsRadius_ + b->boundsRadius_ + CONTACT_OFFSET;
                if ((a->boundsCenter_ - b->boundsCenter_).SqrLength() > reach * reach) continue;
                HandlePair(bodyA, *a, bodyB, *b);
            }
        }
    }
}

// Decides whether a pair touches, records it, queues a begin event if it is new, and separates
// solid overlaps. Expects both colliders refreshed, with `bodyA` present; `bodyB` is null for
// scenery.
void PhysicsWorld::HandlePair(Rigidbody* bodyA, Collider& a, Rigidbody* bodyB, Collider& b) {
    Contact c;
    if (!ComputeContact(a, b, c)) return;
    bool trigger = a.isTrigger || b.isTrigger;
    uint64_t ka = KeyOf(a), kb = KeyOf(b);
    // Ordering the two keys makes the pair the same whichever side it is seen from.
    PairKey key = ka < kb ? PairKey{ka, kb} : PairKey{kb, ka};
    bool wasTouching = std::binary_search(touching_.begin(), touching_.end(), key);
    // A trigger is entered on real overlap; a contact begins once the shapes nearly touch, so a
    // body at rest keeps it.
    float limit = trigger && !wasTouching ? 0.0f : CONTACT_OFFSET;
    if (c.separation >= limit) return;

    bool dynA = !bodyA->isKinematic, dynB = bodyB && !bodyB->isKinematic;
    Vec3 vA = dynA ? bodyA->velocity : Vec3{}, vB = dynB ? bodyB->velocity : Vec3{};
    // Later pieces of the same step may meet this pair again; the search keeps it from being
    // listed or reported twice.
    if (std::find(touchingNow_.begin(), touchingNow_.end(), key) == touchingNow_.end()) {
        touchingNow_.push_back(key);
        if (!wasTouching) {
            pending_.push_back(
                {trigger, Handle<Collider>(&a), Handle<Collider>(&b),
                 Handle<GameObject>(&bodyA->GetGameObject()),
                 bodyB ? Handle<GameObject>(&bodyB->GetGameObject()) : Handle<GameObject>(),
                 c.point, c.normal, vA - vB});
        }
    }
    // Within CONTACT_OFFSET but not overlapping, the pair counts as touching yet nothing is moved.
    if (trigger || c.separation >= 0 || (!dynA && !dynB)) return;

    // Push apart along the normal and take out the speed into the surface.
    Vec3 n = c.normal;
    float depth = -c.separation;
    // The normal points from `b` to `a`, so a negative value means the two are closing. Below the
    // threshold the bounce is zero, which lets slow contacts settle. An approach of -4 with a
    // bounce of 0.5 ends as a separation speed of 2.
    float approach = Dot(vA - vB, n);
    float bounce = approach < -BOUNCE_THRESHOLD ? (a.bounciness + b.bounciness) * 0.5f : 0.0f;
    if (dynA && dynB) {
        // Two dynamic bodies share the correction and the impulse equally; no mass enters into it.
        bodyA->GetTransform().Translate(n * (depth * 0.5f));
        bodyB->GetTransform().Translate(n * (-depth * 0.5f));
        if (approach < 0) {
            Vec3 impulse = n * (-(1 + bounce) * approach * 0.5f);
            bodyA->velocity += impulse;
            bodyB->velocity -= impulse;
        }
    } else if (dynA) {
        bodyA->GetTransform().Translate(n * depth);
        if (approach < 0) bodyA->velocity -= n * ((1 + bounce) * approach);
    } else {
        bodyB->GetTransform().Translate(n * -depth);
        if (approach < 0) bodyB->velocity += n * ((1 + bounce) * approach);
    }
    // `a` may just have moved, and DetectAndResolve() goes on comparing its cached bounds with
    // further colliders. `b` is refreshed there before each use.
    a.Refresh();
}

bool PhysicsWorld::ComputeContact(const Collider& a, const Collider& b, Contact& out) {
    auto solid = [](const Collider& c) {
        return c.Shape() == ColliderShape::Sphere || c.Shape() == ColliderShape::Box;
    };
    if (a.Shape() == ColliderShape::Sphere) {
        auto& s = static_cast<const SphereCollider&>(a);
        SurfacePoint q = b.Surface(s.worldCenter_);
        out = {q.normal, q.point, q.distance - s.worldRadius_};
        return true;
    }
    if (a.Shape() == ColliderShape::Box) {
        auto& box = static_cast<const BoxCollider&>(a);
        const Vec3* ea = box.halfEdges_;
        if (b.Shape() == ColliderShape::Sphere) {
            auto& s = static_cast<const SphereCollider&>(b);
            SurfacePoint q = box.Surface(s.worldCenter_);
            // The surface normal points from the box, here `a`, to the sphere, so it is negated to
            // keep the direction from `b` to `a`.
            out = {-q.normal, q.point, q.distance - s.worldRadius_};
            return true;
        }
        if (b.Shape() == ColliderShape::Box) {
            // Separating axes of two parallelepipeds: three face normals each, nine edge pairs.
            auto& other = static_cast<const BoxCollider&>(b);
            const Vec3* eb = other.halfEdges_;
            Vec3 d = box.worldCenter_ - other.worldCenter_;
            float bestScore = -INF;
            // Projects both boxes on an axis and keeps the one with the largest separation, which
            // for overlapping boxes is the shallowest way out. Half sizes of 1 with centres 1.5
            // apart along X score -0.5 on X and -2 on Y, so X wins. Parallel edges give a
            // near-zero axis, which is skipped.
            auto test = [&](Vec3 axis, float bias) {
                float len = axis.Length();
                if (len < 1e-6f) return;
                axis = axis / len;
                float ra = 0, rb = 0;
                for (int k = 0; k < 3; ++k) {
                    ra += std::fabs(Dot(ea[k], axis));
                    rb += std::fabs(Dot(eb[k], axis));
                }
                float along = Dot(d, axis);
                float sep = std::fabs(along) - ra - rb;
                if (sep - bias > bestScore) {
                    bestScore = sep - bias;
                    out.separation = sep;
                    out.normal = along >= 0 ? axis : -axis;
                }
            };
            auto faceNormal = [](const Vec3* e, int k) {
                Vec3 n = Cross(e[(k + 1) % 3], e[(k + 2) % 3]);
                return n.SqrLength() > 1e-12f ? n : e[k];  // a flat box keeps its edge axes
            };
            for (int k = 0; k < 3; ++k) {
                test(faceNormal(ea, k), 0);
                test(faceNormal(eb, k), 0);
            }
            // The bias makes an edge pair beat a face by more than 1e-4, so rounding doesn't swap
            // a clean face normal for a nearly equal edge one.
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) test(Cross(ea[i], eb[j]), 1e-4f);
            out.point = other.Surface(box.worldCenter_).point;
            return bestScore > -INF;
        }
        // Other shapes: the nearest surface to the box's centre, less the box's reach that way.
        SurfacePoint q = b.Surface(box.worldCenter_);
        float reach = 0;
        // Adds up how far the half edges extend along the normal. A cube of half size 1 reaches 1
        // when level and about 1.414 when tilted 45 degrees about one axis.
        for (int k = 0; k < 3; ++k) reach += std::fabs(Dot(ea[k], q.normal));
        out = {q.normal, q.point, q.distance - reach};
        return true;
    }
    if (solid(b)) {
        // The swapped call ends in the sphere or box branch, so this recurses once at most. The
        // normal is flipped back to suit the original order.
        if (!ComputeContact(b, a, out)) return false;
        out.normal = -out.normal;
        return true;
    }
    return false;  // neither side is a sphere or a box
}

void PhysicsWorld::Deliver(const PendingEvent& e) {
    // Each side hears about the other: the collider's own object and, if the body sits higher up,
    // the body's object.
    for (int side = 0; side < 2; ++side) {
        const Handle<Collider>& self = side == 0 ? e.a : e.b;
        const Handle<Collider>& other = side == 0 ? e.b : e.a;
        const Handle<GameObject>& bodyObject = side == 0 ? e.bodyObjectA : e.bodyObjectB;
        Collider* selfNow = self.Get();
        if (!selfNow || !other.Alive()) return;
        // Handles are collected up front because a handler may add or remove components, which
        // would upset a loop over the live list. The body's object is added only when it differs
        // from the collider's, so no component is called twice for one side.
        std::vector<Handle<Component>> receivers;
        for (auto& comp : selfNow->GetGameObject().Components()) receivers.emplace_back(comp.get());
        if (GameObject* bo = bodyObject.Get(); bo && bo != &selfNow->GetGameObject())
            for (auto& comp : bo->Components()) receivers.emplace_back(comp.get());
        float sign = side == 0 ? 1.0f : -1.0f;
        for (const Handle<Component>& h : receivers) {
            Component* receiver = h.Get();
            Collider* otherNow = other.Get();
            // Checked again before each call, since the previous handler may have destroyed either
            // collider; the rest of the event is then dropped for both sides.
            if (!self.Alive() || !otherNow) return;
            if (!receiver || !receiver->IsActiveAndEnabled() || Doomed(receiver->GetGameObject()))
                continue;
            if (e.trigger) {
                receiver->OnTriggerEnter(*otherNow);
            } else {
                // The stored normal points towards side `a`. Flipping it and the velocity for the
                // second side gives both receivers a normal pointing at themselves and a velocity
                // relative to the other.
                Collision collision{otherNow, &otherNow->GetGameObject(), e.point, e.normal * sign,
                                    e.relativeVelocity * sign};
                receiver->OnCollisionEnter(collision);
            }
        }
    }
}

}  // namespace mb
