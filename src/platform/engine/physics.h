// Colliders, rigid bodies, ray casts and the physics step.
// Colliders register with the PhysicsWorld module while active and enabled; ray casts test them
// against cached world-space shapes. Each fixed step moves the bodies, pushes them out of what they
// touch and raises trigger / collision enter events once per contact.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace mb {

class Rigidbody;
class PhysicsWorld;

struct Ray {
    Vec3 origin;
    Vec3 direction;  // ray casts normalise it
    Vec3 GetPoint(float distance) const { return origin + direction.Normalized() * distance; }
};

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0;
};

// What one side of a contact learns when it begins. The pointers are valid during the call only.
struct Collision {
    Collider* collider = nullptr;      // the other collider
    GameObject* gameObject = nullptr;  // the other collider's object
    Vec3 point;
    Vec3 normal;            // points from the other collider towards this one
    Vec3 relativeVelocity;  // this body's velocity minus the other's, before the contact
};

// The surface nearest to a point. Outside a shape `distance` is positive and `normal` points from
// `point` to the query point; inside it is minus the depth and `normal` is the way out.
struct SurfacePoint {
    Vec3 point;
    Vec3 normal{0, 1, 0};
    float distance = 0;
};

// --- Collider ---

enum class ColliderShape { Box, Sphere, Plane, Arc };

// A shape on its object, following the object's world transform. Contacts need a sphere or a box
// on at least one side (planes and arcs never touch each other). A box against an arc or a finite
// plane is approximated from the box's centre, and under a parent's non-uniform scale plus rotation
// the nearest-surface queries are approximate. Ray casts are exact.
class Collider : public Component {
  public:
    bool isTrigger = false;
    // Fraction of the speed into the surface kept as a bounce; a contact uses the average of both.
    float bounciness = 0;

    ColliderShape Shape() const { return shape_; }
    const std::string& Tag() const;
    bool CompareTag(std::string_view tag) const;
    // The enabled body on this object or the nearest ancestor that has one.
    Rigidbody* AttachedRigidbody() const;

    // Nearest hit along the ray within maxDistance (world units, direction need not be unit).
    // A ray that starts inside the shape does not hit it.
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& out) const;
    SurfacePoint ClosestSurface(Vec3 worldPoint) const;
    Vec3 ClosestPoint(Vec3 worldPoint) const;
    // A sphere that holds the whole shape; infinite planes have an infinite radius.
    Vec3 BoundsCenter() const;
    float BoundsRadius() const;

    void OnEnable() override;
    void OnDisable() override;

  protected:
    explicit Collider(ColliderShape shape) : shape_(shape) {}

    // World data is rebuilt when the transform's version or the shape's fields change.
    void Refresh() const;
    virtual bool ShapeChanged() const = 0;
    virtual void Rebuild(const Mat4& localToWorld) const = 0;
    // In world space, origin outside, unit direction; t is the distance.
    virtual bool CastShape(Vec3 origin, Vec3 dir, float maxT, float& t, Vec3& normal) const = 0;
    virtual SurfacePoint Surface(Vec3 p) const = 0;

    mutable Vec3 boundsCenter_;
    mutable float boundsRadius_ = 0;

  private:
    friend class PhysicsWorld;
    ColliderShape shape_;
    mutable uint64_t cachedVersion_ = 0;
    // Kept by the physics world.
    size_t worldIndex_ = SIZE_MAX;
    Rigidbody* stepBody_ = nullptr;
    uint64_t stepStamp_ = 0;
};

class BoxCollider : public Collider {
  public:
    BoxCollider() : Collider(ColliderShape::Box) {}
    Vec3 center;
    Vec3 size{1, 1, 1};

    // World centre and half edges (local axes scaled by half the size).
    Vec3 WorldCenter() const;
    void WorldHalfEdges(Vec3 out[3]) const;

  protected:
    friend class PhysicsWorld;
    bool ShapeChanged() const override;
    void Rebuild(const Mat4& localToWorld) const override;
    bool CastShape(Vec3 origin, Vec3 dir, float maxT, float& t, Vec3& normal) const override;
    SurfacePoint Surface(Vec3 p) const override;

  private:
    mutable Vec3 usedCenter_, usedSize_;
    mutable Mat4 toWorld_, toLocal_;
    mutable Vec3 worldCenter_;
    mutable Vec3 halfEdges_[3];
};

// Scale turns it into a sphere of the largest axis scale, as engines usually do.
class SphereCollider : public Collider {
  public:
    SphereCollider() : Collider(ColliderShape::Sphere) {}
    Vec3 center;
    float radius = 0.5f;

    Vec3 WorldCenter() const;
    float WorldRadius() const;

  protected:
    friend class PhysicsWorld;
    bool ShapeChanged() const override;
    void Rebuild(const Mat4& localToWorld) const override;
    bool CastShape(Vec3 origin, Vec3 dir, float maxT, float& t, Vec3& normal) const override;
    SurfacePoint Surface(Vec3 p) const override;

  private:
    mutable Vec3 usedCenter_;
    mutable float usedRadius_ = -1;
    mutable Vec3 worldCenter_;
    mutable float worldRadius_ = 0;
};

// The plane through the object's position facing its up axis. With size (0, 0) it is an infinite
// ground: everything below counts as inside and is pushed up. With a size it is a two-sided
// rectangle of that size in the object's local XZ. Ray casts hit only its upper face.
class PlaneCollider : public Collider {
  public:
    PlaneCollider() : Collider(ColliderShape::Plane) {}
    Vec2 size;

