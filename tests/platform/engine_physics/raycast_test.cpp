/*
 * Checks ray queries against boxes, spheres, planes and ring pieces. Each test places colliders in
 * an empty scene and casts rays without running a frame, so a query must see transforms, sizes and
 * enabled states as they are at that moment. Expected distances come from simple geometry in world
 * units, and normals must point out of the surface that was hit. A ray that starts inside a box or
 * an arc hits nothing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "physics_fixture.h"

namespace mb {
namespace {

using testing::PhysicsScene;

using RaycastTest = PhysicsScene;

// Turns a query into text so tests can compare contents with EXPECT_STREQ. A miss gives "(none)"
// before hit is read, since its collider is only used after a successful cast.
const char* HitName(Engine& engine, const Ray& ray, bool includeTriggers = true,
                    uint32_t mask = Physics::ALL_LAYERS) {
    RaycastHit hit;
    if (!Physics::Raycast(engine, ray, 100, hit, includeTriggers, mask)) return "(none)";
    return hit.collider->Name().c_str();
}

TEST_F(RaycastTest, NearestOfTwoBoxes) {
    Make("Far", {0, 0, 10}).AddComponent<BoxCollider>();
    Make("Near", {0, 0, 5}).AddComponent<BoxCollider>();
    Ray ray{{0, 0, 0}, {0, 0, 2}};  // not unit length: distances are still world units
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(engine, ray, 100, hit));
    EXPECT_EQ(hit.collider->Name(), "Near");
    // The box centred at z = 5 has its front face at 4.5. Counting in multiples of the direction,
    // which has length 2, would give 2.25.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
    EXPECT_TRUE(ApproxEqual(hit.point, {0, 0, 4.5f}));
    EXPECT_TRUE(ApproxEqual(hit.normal, {0, 0, -1}));

    // Results come nearest first, not in creation order: Far was made before Near but is second.
    auto all = Physics::RaycastAll(engine, ray, 100);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].collider->Name(), "Far");
    EXPECT_NEAR(all[1].distance, 9.5f, 1e-5f);

    EXPECT_FALSE(Physics::Raycast(engine, ray, 4.4f, hit));                     // too short
    EXPECT_FALSE(Physics::Raycast(engine, {{0, 0, 0}, {0, 0, -1}}, 100, hit));  // behind
}

TEST_F(RaycastTest, BoxFollowsRotationAndScale) {
    GameObject& box = Make("Box");
    // After the turn the box reaches 2 units each way along Z and 0.5 along X and Y. Rays from 10
    // units away therefore hit after 8 along Z and 9.5 along X or Y.
    box.GetTransform().SetLocalScale({4, 1, 1});
    box.GetTransform().SetLocalEulerAngles({0, 90, 0});  // long side now along Z
    box.AddComponent<BoxCollider>();
    struct Case {
        Vec3 origin, dir;
        bool hits;
        float distance;
        Vec3 normal;
    } cases[] = {
        {{0, 0, -10}, {0, 0, 1}, true, 8, {0, 0, -1}},
        {{1.5f, 0, -10}, {0, 0, 1}, false, 0, {}},  // would hit the unturned box
        {{-10, 0, 1.5f}, {1, 0, 0}, true, 9.5f, {-1, 0, 0}},
        {{0, 10, 1.9f}, {0, -1, 0}, true, 9.5f, {0, 1, 0}},
        {{0, 0, 0}, {1, 0, 0}, false, 0, {}},  // starts inside
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        bool hits = Physics::Raycast(engine, {c.origin, c.dir}, 100, hit);
        EXPECT_EQ(hits, c.hits) << c.origin.x << "," << c.origin.y << "," << c.origin.z;
        // Goes on to the next case when either side says miss, because there is no distance or
        // normal to compare.
        if (!hits || !c.hits) continue;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_TRUE(ApproxEqual(hit.normal, c.normal));
    }
}

TEST_F(RaycastTest, ChildBoxUsesParentTransformAndNoticesChanges) {
    GameObject& parent = Make("Parent");
    parent.GetTransform().SetLocalScale({2, 2, 2});
    // A square of side 2 turned by 45 degrees has its corner sqrt(2) above the centre. At x = 0.3
    // the slanted side is 0.3 lower, at about 1.114, so a ray from y = 5 travels 3.886.
    parent.GetTransform().SetLocalEulerAngles({0, 0, 45});  // a diamond seen along Z
    GameObject& child = parent.CreateChild("Child");
    auto& box = child.AddComponent<BoxCollider>();
    Ray down{{0.3f, 5, 0}, {0, -1, 0}};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(engine, down, 100, hit));
    EXPECT_NEAR(hit.distance, 5 - (std::sqrt(2.0f) - 0.3f), 1e-4f);
    EXPECT_TRUE(ApproxEqual(hit.normal, Vec3{1, 1, 0}.Normalized()));

    parent.GetTransform().SetPosition({0, 1, 0});  // cached world shape must follow
    ASSERT_TRUE(Physics::Raycast(engine, down, 100, hit));
    EXPECT_NEAR(hit.distance, 4 - (std::sqrt(2.0f) - 0.3f), 1e-4f);

    // Size 2 times the parent's scale 2 gives side 4, with the corner 2.828 above the centre at y
    // = 1. The ray now travels 4 - 2.528 = 1.472.
    box.size = {2, 2, 2};  // and so must a changed size
    ASSERT_TRUE(Physics::Raycast(engine, down, 100, hit));
    EXPECT_NEAR(hit.distance, 4 - (2 * std::sqrt(2.0f) - 0.3f), 1e-4f);
}

TEST_F(RaycastTest, SphereAndPlaneHits) {
    Make("Ball", {0, 1, 5}).AddComponent<SphereCollider>().radius = 1;
    Make("Ground").AddComponent<PlaneCollider>();
    RaycastHit hit;
    // This ray runs level, one unit above the ground, so the plane must not be reported. The next
    // one falls at x = 3, clear of the ball.
    ASSERT_TRUE(Physics::Raycast(engine, {{0, 1, 0}, {0, 0, 1}}, 100, hit));
    EXPECT_EQ(hit.collider->Name(), "Ball");
    EXPECT_NEAR(hit.distance, 4, 1e-5f);
    ASSERT_TRUE(Physics::Raycast(engine, {{3, 2, 0}, {0, -1, 0}}, 100, hit));
    EXPECT_EQ(hit.collider->Name(), "Ground");
    EXPECT_NEAR(hit.distance, 2, 1e-5f);
    EXPECT_TRUE(ApproxEqual(hit.normal, {0, 1, 0}));
    EXPECT_FALSE(Physics::Raycast(engine, {{3, -2, 0}, {0, 1, 0}}, 100, hit));  // from below
}

TEST_F(RaycastTest, TriggersCanBeSkipped) {
    Make("Zone", {0, 0, 3}).AddComponent<SphereCollider>().isTrigger = true;
    Make("Wall", {0, 0, 6}).AddComponent<BoxCollider>();
    Ray ray{{0, 0, 0}, {0, 0, 1}};
    EXPECT_STREQ(HitName(engine, ray, true), "Zone");
    EXPECT_STREQ(HitName(engine, ray, false), "Wall");
}

TEST_F(RaycastTest, OnlyActiveEnabledCollidersOnTheMaskCount) {
    GameObject& front = Make("Front", {0, 0, 3});
    auto& collider = front.AddComponent<BoxCollider>();
    Make("Back", {0, 0, 6}).AddComponent<BoxCollider>();
    Ray ray{{0, 0, 0}, {0, 0, 1}};
    EXPECT_STREQ(HitName(engine, ray), "Front");
    collider.SetEnabled(false);
    EXPECT_STREQ(HitName(engine, ray), "Back");
    // Each switch is turned back on before the next is tried, so a result of "Back" has a single
    // cause.
    collider.SetEnabled(true);
    EXPECT_STREQ(HitName(engine, ray), "Front");
    front.SetActive(false);
    EXPECT_STREQ(HitName(engine, ray), "Back");
    // Must be active again here, or "Back" below would be due to the inactive object and not to
    // the layer mask.
    front.SetActive(true);
    front.SetLayer(2);
    // Layer n is bit n of the mask, so this mask takes every layer but 2. The next query uses the
    // full mask again, where only the destruction can hide Front.
    EXPECT_STREQ(HitName(engine, ray, true, ~(1u << 2)), "Back");
    engine.DestroyImmediate(front);
    EXPECT_STREQ(HitName(engine, ray), "Back");
}

TEST_F(RaycastTest, ArcIsHitOnlyWithinItsAngleAndRadii) {
    // Ring piece from +Z (0 degrees) to +X (90 degrees), radii 1 to 2, y from 0.75 to 1.25.
    GameObject& ring = Make("Ring", {0, 1, 0});
    auto& arc = ring.AddComponent<ArcCollider>();
    arc.innerRadius = 1;
    arc.outerRadius = 2;
    arc.height = 0.5f;
    arc.startAngle = 0;
    arc.arcAngle = 90;
    // Gives a point by angle from +Z towards +X, the same way the arc measures its angles.
    auto at = [](float degrees, float radius, float y) {
        float a = degrees * DEG2RAD;
        return Vec3{std::sin(a) * radius, y, std::cos(a) * radius};
    };
    const Vec3 DOWN{0, -1, 0};
    // The sine and cosine of 45 degrees, so {S, 0, S} is a unit vector pointing out through the
    // middle of the piece.
    const float S = std::sqrt(0.5f);
    // The distances follow from the radii and the top at y = 1.25: 5 - 1.25 = 3.75 from above, 10
    // - 2 = 8 to the outer wall and 1 - 0.2 = 0.8 to the inner one.
    struct Case {
        const char* what;
        float turn;  // of the ring about Y, degrees
        Vec3 origin, dir;
        bool hits;
        float distance;
        Vec3 normal;
    } cases[] = {
        {"top, inside the angle", 0, at(45, 1.5f, 5), DOWN, true, 3.75f, {0, 1, 0}},
        {"top, past the end", 0, at(135, 1.5f, 5), DOWN, false, 0, {}},
        {"top, just past the end", 0, at(95, 1.5f, 5), DOWN, false, 0, {}},
        {"top, before the start", 0, at(-20, 1.5f, 5), DOWN, false, 0, {}},
        {"in the hole", 0, at(45, 0.5f, 5), DOWN, false, 0, {}},
        {"outside the rim", 0, at(45, 2.5f, 5), DOWN, false, 0, {}},
        {"starts inside", 0, at(45, 1.5f, 1), {0, 1, 0}, false, 0, {}},
        {"outer wall", 0, at(45, 10, 1), {-S, 0, -S}, true, 8, {S, 0, S}},
        {"inner wall from the axis", 0, at(45, 0.2f, 1), {S, 0, S}, true, 0.8f, {-S, 0, -S}},
        {"start face", 0, {-5, 1, 1.5f}, {1, 0, 0}, true, 5, {-1, 0, 0}},
        {"end face", 0, {1.5f, 1, -5}, {0, 0, 1}, true, 5, {0, 0, -1}},
        {"turned away", 180, at(45, 1.5f, 5), DOWN, false, 0, {}},
        {"turned into place", 180, at(225, 1.5f, 5), DOWN, true, 3.75f, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        // Set for every case, so no turn carries over. Turned by 180 the piece covers 180 to 270
        // degrees: 45 now misses and 225 hits.
        ring.GetTransform().SetLocalEulerAngles({0, c.turn, 0});
        RaycastHit hit;
        bool hits = Physics::Raycast(engine, {c.origin, c.dir}, 100, hit);
        EXPECT_EQ(hits, c.hits) << c.what;
        if (!hits || !c.hits) continue;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.what;
        EXPECT_TRUE(ApproxEqual(hit.normal, c.normal)) << c.what;
    }
}

}  // namespace
}  // namespace mb
