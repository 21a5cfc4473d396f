#include "yard/chicken_fixture.h"

#include <string>

namespace mb {
namespace {

using T = TouchChicken;

TEST_F(ChickenTest, PickedUpItClucksHangsStillAndItsShadowFades) {
    StartScene();
    Seconds(1);
    PickUpChicken();
    Seconds(0.3);
    EXPECT_TRUE(Chicken().isChickenClicked);
    EXPECT_TRUE(Chicken().rigidbodyChicken->isKinematic);
    EXPECT_EQ(Played(PICK_UP_SOUND), 1);
    EXPECT_EQ(ChickenState(), T::WALK);
    EXPECT_EQ(ShadowState(), T::FADE_OUT);
    EXPECT_FALSE(Chicken().numeratorChickenMove.IsRunning());
    // Held for longer than a peck: no step moves it along its line.
    const float z = LineZ();
    Seconds(5);
    EXPECT_FLOAT_EQ(LineZ(), z);
    EXPECT_EQ(Played(PICK_UP_SOUND), 1);
}

// One hold carried past every corner and back inside: the pointer is clamped to 12 % / 88 % of
// the width and 20 % / 75 % of the height. Up in the yard the finger holds the chicken's back;
// where the drag plane runs under the meadow the chicken stays just above the grass.
TEST_F(ChickenTest, DraggedTowardsACornerItStopsAtTheEdgesOfTheDragArea) {
    const struct {
        Vec2 to;       // fractions of the screen
        Vec2 clamped;  // where the pointer counts
        bool overGround;
    } cases[] = {{{-0.5f, 1.5f}, {0.12f, 0.75f}, true},  {{1.5f, 1.5f}, {0.88f, 0.75f}, true},
                 {{1.5f, -0.5f}, {0.88f, 0.20f}, false}, {{-0.5f, -0.5f}, {0.12f, 0.20f}, false},
                 {{0.5f, 0.7f}, {0.5f, 0.7f}, true},     {{0.3f, 0.6f}, {0.3f, 0.6f}, true}};
    StartScene();
    PickUpChicken();
    for (const auto& c : cases) {
        SCOPED_TRACE("towards " + std::to_string(c.to.x) + ", " + std::to_string(c.to.y));
        PointerMove(ScreenAt(c.to.x, c.to.y));
        const Vec2 expected = ScreenAt(c.clamped.x, c.clamped.y);
        EXPECT_NEAR(Chicken().mouseX, expected.x, 0.01f);
        EXPECT_NEAR(Chicken().mouseY, expected.y, 0.01f);
        if (c.overGround) {
            const Vec2 held = HeldPointOnScreen();
            EXPECT_NEAR(held.x, expected.x, 1.0f);
            EXPECT_NEAR(held.y, expected.y, 1.0f);
        } else {
            EXPECT_NEAR(ChickenTransform().Position().y, T::CHICKEN_HOLD_ABOVE_GROUND, 1e-4f);
        }
    }
}

TEST_F(ChickenTest, LetGoOverTheGroundItClucksOnceThenPecksThreeSecondsThenSteps) {
    StartScene();
    Seconds(1);
    DragChickenTo(ScreenAt(0.3f, 0.6f));
    EXPECT_FALSE(Chicken().rigidbodyChicken->isKinematic);
    Seconds(0.2);
    EXPECT_EQ(ShadowState(), T::FADE_IN);
    EXPECT_EQ(Played(LANDING_SOUND), 0);  // still falling
    ASSERT_TRUE(UntilLanded());
    EXPECT_EQ(Played(LANDING_SOUND), 1);
    EXPECT_NEAR(ChickenTransform().Position().y, 0, 0.02f);

    Seconds(0.2);
    EXPECT_EQ(ChickenState(), T::EAT);
    const float z = LineZ();
    Seconds(2.6);
    EXPECT_EQ(ChickenState(), T::EAT);
    EXPECT_FLOAT_EQ(LineZ(), z);
    Seconds(0.4);
    EXPECT_EQ(ChickenState(), T::WALK);
    ASSERT_TRUE(UntilState(T::EAT, 5));
    EXPECT_NEAR(LineZ(), z + T::CHICKEN_MAX_STEP_Z, T::CHICKEN_STEP_DONE_DISTANCE);
    EXPECT_EQ(Played(LANDING_SOUND), 1);
}

// A press let go within one frame must not leave the chicken standing without its walk.
TEST_F(ChickenTest, APressLetGoInTheSameFrameStillLandsAndWalksOn) {
    StartScene();
    Seconds(1);
    const Vec2 at = TapPoint(MainPrefs::TOUCH_CHICKEN);
    In().QueuePointerDown(at);
    In().QueuePointerUp(at);
    Frames(1);
    EXPECT_EQ(Played(PICK_UP_SOUND), 1);
    ASSERT_TRUE(UntilLanded());
    EXPECT_EQ(Played(LANDING_SOUND), 1);
    EXPECT_TRUE(UntilState(T::WALK, 4));
}

// The cow's touch zones answer taps only: a chicken let go over the cow falls through to the
// meadow instead of standing on an invisible box.
TEST_F(ChickenTest, LetGoOverTheCowItFallsThroughToTheMeadow) {
    StartScene();
    Seconds(1);
    // Above the cow's flank at the top of the drag area: there the drag plane runs over its back.
    const Vec2 overTheCow{TapPoint("Collider_Tickle").x, ScreenAt(0, 0.75f).y};
    DragChickenTo(overTheCow);
    ASSERT_TRUE(UntilLanded());
    EXPECT_NEAR(ChickenTransform().Position().y, 0, 0.02f);
    EXPECT_TRUE(UntilState(T::WALK, 4));
}

}  // namespace
}  // namespace mb
