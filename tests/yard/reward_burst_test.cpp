// The reward burst on the real main scene: coins fly home from a finished bucket, stars from a
// level-up, and nothing else sets them off.
#include <string>

#include "cow/cow_controller.h"
#include "mainscene_fixture.h"
#include "yard/reward_burst.h"

namespace mb {
namespace {

using P = MainPrefs;
using R = RewardBurst;

class RewardBurstTest : public MainSceneTest {
  protected:
    RewardBurstTest() {
        // The rating prompt and the milking hint stay away.
        Store().SetInt(P::PREF_RATE, 2);
        Store().SetInt(P::PREF_HINT_MILKING, 1);
    }
    R& Burst() { return *engine.FindComponent<RewardBurst>(); }
    CowController& Cow() { return *Root().cowController; }
    RectTransform& Piece(int i) {
        return *Object(std::string(R::PIECE_PREFIX) + std::to_string(i))
                    .GetComponent<RectTransform>();
    }
    std::string PieceSprite() { return Piece(0).GetGameObject().GetComponent<Image>()->sprite; }
    Vec2 Home() {
        return Object("Coins_Panel").GetComponent<RectTransform>()->WorldRect().Center();
    }
    static float Distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

    // Runs the burst to its end: the pieces reach the counter, which bounces, and then all are
    // gone and the counter is at rest.
    void ExpectFlightHome() {
        bool reachedHome = false, bounced = false;
        ASSERT_TRUE(RunUntil(
            [&] {
                for (int i = 0; i < R::PIECES; ++i) {
                    GameObject* p = Find(std::string(R::PIECE_PREFIX) + std::to_string(i));
                    if (p && Distance(p->GetComponent<RectTransform>()->WorldRect().Center(),
                                      Home()) < 60)
                        reachedHome = true;
                }
                bounced |= Object("Coins_Panel").GetTransform().LocalScale().x > 1.05f;
                return Burst().Flying() == 0;
            },
            3));
        EXPECT_TRUE(reachedHome);
        // The last bounce settles after the last piece has landed.
        Seconds(R::BOUNCE_SECONDS + 2 * FRAME);
        EXPECT_TRUE(bounced);
        EXPECT_FLOAT_EQ(Object("Coins_Panel").GetTransform().LocalScale().x, 1);
        EXPECT_EQ(Find(R::HOLDER), nullptr) << "nothing is left behind";
    }
};

TEST_F(RewardBurstTest, CoinsFlyFromTheBucketToTheCounterWhenAMilkingEnds) {
    Store().SetInt(P::PREF_COW_MILK_VALUE, 100);
    StartScene();
    Press("Button_Milk_Bucket");
    ASSERT_TRUE(RunUntil(
        [&] {
            return Cow().animatorMilkBucket->GetCurrentStateInfo(0).IsName(
                CowController::ANIMATION_BUCKET_MILKING_STATE);
        },
        5));
    for (int i = 0; i < 50; ++i) Tap(CowController::COLLIDER_COW_UDDER);
    ASSERT_EQ(Cow().incommingMilkCollider, 50);
    EXPECT_EQ(Burst().Flying(), 0) << "squeezes alone give nothing to fly";
    // The ending tap counts once the cow's squeeze has finished.
    ASSERT_TRUE(RunUntil(
        [&] {
            Tap(CowController::COLLIDER_COW_UDDER);
            return !Cow().IsStartMilking;
        },
        3));
    EXPECT_EQ(Values().MilkBucketCount, 1);
    EXPECT_EQ(Burst().Flying(), R::PIECES);
    EXPECT_EQ(PieceSprite(), R::SPRITE_BUCKET);
    // They start at the udder, low in the picture, well away from the counter.
    EXPECT_GT(Distance(Piece(0).WorldRect().Center(), Home()), 600);
    ExpectFlightHome();
}

TEST_F(RewardBurstTest, StarsFlyToTheCounterWhenALevelIsReached) {
    Store().SetInt(P::PREF_XP, 99);
    Store().SetInt(P::PREF_WATER_PERCENT, 80);
    StartScene();
    Press("Button_Water");
    EXPECT_EQ(Burst().Flying(), 0);
    ASSERT_TRUE(RunUntil([&] { return Values().Level == 2; }, 3));
    EXPECT_EQ(Burst().Flying(), R::PIECES);
    EXPECT_EQ(PieceSprite(), R::SPRITE_LEVEL);
    EXPECT_LT(Distance(Piece(0).WorldRect().Center(), R::LEVEL_FROM), 1);
    ExpectFlightHome();
}

TEST_F(RewardBurstTest, NothingElseSetsItOff) {
    Store().SetInt(P::PREF_COW_MILK_VALUE, 100);
    Store().SetInt(P::PREF_WATER_PERCENT, 50);
    StartScene();
    // Sleeping, waking, drinking without a level, buying a portion, and a milking's start.
    Press("Button_Sleep");
    Seconds(2);
    Press("Button_Sleep");
    ASSERT_TRUE(RunUntil([&] { return !Cow().IsCowDoSomething(); }, 5));
    Press("Button_Water");
    ASSERT_TRUE(RunUntil([&] { return !Cow().IsCowDoSomething(); }, 15));
    Values().UpdateWaterCount(1, true);
    Press("Button_Milk_Bucket");
    ASSERT_TRUE(Cow().IsStartMilking);
    Seconds(2);
    EXPECT_EQ(Burst().Flying(), 0);
}

}  // namespace
}  // namespace mb
