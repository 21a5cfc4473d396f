/*
 * Runs a NavMeshAgent over flat ground for set numbers of frames and checks travel, stopping and
 * turning. Expected values are speed multiplied by time, counting 60 frames as one second.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "physics_fixture.h"
#include "platform/engine/navigation.h"

namespace mb {
namespace {

using testing::PhysicsScene;

using NavigationTest = PhysicsScene;

// Heading in degrees about the Y axis: 0 faces +Z and 90 faces +X.
float Yaw(const Transform& t) {
    Vec3 f = t.Forward();
    return std::atan2(f.x, f.z) * RAD2DEG;
}

TEST_F(NavigationTest, AgentWalksStraightToTheDestinationAndStops) {
    GameObject& cow = Make("Cow", {0, 0.5f, 0});
    auto& agent = cow.AddComponent<NavMeshAgent>();
    agent.speed = 2;
    agent.angularSpeed = 0;                        // face the way at once
    ASSERT_TRUE(agent.SetDestination({3, 7, 4}));  // height is ignored on flat ground
    // The flat offset (3, 4) has length 5, giving (0.6, 0.8). One second at speed 2 leaves 3 to
    // go.
    const Vec3 dir{0.6f, 0, 0.8f};

    Frames(60);
    Transform& t = cow.GetTransform();
    EXPECT_TRUE(ApproxEqual(t.Position(), Vec3{0, 0.5f, 0} + dir * 2, 1e-3f));
    EXPECT_TRUE(ApproxEqual(agent.velocity, dir * 2, 1e-3f));
    EXPECT_NEAR(agent.RemainingDistance(), 3, 1e-3f);
    EXPECT_TRUE(ApproxEqual(t.Forward(), dir, 1e-3f));

    // Two more seconds could cover 4 units, so the agent must stop without overshooting.
    Frames(120);
    EXPECT_TRUE(ApproxEqual(t.Position(), {3, 0.5f, 4}, 1e-5f));
    EXPECT_EQ(agent.velocity, Vec3{});
    EXPECT_NEAR(agent.RemainingDistance(), 0, 1e-5f);
    Frames(5);
    EXPECT_TRUE(ApproxEqual(t.Position(), {3, 0.5f, 4}, 1e-5f));
}

TEST_F(NavigationTest, StoppedAgentWaitsAndStoppingDistanceLeavesAGap) {
    GameObject& cow = Make("Cow");
    auto& agent = cow.AddComponent<NavMeshAgent>();
    agent.speed = 5;
    agent.stoppingDistance = 1;
    agent.SetDestination({0, 0, 10});
    agent.isStopped = true;
    Frames(30);
    EXPECT_EQ(cow.GetTransform().Position(), Vec3{});
    EXPECT_EQ(agent.velocity, Vec3{});
    agent.isStopped = false;
    // Enough time for 15 units, yet the agent halts at 10 - 1 = 9.
    Frames(180);
    EXPECT_TRUE(ApproxEqual(cow.GetTransform().Position(), {0, 0, 9}, 1e-4f));
}

TEST_F(NavigationTest, AgentTurnsAtItsAngularSpeed) {
    GameObject& cow = Make("Cow");
    auto& agent = cow.AddComponent<NavMeshAgent>();
    // Crawling towards a far target keeps its bearing at about 90 degrees during the turn.
    agent.speed = 0.01f;
    agent.angularSpeed = 90;
    agent.SetDestination({100, 0, 0});  // a quarter turn to the right
    Frames(30);
    EXPECT_NEAR(Yaw(cow.GetTransform()), 45, 0.5f);
    // Another second would reach 135 degrees if turning did not end at the target heading.
    Frames(60);
    EXPECT_NEAR(Yaw(cow.GetTransform()), 90, 1e-2f);
}

}  // namespace
}  // namespace mb
