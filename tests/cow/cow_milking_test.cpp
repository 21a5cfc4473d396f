// Milking on the real main scene: the bucket button, taps on the udder through the ray cast.
#include <string>

#include "cow/cow_milk_surface.h"
#include "cow_fixture.h"

namespace mb {
namespace {

using C = CowController;

// Looks the hint up by its instance name on each call and gives null when the scene holds no such
// object. Call it again after a squeeze instead of keeping the pointer, because the squeeze
// removes the hint.
GameObject* MilkingHint(Engine& engine) {
    return engine.Find("Hint_Milking(Clone)");
}

// 49 % is the last refused value, and the next test starts from 50 %, the first accepted one.
TEST_F(CowTest, MilkingBelowHalfIsRefusedWithTheHint) {
    StartScene();
    SetMilk(49);
    Press("Button_Milk_Bucket");
    EXPECT_FALSE(Cow().IsStartMilking);
    EXPECT_EQ(HintText(), Hint::HINT_MILK_BUCKET_50_PERCENT);
    // The states are read after 1.5 s, so a camera or bucket move started by mistake would have
    // had time to leave idle.
    Seconds(1.5);
    EXPECT_EQ(StateOf(Cow().animatorCamera.Get()), "Camera_Idle");
    EXPECT_EQ(StateOf(Cow().animatorMilkBucket.Get()), "Bucket_Idle");
}

// Each squeeze takes 1 % from the cow and adds 2 to the bucket, so 50 squeezes give 50 - 50 = 0 %
// in the cow and 50 * 2 = 100 in the bucket. Filling the bucket does not finish the milking: the
// bucket is counted on the 51st tap.
TEST_F(CowTest, FiftySqueezesEmptyTheCowAndTheNextTapEndsTheMilking) {
    StartScene();
    SetMilk(50);
    // The checks below compare with these starting values, so they hold whatever XP and bucket
    // count the scene starts with.
    const int xp = Values().XP;
    const int buckets = Values().MilkBucketCount;
    StartMilkingAndWaitForBucket();
    for (int i = 0; i < 50; ++i) Tap("Collider_Udder");
    EXPECT_EQ(Values().CowMilkPercent, 0);
    EXPECT_EQ(Cow().incommingMilkCollider, 50);
    EXPECT_FLOAT_EQ(Cow().milkInBucketValue, 100);
    EXPECT_EQ(Values().XP - xp, 2);
    EXPECT_TRUE(Cow().IsStartMilking) << "the 50th squeeze leaves the full bucket in place";
    Seconds(4);  // the fill catches up and the cow's last squeeze ends
    // The drawn milk level is a blend shape that follows milkInBucketValue over time, hence the
    // wait before it and the tolerance of 0.5.
    EXPECT_NEAR(Cow().rendererMilkInBucket->GetBlendShapeWeight(0), 100, 0.5);
    EXPECT_EQ(Values().MilkBucketCount, buckets);

    Tap("Collider_Udder");
    EXPECT_FALSE(Cow().IsStartMilking);
    EXPECT_EQ(Values().MilkBucketCount, buckets + 1);
    EXPECT_EQ(Values().CowMilkPercent, 0);
    // The XP is still 2 above the start, so the tap that ends the milking earns nothing extra.
    EXPECT_EQ(Values().XP - xp, 2);
    EXPECT_TRUE(RunUntil(
        [&] { return StateOf(Cow().animatorCamera.Get()) == C::ANIMATION_CAM_MOVING_BACK; }, 0.3));
    ASSERT_TRUE(RunUntil([&] { return StateOf(Cow().animatorCamera.Get()) == "Camera_Idle"; }, 3));
    EXPECT_EQ(StateOf(Cow().animatorMilkBucket.Get()), "Bucket_Idle");
    // Another tap on the udder after the milking changes nothing.
    Tap("Collider_Udder");
    EXPECT_EQ(Values().MilkBucketCount, buckets + 1);
}

TEST_F(CowTest, SqueezesPlayTheirAnimationSoundAndJets) {
    StartScene();
    SetMilk(80);
    StartMilkingAndWaitForBucket();
    // The cow's running animation ends first, so the state awaited after the tap comes from this
    // squeeze.
    ASSERT_TRUE(RunUntil([&] { return Cow().IsEndPlayingAnimation(); }, 3));
    Tap("Collider_Udder");
    ASSERT_TRUE(RunUntil([&] { return CowState() == C::COW_MILKING_END; }, 2));
    const std::string sound = LastSound();
    // rfind with position 0 is a prefix test. The clip is drawn at random from a numbered list, so
    // milk_1 and milk_3 both have to pass.
    EXPECT_EQ(sound.rfind("milk_", 0), 0u) << sound;
    std::vector<GameObject*> jets;
    for (const auto& child : engine.Find("Milk_Jets")->Children()) jets.push_back(child.get());
    EXPECT_EQ(jets.size(), 2u);
    Seconds(1.6);
    // Reports each leftover jet by name, which tells more than the emptiness check alone.
    for (const auto& child : engine.Find("Milk_Jets")->Children()) ADD_FAILURE() << child->Name();
    EXPECT_TRUE(engine.Find("Milk_Jets")->Children().empty()) << "jets live 1.5 s";
}

TEST_F(CowTest, TapsBeforeTheBucketArrivesCountNothing) {
    StartScene();
    SetMilk(70);
    Press("Button_Milk_Bucket");
    // The flag is set by the button press itself, while squeezes count from the moment the bucket
    // reaches its milking state. The taps below fall into that gap.
    ASSERT_TRUE(Cow().IsStartMilking);
    Tap("Collider_Udder");
    Tap("Collider_Udder");
    // Guards the test's own premise: had the bucket already arrived, the two zero-effect checks
    // below would mean nothing.
    ASSERT_NE(StateOf(Cow().animatorMilkBucket.Get()), C::ANIMATION_BUCKET_MILKING_STATE);
    EXPECT_EQ(Values().CowMilkPercent, 70);
    EXPECT_EQ(Cow().incommingMilkCollider, 0);
}

// A kick interrupts the cow's animation but not the milking. The squeeze count must carry on
// across it, from 1 before the kick to 2 after it, rather than start again.
TEST_F(CowTest, KickDuringMilkingPlaysAndTheMilkingGoesOn) {
    StartScene();
    SetMilk(60);
    StartMilkingAndWaitForBucket();
    Tap("Collider_Udder");
    Seconds(1);
    Tap("Collider_Kick");
    EXPECT_TRUE(Cow().IsCowTouched);
    ASSERT_TRUE(RunUntil([&] { return CowState() == C::COW_TOUCH_KICK; }, 1));
    ASSERT_TRUE(RunUntil([&] { return !Cow().IsCowTouched; }, 3));
    EXPECT_TRUE(Cow().IsStartMilking);
    EXPECT_EQ(StateOf(Cow().animatorMilkBucket.Get()), C::ANIMATION_BUCKET_MILKING_STATE);
    Tap("Collider_Udder");
    EXPECT_EQ(Cow().incommingMilkCollider, 2);
}

TEST_F(CowTest, HeadTickleAndStumbleAreIgnoredDuringMilking) {
    StartScene();
    SetMilk(60);
    StartMilkingAndWaitForBucket();
    for (const char* zone : {"Collider_Head", "Collider_Tickle", "Collider_Stumble"}) {
        Tap(zone);
        EXPECT_FALSE(Cow().IsCowTouched) << zone;
        EXPECT_TRUE(Cow().IsStartMilking) << zone;
    }
}

TEST_F(CowTest, WaterFoodAndSleepAreRefusedWhileMilking) {
    StartScene();
    SetMilk(60);
    // At 10 % the cow has plenty of room to drink, so the refusal of water comes from the milking.
    SetWater(10);
    StartMilkingAndWaitForBucket();
    for (const char* button : {"Button_Water", "Button_Food", "Button_Sleep"}) {
        Press(button);
        EXPECT_EQ(HintText(), Hint::HINT_TEXT_THE_COW_IS_MILKING) << button;
    }
    EXPECT_FALSE(Cow().IsCowDrink);
    EXPECT_FALSE(Cow().IsCowSleep);
    // The water count stays at 1: a refused press uses up no water.
    EXPECT_EQ(Values().WaterCount, 1);
}

// The first milking ever shows the hint; the first squeeze takes it away for good, also for the
// next scene start.
TEST_F(CowTest, MilkingHintShowsOnceEver) {
    StartScene();
    // A full cow allows two milkings in a row: 50 squeezes leave 100 - 50 = 50 %, which is exactly
    // the limit for starting again.
    SetMilk(100);
    StartMilkingAndWaitForBucket();
    GameObject* hint = MilkingHint(engine);
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->Parent(), &Cow().animatorCow->GetGameObject());
    Tap("Collider_Udder");
    Frames(1);
    EXPECT_EQ(MilkingHint(engine), nullptr);
    // The squeeze has to set both the stored flag and the record's. The record serves the next
    // milking in this scene, the store serves a newly loaded one.
    EXPECT_EQ(Store().GetInt(MainPrefs::PREF_HINT_MILKING, 0), 1);
    EXPECT_TRUE(Values().IsHintMilking);

    // With the squeeze above these make 50, which fills the bucket; the tap after the pause is the
    // 51st and ends the milking.
    for (int i = 0; i < 49; ++i) Tap("Collider_Udder");
    Seconds(3);
    Tap("Collider_Udder");
    ASSERT_FALSE(Cow().IsStartMilking);
    ASSERT_TRUE(UntilIdle(5));
    Seconds(1);
    // A cow at 50 % after one milking is milked again at once: no hint now.
    StartMilkingAndWaitForBucket();
    EXPECT_EQ(MilkingHint(engine), nullptr);

    // A fresh main scene reads the stored flag.
    engine.LoadSceneNow(MAIN_SCENE);
    // Cow() and Values() look up the root object on each call, so from here on they reach the new
    // scene's objects.
    Frames(2);
    SetMilk(60);
    StartMilkingAndWaitForBucket();
    EXPECT_EQ(MilkingHint(engine), nullptr);
}

}  // namespace
}  // namespace mb