    bool Infinite() const { return !(size.x > 0 && size.y > 0); }
    Vec3 WorldNormal() const;

  protected:
    friend class PhysicsWorld;
    bool ShapeChanged() const override;
    void Rebuild(const Mat4& localToWorld) const override;
    bool CastShape(Vec3 origin, Vec3 dir, float maxT, float& t, Vec3& normal) const override;
    SurfacePoint Surface(Vec3 p) const override;

  private:
    mutable Vec2 usedSize_{-1, -1};
    mutable Mat4 toWorld_, toLocal_;
    mutable Vec3 origin_, normal_;
};

// A piece of a ring about the object's local Y axis through `center`: radii innerRadius to
// outerRadius, `height` high (centred on center.y), from startAngle through arcAngle degrees.
// Angles are measured from local +Z towards +X, the sense of a turn about +Y, so an object turned
// by a degrees about Y carries its arc a degrees further. arcAngle >= 360 is a full ring. Defaults
// match the RingArc mesh primitive.
class ArcCollider : public Collider {
  public:
    ArcCollider() : Collider(ColliderShape::Arc) {}
    Vec3 center;
    float innerRadius = 0.3f;
    float outerRadius = 0.5f;
    float height = 1.0f;
    float startAngle = 0;
    float arcAngle = 90;

  protected:
    friend class PhysicsWorld;
    bool ShapeChanged() const override;
    void Rebuild(const Mat4& localToWorld) const override;
    bool CastShape(Vec3 origin, Vec3 dir, float maxT, float& t, Vec3& normal) const override;
    SurfacePoint Surface(Vec3 p) const override;

  private:
    struct Params {
        Vec3 center;
        float inner = -1, outer = -1, height = -1, start = 0, arc = 0;
        bool operator==(const Params&) const = default;
    };
    Params Current() const;
    bool InArc(float x, float z) const;
    mutable Params used_;
    mutable Mat4 toWorld_, toLocal_;
};

// --- Rigidbody ---

// A body moved by the physics step. Kinematic bodies are moved by code only: no gravity, never
// pushed, but they still meet triggers and push dynamic bodies. Equal masses for every body.
class Rigidbody : public Component {
  public:
    Vec3 velocity;
    bool useGravity = true;
    bool isKinematic = false;
    float drag = 0;  // per second, slows the velocity by 1 / (1 + drag * step)

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    size_t worldIndex_ = SIZE_MAX;
};

// --- Ray casts ---

namespace Physics {

inline constexpr uint32_t ALL_LAYERS = 0xFFFFFFFFu;

// Nearest active, enabled collider along the ray within maxDistance, on a layer in layerMask.
bool Raycast(Engine& engine, const Ray& ray, float maxDistance, RaycastHit& out,
             bool includeTriggers = true, uint32_t layerMask = ALL_LAYERS);
// Every hit, nearest first.
std::vector<RaycastHit> RaycastAll(Engine& engine, const Ray& ray, float maxDistance,
                                   bool includeTriggers = true, uint32_t layerMask = ALL_LAYERS);

}  // namespace Physics

// --- Physics world ---

// Each fixed step: bodies take the active scene's gravity, move (in several pieces when fast), are
// pushed out of non-trigger colliders, and then the enter events of contacts that began are sent.
class PhysicsWorld : public EngineModule {
  public:
    // Contacts closer than this stay "touching", so a body at rest keeps one contact.
    static constexpr float CONTACT_OFFSET = 0.01f;
    // Slower impacts do not bounce, so bouncy bodies come to rest.
    static constexpr float BOUNCE_THRESHOLD = 2.0f;
    static constexpr int MAX_SUBSTEPS = 8;

    void FixedStep(float step) override;

    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& out, bool includeTriggers,
                 uint32_t layerMask) const;
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, bool includeTriggers,
                                       uint32_t layerMask) const;
    const std::vector<Collider*>& Colliders() const { return colliders_; }
    size_t BodyCount() const { return bodies_.size(); }

  private:
    friend class Collider;
    friend class Rigidbody;

    struct Contact {
        Vec3 normal;  // from b towards a
        Vec3 point;
        float separation = 0;  // negative when overlapping
    };
    struct PairKey {
        uint64_t a = 0, b = 0;
        bool operator==(const PairKey&) const = default;
        bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
    };
    struct PendingEvent {
        bool trigger;
        Handle<Collider> a, b;
        Handle<GameObject> bodyObjectA, bodyObjectB;
        Vec3 point, normal, relativeVelocity;  // seen from a
    };

    void Register(Collider& c);
    void Unregister(Collider& c);
    void Register(Rigidbody& b);
    void Unregister(Rigidbody& b);

    void GatherBodyColliders();
    void DetectAndResolve();
    void HandlePair(Rigidbody* bodyA, Collider& a, Rigidbody* bodyB, Collider& b);
    static bool ComputeContact(const Collider& a, const Collider& b, Contact& out);
    void Deliver(const PendingEvent& e);

    Engine* engine_ = nullptr;
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    std::vector<std::vector<Collider*>> bodyColliders_;  // parallel to bodies_ during a step
    uint64_t stamp_ = 0;
    std::vector<PairKey> touching_;      // sorted, from the last step
    std::vector<PairKey> touchingNow_;   // filled during this step
    std::vector<PendingEvent> pending_;  // enters found during this step
};

}  // namespace mb
