#include "yard/chicken_fixture.h"

#include "shop/shop_content.h"

namespace mb {
namespace {

using P = MainPrefs;
using T = TouchChicken;

class ChickenShownTest : public ChickenTest {
  protected:
    CowController& Cow() { return *Root().cowController; }

    // A press where the chicken stands, also while it is hidden (the ray passes through).
    void PressWhereTheChickenStands() {
        const Vec3 at = ChickenTransform().Position() + Vec3{0, 0.3f, 0};
        const Vec3 s = Camera::Main(engine)->WorldToScreenPoint(at);
        PointerDown({s.x, s.y});
        PointerUp({s.x, s.y});
    }
    void StartMilking() {
        Press("Button_Milk_Bucket");
        ASSERT_TRUE(Cow().IsStartMilking);
    }
    // Squeezes the cow empty and takes the full bucket away, tap by tap on the udder.
    void FinishMilking() {
        ASSERT_TRUE(RunUntil(
            [this] {
                const Animator* bucket = Cow().animatorMilkBucket.Get();
                return bucket && bucket->GetCurrentStateInfo(0).IsName(
                                     CowController::ANIMATION_BUCKET_MILKING_STATE);
            },
            5));
        for (int i = 0; i <= CowController::MAX_MILK_ON_BUCKET; ++i) Tap("Collider_Udder");
        Seconds(4);  // the last squeeze ends
        Tap("Collider_Udder");
        ASSERT_FALSE(Cow().IsStartMilking);
    }
};

TEST_F(ChickenShownTest, HiddenWhileNoChickensAreOwnedAndNothingPicksItUp) {
    Store().SetInt(P::PREF_CHICKEN, 0);
    StartScene();
    EXPECT_FALSE(Shown());
    PressWhereTheChickenStands();
    Seconds(1);
    EXPECT_FALSE(Chicken().isChickenClicked);
    EXPECT_EQ(Played(PICK_UP_SOUND), 0);
}

TEST_F(ChickenShownTest, BoughtInTheShopItComesOutAndWalks) {
    Store().SetInt(P::PREF_CHICKEN, 0);
    Store().SetInt(P::PREF_LEVEL, P::LEVEL_REQUIRED_FOR_CHICKENS);
    Store().SetInt(P::PREF_COINS, SHOP_FORM_PRICES.chickens);
    StartScene();
    ASSERT_FALSE(Shown());
    Press("Button_Shop");
    Seconds(0.5);
    Press("Button_Buy_Chicken");
    EXPECT_TRUE(Shown());
    Press("Button_X");
    EXPECT_TRUE(UntilState(T::WALK, 5));
}

TEST_F(ChickenShownTest, HiddenWhileTheCowIsMilkedAndBackAfterwardsPeckingAndWalking) {
    Store().SetInt(P::PREF_COW_MILK_VALUE, 100);
    StartScene();
    Seconds(1);
    StartMilking();
    EXPECT_FALSE(Shown());
    PressWhereTheChickenStands();
    EXPECT_FALSE(Chicken().isChickenClicked);
    EXPECT_EQ(Played(PICK_UP_SOUND), 0);

    FinishMilking();
    EXPECT_TRUE(Shown());
    Seconds(0.5);
    EXPECT_EQ(ChickenState(), T::EAT);
    EXPECT_TRUE(UntilState(T::WALK, 4));
}

// A turn cut short by the milking would block every later turn and leave the chicken askew.
TEST_F(ChickenShownTest, HiddenMidTurnItEndsFacingTheNewWay) {
    Store().SetInt(P::PREF_COW_MILK_VALUE, 100);
    StartScene();
    ASSERT_TRUE(RunUntil([this] { return Chicken().isInChickenRotation; }, 8));
    Seconds(0.5);
    StartMilking();
    EXPECT_FALSE(Chicken().isInChickenRotation);
    EXPECT_FLOAT_EQ(ChickenTransform().LocalEulerAngles().y, T::CHICKEN_LERP_MAX_ANGLE);
}

}  // namespace
}  // namespace mb
