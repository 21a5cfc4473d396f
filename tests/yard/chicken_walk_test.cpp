#include "yard/chicken_fixture.h"

namespace mb {
namespace {

using T = TouchChicken;

TEST_F(ChickenTest, ItsFirstGroundContactStartsTheWalkSilently) {
    StartScene();
    Seconds(0.5);
    EXPECT_EQ(ChickenState(), T::EAT);
    EXPECT_TRUE(Chicken().numeratorChickenMove.IsRunning());
    EXPECT_TRUE(UntilState(T::WALK, 3));
    EXPECT_EQ(Played(LANDING_SOUND), 0);
}

// The chicken starts near the left end facing left; its first step runs into the left collider.
TEST_F(ChickenTest, AtTheLeftEndItTurnsWhileTheStepUnderWayFinishesGoingLeft) {
    StartScene();
    Seconds(1);
    ASSERT_TRUE(Chicken().isChickenLeftDir);
    const float z0 = LineZ();
    ASSERT_TRUE(RunUntil([this] { return Chicken().isInChickenRotation; }, 6));
    EXPECT_FALSE(Chicken().isChickenLeftDir);
    EXPECT_EQ(ChickenState(), T::WALK);  // hit mid-step
    ASSERT_TRUE(UntilState(T::EAT, 3));
    EXPECT_NEAR(LineZ(), z0 + T::CHICKEN_MAX_STEP_Z, T::CHICKEN_STEP_DONE_DISTANCE);

    // The turn goes on beside the peck and ends facing the other way exactly.
    ASSERT_TRUE(RunUntil([this] { return !Chicken().isInChickenRotation; }, 8));
    EXPECT_FLOAT_EQ(ChickenTransform().LocalEulerAngles().y, T::CHICKEN_LERP_MAX_ANGLE);
    const float z1 = LineZ();
    ASSERT_TRUE(UntilState(T::WALK, 4));
    ASSERT_TRUE(UntilState(T::EAT, 3));
    EXPECT_NEAR(LineZ(), z1 - T::CHICKEN_MAX_STEP_Z, T::CHICKEN_STEP_DONE_DISTANCE);
}

TEST_F(ChickenTest, ItWalksToTheRightEndAndTurnsToFaceLeftAgain) {
    StartScene();
    ASSERT_TRUE(RunUntil([this] { return !Chicken().isChickenLeftDir; }, 10));
    ASSERT_TRUE(RunUntil([this] { return Chicken().isChickenLeftDir; }, 60));
    EXPECT_TRUE(Chicken().isInChickenRotation);
    ASSERT_TRUE(RunUntil([this] { return !Chicken().isInChickenRotation; }, 8));
    EXPECT_FLOAT_EQ(ChickenTransform().LocalEulerAngles().y, T::CHICKEN_LERP_MIN_ANGLE);
    // Between the ends, and facing the way it goes.
    const float z = LineZ();
    ASSERT_TRUE(UntilState(T::WALK, 5));
    ASSERT_TRUE(UntilState(T::EAT, 3));
    EXPECT_GT(LineZ(), z);
}

// The shadow stays under the chicken on the ground, also while the chicken is held up high.
TEST_F(ChickenTest, TheShadowFollowsOnTheGround) {
    StartScene();
    GameObject& shadow = Object(ChickenNames::SHADOW);
    PickUpChicken();
    PointerMove(ScreenAt(0.7f, 0.7f));
    const Vec3 chicken = ChickenTransform().LocalPosition();
    const Vec3 under = shadow.GetTransform().LocalPosition();
    EXPECT_GT(chicken.y, 1.0f);
    EXPECT_FLOAT_EQ(under.x, chicken.x);
    EXPECT_FLOAT_EQ(under.z, chicken.z);
    EXPECT_LT(under.y, 0.05f);
}

}  // namespace
}  // namespace mb
