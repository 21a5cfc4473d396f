// The walker and the pickups in play: steering by the half of the screen touched or the arrow
// held, the release
// back to straight ahead, the stand-still of the camera's intro and of a pause, and a coin that
// counts once however often the cow runs into it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine/input.h"
#include "platform/engine/screen.h"
#include "walk/course_layout.h"
#include "walk_fixture.h"

namespace mb {
namespace {

class WalkWalkerTest : public WalkTest {
  protected:
    // Where the agent heads, across the path, seen from the cow: + right, - left, 0 ahead.
    float HeadingSide() { return Agent().Destination().x - CowPosition().x; }
    float Centre() { return static_cast<float>(engine.Module<Screen>().width / 2); }
    Vec2 Touch(float dx) { return {Centre() + dx, 900}; }
};

TEST_F(WalkWalkerTest, AHeldTouchSteersByItsHalfAndAReleaseHeadsStraightOnInTheSameFrame) {
    struct Case {
        float dx;  // from the screen's centre
        float side;
    };
    for (const Case c : {Case{0, 1}, Case{-1, -1}, Case{300, 1}, Case{-300, -1}}) {
        SCOPED_TRACE(c.dx);
        StartWalking();
        Seconds(1);
        ASSERT_NEAR(HeadingSide(), 0, 0.3f);
        In().QueuePointerDown(Touch(c.dx));
        Frames(1);
        for (int i = 0; i < 20; ++i) {
            Frames(1);
            ASSERT_NEAR(HeadingSide(), c.side * CourseLayout::STEER_SIDE, 0.5f) << "frame " << i;
        }
        In().QueuePointerUp(Touch(c.dx));
        Frames(1);
        EXPECT_NEAR(HeadingSide(), 0, 0.5f);
    }
}

TEST_F(WalkWalkerTest, AHeldArrowSteersAsATouchOnItsHalfAndBothArrowsGoStraightOn) {
    StartWalking();
    Seconds(1);
    struct Case {
        std::vector<KeyCode> keys;
        float side;
    };
    for (const Case& c : {Case{{KeyCode::Left}, -1}, Case{{KeyCode::Right}, 1},
                          Case{{KeyCode::Left, KeyCode::Right}, 0}}) {
        SCOPED_TRACE(c.side);
        for (KeyCode k : c.keys) In().QueueKeyHold(k);
        Frames(2);
        for (int i = 0; i < 10; ++i) {
            Frames(1);
            ASSERT_NEAR(HeadingSide(), c.side * CourseLayout::STEER_SIDE, 0.5f) << "frame " << i;
        }
        for (KeyCode k : c.keys) In().QueueKeyRelease(k);
        Frames(1);
        EXPECT_NEAR(HeadingSide(), 0, 0.5f);
    }
}

TEST_F(WalkWalkerTest, NothingMovesBeforeTheCameraIntroEnds) {
    StartWalk();
    const Vec3 start = CowPosition();
    In().QueuePointerDown(Touch(200));
    Frames(1);
    while (!Walker().IsControllerEnabled && engine.Time() < 5) {
        Frames(1);
        ASSERT_EQ(CowPosition().z, start.z);
        ASSERT_EQ(CowPosition().x, start.x);
        ASSERT_EQ(Manager().Score, 0);
        ASSERT_FALSE(Walker().IsGamePaused);
    }
    ASSERT_TRUE(Walker().IsControllerEnabled);
    // Once it is over the cow walks.
    In().QueuePointerUp(Touch(200));
    Seconds(1);
    EXPECT_GT(CowPosition().z, start.z + 0.5f);
}

TEST_F(WalkWalkerTest, ThePauseButtonDoesNothingDuringTheIntro) {
    StartWalk();
    Press(PP::BUTTON_GAME_PAUSE);
    Seconds(0.5);
    EXPECT_EQ(OpenForms(PP::TEMPLATE_FORM_PAUSE), 0);
    EndIntro();
    EXPECT_FALSE(Walker().IsGamePaused);
}

TEST_F(WalkWalkerTest, ACoinTouchedTwiceCountsOnce) {
    StartWalking();
    GameObject* coin = LyingCoins().front();
    Take({coin});
    ASSERT_EQ(Manager().Coins, 1);
    const int score = Manager().Score;
    // Out of the cow's box and back in while it flies away.
    coin->GetTransform().SetPosition(CowPosition() + Vec3{0, 1, 20});
    Frames(1);
    Take({coin});
    Take({coin});
    EXPECT_EQ(Manager().Coins, 1);
    EXPECT_EQ(Object(PP::TEXT_COINS).GetComponent<Text>()->text, "1");
    EXPECT_LE(Manager().Score, score + 1);  // the score clock's tick at most, no second coin
}

TEST_F(WalkWalkerTest, PausedTheCowStandsAndItsWalkComesBackSoonAfterResuming) {
    StartWalking();
    Seconds(2);
    Press(PP::BUTTON_GAME_PAUSE);
    Frames(1);
    ASSERT_TRUE(Walker().IsGamePaused);
    const float speed = Walker().cowSpeed;
    const float agentSpeed = Agent().speed;
    const Vec3 at = CowPosition();
    const int score = Manager().Score;
    Seconds(2);
    EXPECT_EQ(Walker().cowSpeed, speed);
    EXPECT_EQ(Agent().speed, agentSpeed);
    EXPECT_EQ(CowAnimator().speed, 0);
    EXPECT_EQ(CowPosition().z, at.z);
    EXPECT_EQ(Manager().Score, score);

    Press(PP::BUTTON_GAME_RESUME);
    EXPECT_FALSE(Walker().IsGamePaused);
    EXPECT_TRUE(RunUntil([this] { return CowAnimator().speed > 0; }, 0.3 + FRAME));
    Seconds(0.5);
    EXPECT_GT(CowPosition().z, at.z);
}

}  // namespace
}  // namespace mb

namespace mb {
namespace {

// Coins missed on one lap come round again: a run that walks straight on past some of them
// still reaches game over, once it steers to them on the next lap.
TEST_F(WalkWalkerTest, CoinsMissedOnALapComeRoundAgain) {
    StartWalking();
    ASSERT_TRUE(RunUntil([this] { return CowPosition().z > CourseLayout::LENGTH; }, 120));
    const size_t missed = LyingCoins().size();
    ASSERT_GT(missed, 0u);
    ASSERT_TRUE(RunUntil([this] { return CowPosition().z < CourseLayout::FIRST_COIN; }, 30));
    EXPECT_EQ(LyingCoins().size(), missed);
    bool held = false;
    Vec2 point{};
    const bool over = RunUntil(
        [&] {
            if (Manager().isGameOver) return true;
            const Vec3 at = CowPosition();
            float dx = 0, nearest = 1e9f;
            for (GameObject* c : LyingCoins()) {
                const Vec3 p = c->GetTransform().Position();
                if (p.z > at.z - 0.5f && p.z - at.z < nearest) {
                    nearest = p.z - at.z;
                    dx = p.x - at.x;
                }
            }
            const bool want = std::abs(dx) > 0.3f;
            const Vec2 next = Touch(dx > 0 ? 300.0f : -300.0f);
            if (held && (!want || next.x != point.x)) {
                In().QueuePointerUp(point);
                held = false;
            } else if (!held && want) {
                point = next;
                In().QueuePointerDown(point);
                held = true;
            }
            return false;
        },
        120);
    EXPECT_TRUE(over);
    EXPECT_EQ(OpenForms(PP::TEMPLATE_FORM_GAME_OVER), 1);
}

}  // namespace
}  // namespace mb
