/*
 * Checks how bodies fall, rest, bounce and pass through triggers by building small scenes, running
 * a set number of frames, and then reading positions, velocities and the event log. Listeners on
 * the objects write into a log local to the test, so the assertions can tell one event per contact
 * from repeats on later steps. Tests that loop over cases share one engine, so they destroy their
 * objects at the end of each pass, before the log goes out of scope and before the next case
 * reuses the names.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "physics_fixture.h"

namespace mb {
namespace {

using testing::EventLog;
using testing::Listener;
using testing::PhysicsScene;

using PhysicsStep = PhysicsScene;

// Counts the steps that really ran, so an expected position can be worked out from them and not
// from a guess at how frame time divides into steps.
class StepCounter : public Component {
  public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

// Destroys whatever trigger it enters, at once or at the end of the frame.
class Breaker : public Component {
  public:
    // The two modes differ in when the object goes away: at once, while the step is still handing
    // out events, or later, when the frame ends.
    explicit Breaker(bool immediate) : immediate_(immediate) {}
    void OnTriggerEnter(Collider& other) override {
        if (immediate_)
            GetEngine().DestroyImmediate(other.GetGameObject());
        else
            GetEngine().Destroy(other.GetGameObject());
    }

  private:
    bool immediate_;
};

enum class Shape { Sphere, Box, Plane, Arc };

void AddShape(GameObject& o, Shape shape) {
    switch (shape) {
        case Shape::Sphere:
            o.AddComponent<SphereCollider>();
            break;
        case Shape::Box:
            o.AddComponent<BoxCollider>();
            break;
        case Shape::Plane:
            o.AddComponent<PlaneCollider>();
            break;
        // A quarter ring 0.5 high. Centred at y = -0.25 its top face lies at y = 0, and a drop at
        // (1.4, 1.4) lands about 1.98 from the axis, midway between the radii.
        case Shape::Arc: {
            auto& arc = o.AddComponent<ArcCollider>();
            arc.innerRadius = 1;
            arc.outerRadius = 3;
            arc.height = 0.5f;
            arc.arcAngle = 90;
            break;
        }
    }
}

TEST_F(PhysicsStep, DroppedBodyComesToRestWithOneContact) {
    // Every ground's top face is at y = 0; bodies are one unit across.
    struct Case {
        const char* what;
        Shape body, ground;
        Vec3 groundAt, groundScale, dropAt;
    } cases[] = {
        {"sphere on plane", Shape::Sphere, Shape::Plane, {0, 0, 0}, {1, 1, 1}, {0, 3, 0}},
        {"box on plane", Shape::Box, Shape::Plane, {0, 0, 0}, {1, 1, 1}, {0, 3, 0}},
        {"sphere on box", Shape::Sphere, Shape::Box, {0, -0.5f, 0}, {10, 1, 10}, {0.2f, 3, 0.1f}},
        {"box on box", Shape::Box, Shape::Box, {0, -0.5f, 0}, {10, 1, 10}, {0.2f, 3, 0.1f}},
        {"box on sphere", Shape::Box, Shape::Sphere, {0, -5, 0}, {10, 10, 10}, {0, 3, 0}},
        {"sphere on arc", Shape::Sphere, Shape::Arc, {0, -0.25f, 0}, {1, 1, 1}, {1.4f, 3, 1.4f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EventLog log;
        GameObject& ground = Make("Ground", c.groundAt);
        ground.GetTransform().SetLocalScale(c.groundScale);
        AddShape(ground, c.ground);
        ground.AddComponent<Listener>(&log);
        GameObject& ball = Make("Ball", c.dropAt);
        AddShape(ball, c.body);
        auto& body = ball.AddComponent<Rigidbody>();
        ball.AddComponent<Listener>(&log);

        // 2.5 s to fall and settle. The 0.5 s that follow must not move the body by more than
        // 1e-5, which catches slow sinking or jitter that the looser 0.5 check would let through.
        Frames(150);
        float settled = ball.GetTransform().Position().y;
        Frames(30);
        Vec3 p = ball.GetTransform().Position();
        // A body one unit across has its centre 0.5 above the ground's top at y = 0.
        EXPECT_NEAR(p.y, 0.5f, 2e-3f);
        EXPECT_NEAR(p.y, settled, 1e-5f);
        EXPECT_NEAR(p.x, c.dropAt.x, 1e-4f);  // fell straight
        EXPECT_LT(body.velocity.Length(), 1e-3f);
        // A resting body touches the ground on every later step, yet each side must hear of the
        // contact only once.
        EXPECT_EQ(log.Count("collision:Ball<Ground"), 1);
        EXPECT_EQ(log.Count("collision:Ground<Ball"), 1);
        ASSERT_EQ(log.collisions.size(), 2u);
        // The test does not assume which side is told first. The report that names Ground as the
        // other collider is the one Ball received.
        const Collision& ballSide =
            log.collisions[0].collider->Name() == "Ground" ? log.collisions[0] : log.collisions[1];
        EXPECT_TRUE(ApproxEqual(ballSide.normal, {0, 1, 0}, 1e-3f));
        // The speed must be the one at impact. A value read after the contact was resolved would
        // be near zero and fail.
        EXPECT_LT(ballSide.relativeVelocity.y, -1);
        // The log ends with this pass while the listeners still point to it, and a leftover ground
        // would also catch the next body.
        engine.DestroyImmediate(ground);
        engine.DestroyImmediate(ball);
    }
}

TEST_F(PhysicsStep, BouncyBallRisesAgainThenSettles) {
    EventLog log;
    GameObject& ground = Make("Ground");
    ground.AddComponent<PlaneCollider>().bounciness = 0.8f;
    ground.AddComponent<Listener>(&log);
    GameObject& ball = Make("Ball", {0, 5, 0});
    ball.AddComponent<SphereCollider>().bounciness = 0.8f;
    ball.AddComponent<Rigidbody>();
    // Stays 0 until the first landing, so the starting height of 5 cannot pass for a bounce.
    float highestAfterContact = 0;
    // Runs one frame at a time so the peak between landings is seen.
    for (int i = 0; i < 600; ++i) {
        Frames(1);
        if (log.Count("collision:Ground<Ball") > 0)
            highestAfterContact = std::max(highestAfterContact, ball.GetTransform().Position().y);
    }
    // The centre falls 4.5 units, from 5 to 0.5. An ideal rebound at 0.8 of the speed regains 0.64
    // of that, reaching about 3.4, so 2 leaves room for losses.
    EXPECT_GT(highestAfterContact, 2.0f);
    EXPECT_GE(log.Count("collision:Ground<Ball"), 2);  // each landing is a new contact
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 2e-3f);
}

TEST_F(PhysicsStep, KinematicBodyIsMovedOnlyByCode) {
    EventLog log;
    Make("Ground").AddComponent<PlaneCollider>();
    GameObject& held = Make("Held", {0, 0.3f, 0});  // sunk into the ground
    held.AddComponent<SphereCollider>();
    auto& body = held.AddComponent<Rigidbody>();
    held.AddComponent<Listener>(&log);
    body.isKinematic = true;
    // Would carry the body one unit along X in the 60 frames if a kinematic body followed its
    // velocity.
    body.velocity = {1, 0, 0};
    Frames(60);
    EXPECT_TRUE(ApproxEqual(held.GetTransform().Position(), {0, 0.3f, 0}));
    // The overlap with the ground is neither pushed apart nor reported while the body is
    // kinematic.
    EXPECT_EQ(log.Count("collision:Held<Ground"), 0);

    // Lifted clear of the ground and stopped before it becomes dynamic, so what follows is a plain
    // fall from rest with one new contact.
    held.GetTransform().SetPosition({0, 2, 0});
    body.isKinematic = false;
    body.velocity = {};
    Frames(120);
    EXPECT_NEAR(held.GetTransform().Position().y, 0.5f, 2e-3f);
    EXPECT_EQ(log.Count("collision:Held<Ground"), 1);
}

TEST_F(PhysicsStep, GravityAndStepComeFromTheActiveScene) {
    ActiveScene().gravity = {0, -30, 0};
    // Both values are set before any frame runs, so every counted step uses them.
    ActiveScene().fixedTimeStep = 0.01f;
    GameObject& ball = Make("Ball", {0, 100, 0});
    ball.AddComponent<Rigidbody>();
    auto& counter = ball.AddComponent<StepCounter>();
    Frames(30);
    // Semi-implicit Euler: speed first, then position, so step k moves by g * dt^2 * k.
    float k = static_cast<float>(counter.steps);
    // 0.5 s at 0.01 a step is 50 steps; one more or less is allowed for rounding as frame times
    // add up.
    EXPECT_NEAR(k, 50, 1);
    // With k = 50 the drop is 30 * 0.0001 * 1275 = 3.825, so the ball is at y = 96.175.
    EXPECT_NEAR(ball.GetTransform().Position().y, 100 - 30 * 0.01f * 0.01f * k * (k + 1) / 2,
                1e-3f);
}

TEST_F(PhysicsStep, TriggerFiresOncePerEntryOnBothSides) {
    EventLog log;
    GameObject& gate = Make("Gate");
    // The unit box now reaches from -1 to 1 on each axis, so Rock at x = 0.5 sits inside it all
    // along.
    gate.GetTransform().SetLocalScale({2, 2, 2});
    gate.AddComponent<BoxCollider>().isTrigger = true;
    gate.AddComponent<Listener>(&log);
    Make("Rock", {0.5f, 0, 0}).AddComponent<SphereCollider>();  // no body: never reported
    GameObject& runner = Make("Runner", {-5, 0, 0});
    runner.AddComponent<SphereCollider>();
    runner.AddComponent<Rigidbody>().isKinematic = true;
    runner.AddComponent<Listener>(&log);

    // Enters at 0, stays inside at 0.3 without a new event, leaves at 5 and enters again at 0: two
    // entries in all.
    for (float x : {0.0f, 0.3f, 5.0f, 0.0f}) {
        runner.GetTransform().SetPosition({x, 0, 0});
        Frames(10);
    }
    EXPECT_EQ(log.Count("trigger:Gate<Runner"), 2);
    EXPECT_EQ(log.Count("trigger:Runner<Gate"), 2);
    EXPECT_EQ(log.Count("trigger:Gate<Rock"), 0);
    // Two entries heard by two sides make four lines. Any other event, such as a collision line
    // from Runner overlapping Rock, would raise the total.
    EXPECT_EQ(log.lines.size(), 4u);
}

TEST_F(PhysicsStep, FastBodyStillMeetsThinTrigger) {
    EventLog log;
    GameObject& sheet = Make("Sheet");
    auto& box = sheet.AddComponent<BoxCollider>();
    // The sheet reaches only from x = -0.05 to 0.05. A shot of radius 0.25 at x = -0.4 or 0.4 is
    // 0.1 clear of it, so testing end positions alone would miss the crossing.
    box.size = {0.1f, 4, 4};
    box.isTrigger = true;
    sheet.AddComponent<Listener>(&log);
    // Whole steps would put it at x = -0.4 and then 0.4, both clear of the sheet.
    GameObject& shot = Make("Shot", {-2.8f, 0, 0});
    shot.AddComponent<SphereCollider>().radius = 0.25f;
    auto& body = shot.AddComponent<Rigidbody>();
    body.useGravity = false;
    body.velocity = {40, 0, 0};  // 0.8 units a step, more than the shot is wide
    Frames(20);
    // Shows that the trigger did not stop the shot.
    EXPECT_GT(shot.GetTransform().Position().x, 5);
    EXPECT_EQ(log.Count("trigger:Sheet<Shot"), 1);
}

TEST_F(PhysicsStep, FallingBallEntersArcTriggerOnlyWithinItsAngle) {
    struct Case {
        float degrees;
        int entries;
    } cases[] = {{45, 1}, {200, 0}};
    for (const Case& c : cases) {
        EventLog log;
        GameObject& platform = Make("Platform");
        auto& arc = platform.AddComponent<ArcCollider>();
        arc.innerRadius = 0.5f;
        arc.outerRadius = 2;
        arc.height = 0.2f;
        arc.arcAngle = 90;
        arc.isTrigger = true;
        platform.AddComponent<Listener>(&log);
        // Angles run from +Z towards +X, hence sine for x and cosine for z. The distance 1.25 is
        // midway between the radii, so only the angle decides whether the egg enters.
        float a = c.degrees * DEG2RAD;
        GameObject& egg = Make("Egg", {std::sin(a) * 1.25f, 3, std::cos(a) * 1.25f});
        egg.AddComponent<SphereCollider>().radius = 0.25f;
        egg.AddComponent<Rigidbody>();
        Frames(90);
        EXPECT_LT(egg.GetTransform().Position().y, -3);  // a trigger does not hold it
        EXPECT_EQ(log.Count("trigger:Platform<Egg"), c.entries) << c.degrees;
        engine.DestroyImmediate(platform);
        engine.DestroyImmediate(egg);
    }
}

TEST_F(PhysicsStep, DynamicBodiesMeetingHeadOnStopAndTouchOnce) {
    EventLog log;
    GameObject* balls[2];
    for (int i = 0; i < 2; ++i) {
        // Left starts at x = -2 with speed 3 and Right at 2 with speed -3. The surfaces are 3
        // units apart and close at 6 a second, so they meet after 0.5 s, halfway through the 60
        // frames.
        float side = i == 0 ? -1.0f : 1.0f;
        balls[i] = &Make(i == 0 ? "Left" : "Right", {2 * side, 0, 0});
        balls[i]->AddComponent<SphereCollider>();
        auto& body = balls[i]->AddComponent<Rigidbody>();
        body.useGravity = false;
        body.velocity = {-3 * side, 0, 0};
        balls[i]->AddComponent<Listener>(&log);
    }
    Frames(60);
    Vec3 l = balls[0]->GetTransform().Position(), r = balls[1]->GetTransform().Position();
    // Two spheres of radius 0.5 touch when their centres are 1 apart. The upper limit allows a gap
    // smaller than the contact offset.
    EXPECT_GE(r.x - l.x, 1 - 1e-3f);  // no overlap
    EXPECT_LT(r.x - l.x, 1 + PhysicsWorld::CONTACT_OFFSET);
    // The bodies are alike and their speeds opposite, so the momenta cancel and both must stop.
    EXPECT_LT(balls[0]->GetComponent<Rigidbody>()->velocity.Length(), 1e-4f);
    EXPECT_EQ(log.Count("collision:Left<Right"), 1);
    EXPECT_EQ(log.Count("collision:Right<Left"), 1);
}

TEST_F(PhysicsStep, DestroyedTriggerHearsNothingMore) {
    for (bool immediate : {true, false}) {
        SCOPED_TRACE(immediate ? "destroyed at once" : "destroyed at frame end");
        EventLog log;
        GameObject& gate = Make("Gate", {0, 0, 0});
        gate.AddComponent<BoxCollider>().isTrigger = true;
        gate.AddComponent<Listener>(&log);
        GameObject& first = Make("First", {-5, 0, 0});
        GameObject& second = Make("Second", {5, 0, 0});
        first.AddComponent<Breaker>(immediate);  // runs before First's own listener
        for (GameObject* o : {&first, &second}) {
            o->AddComponent<SphereCollider>().radius = 0.2f;
            o->AddComponent<Rigidbody>().isKinematic = true;
            o->AddComponent<Listener>(&log);
        }
        // Lets steps run while both bodies are still outside, so the moves below count as entries.
        Frames(2);
        // Both enter in the same step; the first one's handler breaks the gate.
        first.GetTransform().SetPosition({-0.1f, 0, 0});
        second.GetTransform().SetPosition({0.1f, 0, 0});
        Frames(3);
        // First's handler breaks the gate before the gate's own listener is told, and a gate that
        // is only marked for removal must already be deaf.
        EXPECT_EQ(log.Count("trigger:Gate<First"), 0);
        EXPECT_EQ(log.Count("trigger:Gate<Second"), 0);
        // A gate only marked for removal still exists until the frame ends, so the bodies still
        // hear of it; one destroyed at once is never passed to anyone again.
        EXPECT_EQ(log.Count("trigger:First<Gate"), immediate ? 0 : 1);
        EXPECT_EQ(log.Count("trigger:Second<Gate"), immediate ? 0 : 1);
        // Gone in both modes by now, so the next pass can make a new Gate without two of that
        // name.
        EXPECT_EQ(engine.Find("Gate"), nullptr);
        engine.DestroyImmediate(first);
        engine.DestroyImmediate(second);
    }
}

}  // namespace
}  // namespace mb
