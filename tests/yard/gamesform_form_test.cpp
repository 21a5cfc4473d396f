// The games form on the real main scene: "Button_Games" opens it while the cow is free, the coop
// and farm entries bounce when their side scenes have something waiting and "Button_X" closes it.
// Where the entries lead is the switcher's (tests/switcher).
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "mainscene_fixture.h"
#include "platform/engine/animator.h"
#include "ui/form_components.h"
#include "ui/forms_content.h"
#include "ui/forms_manager.h"
#include "yard/attention_cues.h"

namespace mb {
namespace {

using P = MainPrefs;
using S = AttentionStates;
using F = MainForms;

constexpr std::string_view FORM = "Form_Games(Clone)";

class GamesFormSceneTest : public MainSceneTest {
  protected:
    // A calm record: no need asks for attention and the rating prompt stays away.
    void StoreCalmRecord() {
        Store().SetInt(P::PREF_RATE, 2);
        for (auto key : {P::PREF_WATER_PERCENT, P::PREF_FOOD_PERCENT, P::PREF_FUN_PERCENT,
                         P::PREF_SLEEP_PERCENT})
            Store().SetInt(key, 50);
        Store().SetInt(P::PREF_WATER_COUNT, 1);
        Store().SetInt(P::PREF_FOOD_COUNT, 1);
    }
    std::string DateAgo(double secondsAgo) {
        return FormatDateText(engine.Module<Runtime>().Now().AddSeconds(-secondsAgo));
    }
    std::string StateOf(std::string_view name) {
        Animator* a = Object(name).GetComponent<Animator>();
        return a ? a->GetCurrentStateInfo(0).name : "<no animator>";
    }
    // Past the scene's opening fade, then the form opened and grown in.
    void OpenGamesForm() {
        Frames(12);
        Press("Button_Games");
        Frames(30);
    }
};

TEST_F(GamesFormSceneTest, OpensWithItsEntriesAndClosesWithTheCross) {
    StoreCalmRecord();
    StartScene();
    Frames(12);
    Press("Button_Games");
    EXPECT_EQ(StateOf(FORM), "Open");
    Frames(30);
    EXPECT_EQ(StateOf(FORM), "Idle");

    for (auto name : {F::GAME_TIC_TAC_TOE, F::GAME_COOP, F::GAME_EGG, F::GAME_FARM, F::GAME_PUZZLE})
        EXPECT_NE(Object(name).GetComponent<Button>(), nullptr) << name;
    FormComponents* record = Root().formsManager->FormComponentsInstance.Get();
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->animatorComponents.size(), 2u);
    EXPECT_EQ(record->animatorComponents[F::GAMES_ANIMATOR_COOP].Get(),
              Object(F::GAME_COOP).GetComponent<Animator>());
    EXPECT_EQ(record->animatorComponents[F::GAMES_ANIMATOR_FARM].Get(),
              Object(F::GAME_FARM).GetComponent<Animator>());

    Press("Button_X");
    EXPECT_EQ(StateOf(FORM), "Close");
    Frames(30);
    EXPECT_EQ(engine.Find(FORM), nullptr);

    // Closed, it opens afresh.
    Press("Button_Games");
    EXPECT_EQ(StateOf(FORM), "Open");
}

TEST_F(GamesFormSceneTest, CoopAndFarmEntriesBounceWhenTheirScenesHaveSomethingWaiting) {
    struct Case {
        const char* what;
        int level;
        double eggMinutes, farmMinutes;
        bool coop, farm;
    } cases[] = {
        {"nothing waiting", 12, 30, 5, false, false},
        {"eggs due", 12, 61, 5, true, false},
        {"egg date ahead", 12, -5, 5, true, false},
        {"crops due at level 12", 12, 30, 10.5, false, true},
        {"level 60 needs 30 minutes", 60, 30, 29, false, false},
        {"level 60 after 30 minutes", 60, 30, 31, false, true},
        {"both due", 2, 90, 2, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreCalmRecord();
        Store().SetInt(P::PREF_LEVEL, c.level);
        Store().SetString(P::PREF_FIRST_EGG_DATE, DateAgo(c.eggMinutes * 60));
        Store().SetString(P::PREF_LAST_SAVED_FARM_DATE, DateAgo(c.farmMinutes * 60));
        StartScene();
        OpenGamesForm();
        EXPECT_EQ(StateOf(F::GAME_COOP), c.coop ? S::BUTTON_UP_DOWN : S::BUTTON_IDLE);
        EXPECT_EQ(StateOf(F::GAME_FARM), c.farm ? S::BUTTON_UP_DOWN : S::BUTTON_IDLE);
        // The others never bounce.
        EXPECT_EQ(StateOf(F::GAME_EGG), S::BUTTON_IDLE);
        // The bounce moves the card.
        if (c.farm) {
            bool moved = false;
            for (int i = 0; i < 40 && !moved; ++i) {
                Frames(1);
                moved = Object(F::GAME_FARM).GetTransform().LocalScale().x > 1.02f;
            }
            EXPECT_TRUE(moved);
        }
    }
}

TEST_F(GamesFormSceneTest, BusyCowKeepsTheFormShut) {
    StoreCalmRecord();
    Store().SetInt(P::PREF_WATER_PERCENT, 20);
    StartScene();
    Frames(12);
    Press("Button_Water");
    Frames(5);
    Press("Button_Games");
    Frames(5);
    EXPECT_EQ(engine.Find(FORM), nullptr);
}

}  // namespace
}  // namespace mb
