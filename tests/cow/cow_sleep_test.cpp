// Sleeping and waking with the day/night change, on the real main scene.
#include <string>

#include "cow_fixture.h"

namespace mb {
namespace {

using C = CowController;

std::string NightState(CowController& cow) {
    Animator* a = cow.animatorBackgroundNight.Get();
    return a ? a->GetCurrentStateInfo(0).name : "<none>";
}

// Sleep and waking both have two stages. The flags, particles and sound change with the press,
// while the animations arrive later and are waited for with a time limit. On waking, the record's
// sleep flag and the change to morning come last, once the cow is idle again.
TEST_F(CowTest, SleepTurnsTheYardToNightAndWakeUpBack) {
    StartScene();
    Seconds(0.5);
    Press("Button_Sleep");
    EXPECT_TRUE(Cow().IsCowSleep);
    EXPECT_TRUE(Values().IsSleeping);
    EXPECT_TRUE(Cow().particleZzz->IsEmitting());
    EXPECT_TRUE(Cow().particleMoonlight->IsEmitting());
    EXPECT_EQ(LastSound(), "night_ambience");
    ASSERT_TRUE(RunUntil([&] { return CowState() == C::COW_SLEEP; }, 4));
    ASSERT_TRUE(RunUntil([&] { return NightState(Cow()) == C::ANIMATION_NIGHT_IDLE; }, 4));
    EXPECT_EQ(StateOf(Cow().animatorMoonlight.Get()), C::ANIMATION_MOONLIGHT_COMMING);
    EXPECT_EQ(StateOf(Cow().animatorSleepPercentPopup.Get()), C::ANIM_PERCENT_POPUP_IDLE);

    Press("Button_Sleep");
    EXPECT_FALSE(Cow().IsCowSleep);
    EXPECT_TRUE(Cow().IsCowWakeUp);
    EXPECT_TRUE(Values().IsSleeping) << "the record sleeps until the cow stands";
    EXPECT_FALSE(Cow().particleZzz->IsEmitting());
    EXPECT_FALSE(Cow().particleMoonlight->IsEmitting());
    ASSERT_TRUE(UntilIdle(5));
    EXPECT_FALSE(Values().IsSleeping);
    // The morning animation is awaited only after the cow is idle, and it must start within 0.3 s
    // of that.
    EXPECT_TRUE(RunUntil([&] { return NightState(Cow()) == C::ANIMATION_GO_MORNING; }, 0.3));
    EXPECT_EQ(StateOf(Cow().animatorMoonlight.Get()), C::ANIMATION_MOONLIGHT_MOVE);
    Frames(10);
    // Compares the prefix, so any idle state whose name begins with "Breath" is accepted.
    EXPECT_EQ(CowState().rfind("Breath", 0), 0u) << CowState();
}

// While the cow gets up, the sleep button neither sends it back to sleep nor starts a second
// wake-up; the wake-up still ends.
TEST_F(CowTest, SleepButtonWhileWakingIsRefused) {
    StartScene();
    Press("Button_Sleep");
    // Two seconds of sleep come first, so the next press is a wake-up and the one after it lands
    // while the cow is getting up.
    Seconds(2);
    Press("Button_Sleep");
    ASSERT_TRUE(Cow().IsCowWakeUp);
    Press("Button_Sleep");
    EXPECT_TRUE(Cow().IsCowWakeUp);
    EXPECT_FALSE(Cow().IsCowSleep);
    ASSERT_TRUE(UntilIdle(5));
    EXPECT_FALSE(Values().IsSleeping);
    EXPECT_FALSE(Cow().particleZzz->IsEmitting());
}

TEST_F(CowTest, SleepingCowRefusesWithTheSleepingHint) {
    StartScene();
    SetWater(10);
    SetFood(10);
    // 80 % is well above the 50 % that milking needs, so the bucket is refused because of the
    // sleep and not for lack of milk.
    SetMilk(80);
    Press("Button_Sleep");
    Seconds(2);
    for (const char* button : {"Button_Water", "Button_Food", "Button_Milk_Bucket"}) {
        Press(button);
        EXPECT_EQ(HintText(), Hint::HINT_TEXT_SLEEPING) << button;
    }
    EXPECT_FALSE(Cow().IsCowDrink);
    EXPECT_FALSE(Cow().IsCowEat);
    EXPECT_FALSE(Cow().IsStartMilking);
    EXPECT_EQ(Values().WaterCount, 1);
    for (const char* zone : {"Collider_Head", "Collider_Kick", "Collider_Tickle"}) {
        Tap(zone);
        EXPECT_FALSE(Cow().IsCowTouched) << zone;
    }
    // Still asleep after three refused buttons and three taps, so none of them disturbed the
    // animation either.
    EXPECT_EQ(CowState(), C::COW_SLEEP);
}

// Sleep rises slowly, so this test runs for minutes of game time. The first wait allows 80 s for
// each of the 3 missing percent plus 5 s to spare, 245 s in all. The 200 s after it would be
// enough for two more steps, which shows that the value stops at 100 and that a full value does
// not wake the cow.
TEST_F(CowTest, SleepRisesWhileAsleepAndTheCowNeverWakesByItself) {
    StartScene();
    SetSleep(97);
    Press("Button_Sleep");
    Seconds(80 * 3 + 5);
    EXPECT_EQ(Values().SleepPercent, 100);
    Seconds(200);
    EXPECT_EQ(Values().SleepPercent, 100);
    EXPECT_TRUE(Cow().IsCowSleep);
    EXPECT_TRUE(Values().IsSleeping);
    EXPECT_EQ(CowState(), C::COW_SLEEP);
}

// One row of the table below: the sleep percent set before the press, and whether the offer must
// appear with it.
struct OfferCase {
    int sleep;
    bool shown;
};

// Adds the parameter to the cow fixture, so each row gets a scene of its own.
class CowSleepOfferTest : public CowTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(CowSleepOfferTest, VideoOfferOnlyBelowHalfAndOnlyAsleep) {
    StartScene();
    GameObject* offer = Cow().sleepVideoAdObj.Get();
    ASSERT_NE(offer, nullptr);
    EXPECT_FALSE(offer->ActiveSelf());
    SetSleep(GetParam().sleep);
    Press("Button_Sleep");
    EXPECT_EQ(offer->ActiveSelf(), GetParam().shown);
    Seconds(2);
    Press("Button_Sleep");
    // The wake-up press takes the offer away at once, without waiting for the cow to stand; in the
    // rows that never showed it, it stays hidden.
    EXPECT_FALSE(offer->ActiveSelf());
}

// 49 and 50 sit on the two sides of the limit, and 20 and 90 lie well away from it.
INSTANTIATE_TEST_SUITE_P(Sleep, CowSleepOfferTest,
                         ::testing::Values(OfferCase{20, true}, OfferCase{49, true},
                                           OfferCase{50, false}, OfferCase{90, false}));

TEST_F(CowTest, SceneStartsAsleepWhenTheRecordSaysSo) {
    // Must be stored before the scene starts, because the start sequence decides from it whether
    // the cow begins asleep.
    Store().SetInt(MainPrefs::PREF_IS_SLEEPING, 1);
    StartScene();
    EXPECT_TRUE(Cow().IsCowSleep);
    // Ten frames are far less than the 4 s allowed after a button press: a scene that starts
    // asleep goes more or less straight to the sleeping and night states.
    Frames(10);
    EXPECT_EQ(CowState(), C::COW_SLEEP);
    EXPECT_EQ(NightState(Cow()), C::ANIMATION_NIGHT_IDLE);
    EXPECT_TRUE(Cow().particleZzz->IsEmitting());
    // Waking works from a forced sleep as well.
    Press("Button_Sleep");
    ASSERT_TRUE(UntilIdle(5));
    EXPECT_FALSE(Values().IsSleeping);
}

TEST_F(CowTest, SleepButtonIgnoredWhileDrinkingAndHintsWhileMilking) {
    StartScene();
    SetWater(70);
    Press("Button_Water");
    Press("Button_Sleep");
    EXPECT_FALSE(Cow().IsCowSleep);
    EXPECT_EQ(HintText(), "");
    // The drinking must be over before the milking starts, or the second half would test the
    // drinking cow again.
    ASSERT_TRUE(UntilIdle());

    SetMilk(60);
    Press("Button_Milk_Bucket");
    // The bucket is still on its way here; the refusal already holds from the moment the milking
    // is started.
    Press("Button_Sleep");
    EXPECT_FALSE(Cow().IsCowSleep);
    EXPECT_EQ(HintText(), Hint::HINT_TEXT_THE_COW_IS_MILKING);
}

}  // namespace
}  // namespace mb
