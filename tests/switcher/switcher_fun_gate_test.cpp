// "Button_Fun" starts the walk game only when the cow is free for it: the fun pop-up always
// shows; a milking or a sleeping cow says why not; a cow busy eating, drinking or waking stays
// silent; a cow that is only being touched goes.
#include <gtest/gtest.h>

#include "switcher_fixture.h"
#include "ui/hint.h"

namespace mb {
namespace {

using P = MainPrefs;
using N = MainSceneNames;
using C = CowController;

class FunGateTest : public SwitcherTest {
  protected:
    void SetUp() override {
        for (auto key : {P::PREF_WATER_PERCENT, P::PREF_FOOD_PERCENT, P::PREF_FUN_PERCENT,
                         P::PREF_SLEEP_PERCENT})
            Store().SetInt(key, 50);
        Store().SetInt(P::PREF_FOOD_COUNT, 1);
        Store().SetInt(P::PREF_COW_MILK_VALUE, 60);
    }
    // The fun pop-up's state, or the one it fades to.
    std::string FunPopup() {
        Animator* a = Cow().animatorFunPercentPopup.Get();
        if (a == nullptr) return "<none>";
        return a->IsInTransition(0) ? a->GetNextStateInfo(0).name : a->GetCurrentStateInfo(0).name;
    }
    // Once the start's pop-ups have settled, so a new one shows.
    void UntilFunPopupRests() {
        ASSERT_TRUE(RunUntil([this] { return FunPopup() == "Popup_Rest"; }, 3));
    }
    // Presses "Button_Fun" once the start's pop-ups have settled, and runs the frames a load
    // would need.
    void PressFunAndWait() {
        UntilFunPopupRests();
        Press(N::BUTTON_FUN);
        Frames(2);
    }
};

TEST_F(FunGateTest, AFreeCowGoesForAWalk) {
    StartMain();
    UntilFunPopupRests();
    Press(N::BUTTON_FUN);
    EXPECT_EQ(FunPopup(), C::ANIM_PERCENT_POPUP_ONCE);
    EXPECT_EQ(HintText(), "");
    Frames(1);
    EXPECT_EQ(SceneName(), GameSwitcher::SCENE_PLAY);
}

TEST_F(FunGateTest, ASleepingCowSaysSoAndStays) {
    StartMain();
    Press(N::BUTTON_SLEEP);
    ASSERT_TRUE(Values().IsSleeping);
    Frames(60);
    PressFunAndWait();
    EXPECT_EQ(FunPopup(), C::ANIM_PERCENT_POPUP_ONCE);
    EXPECT_EQ(HintText(), Hint::HINT_TEXT_SLEEPING);
    EXPECT_EQ(SceneName(), MAIN_SCENE);
    EXPECT_FALSE(Shown(N::LOADING));
    // The hint carries the sleep icon.
    EXPECT_EQ(Root().hint->hintIcon->sprite, Root().hint->iconSleep);
}

TEST_F(FunGateTest, ACowAsleepFromTheStoreSaysSoToo) {
    Store().SetInt(P::PREF_IS_SLEEPING, 1);
    StartMain();
    PressFunAndWait();
    EXPECT_EQ(HintText(), Hint::HINT_TEXT_SLEEPING);
    EXPECT_EQ(SceneName(), MAIN_SCENE);
}

TEST_F(FunGateTest, AnEatingCowStaysSilently) {
    StartMain();
    Press(N::BUTTON_FOOD);
    ASSERT_TRUE(Cow().IsCowEat);
    Frames(60);
    PressFunAndWait();
    // The pop-up shows, nothing else happens.
    EXPECT_EQ(FunPopup(), C::ANIM_PERCENT_POPUP_ONCE);
    EXPECT_EQ(HintText(), "");
    EXPECT_EQ(SceneName(), MAIN_SCENE);
    EXPECT_FALSE(Shown(N::LOADING));
    EXPECT_TRUE(Cow().IsCowEat);
}

TEST_F(FunGateTest, AMilkedCowSaysSoAndStays) {
    StartMain();
    Press(N::BUTTON_MILK_BUCKET);
    ASSERT_TRUE(Cow().IsStartMilking);
    PressFunAndWait();
    EXPECT_EQ(HintText(), Hint::HINT_TEXT_THE_COW_IS_MILKING);
    EXPECT_EQ(SceneName(), MAIN_SCENE);
}

TEST_F(FunGateTest, ACowThatIsOnlyBeingTouchedGoes) {
    StartMain();
    Tap(C::COLLIDER_COW_HEAD);
    ASSERT_TRUE(Cow().IsCowTouched);
    ASSERT_FALSE(Cow().IsCowDoSomethingWithoutTouched());
    Press(N::BUTTON_FUN);
    EXPECT_EQ(HintText(), "");
    Frames(1);
    EXPECT_EQ(SceneName(), GameSwitcher::SCENE_PLAY);
}

}  // namespace
}  // namespace mb
