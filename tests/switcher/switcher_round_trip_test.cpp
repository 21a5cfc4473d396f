// Leaving the main scene for every side scene and coming home, on the real main scene and the
// side scenes' placeholders: the record is saved on the way out, the loading overlay covers the
// change, coins the side scene wrote show on the main canvas, the away decay runs again, the
// additive route is clear and the surviving objects are the first ones, however often the player
// goes and comes back.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "platform/engine/event_system.h"
#include "switcher_fixture.h"
#include "ui/forms_content.h"

namespace mb {
namespace {

using P = MainPrefs;
using N = MainSceneNames;
using F = MainForms;
using G = GameSwitcher;

struct Trip {
    std::string_view entry;  // the button that leaves
    std::string_view scene;  // where it goes
};

void PrintTo(const Trip& trip, std::ostream* os) {
    *os << trip.entry << " -> " << trip.scene;
}

constexpr Trip TRIPS[] = {
    {N::BUTTON_FUN, G::SCENE_PLAY}, {F::GAME_COOP, G::SCENE_COOP},     {F::GAME_EGG, G::SCENE_EGG},
    {F::GAME_FARM, G::SCENE_FARM},  {F::GAME_PUZZLE, G::SCENE_PUZZLE},
};

class RoundTripTest : public SwitcherTest, public ::testing::WithParamInterface<Trip> {
  protected:
    // A cow that can go for a walk: awake, needs at half, nothing asking for attention.
    void StoreCalmRecord() {
        for (auto key : {P::PREF_WATER_PERCENT, P::PREF_FOOD_PERCENT, P::PREF_FUN_PERCENT,
                         P::PREF_SLEEP_PERCENT})
            Store().SetInt(key, 50);
        Store().SetInt(P::PREF_COINS, 120);
    }
};

TEST_P(RoundTripTest, TheWayOutSavesShowsTheOverlayAndLoadsTheSideSceneInPlaceOfMain) {
    StoreCalmRecord();
    StartMain();
    // A change only the live record knows of: it must reach the store before the main scene goes.
    Values().UpdateCoins(5, true);
    ASSERT_EQ(Store().GetInt(P::PREF_COINS), 120);
    EXPECT_FALSE(Shown(N::LOADING));

    if (GetParam().entry != N::BUTTON_FUN) OpenGamesForm();
    Press(GetParam().entry);
    EXPECT_EQ(Store().GetInt(P::PREF_COINS), 125);
    EXPECT_TRUE(Shown(N::LOADING));
    // The games form starts closing; the change ends it.
    if (GetParam().entry != N::BUTTON_FUN) {
        EXPECT_EQ(StateOf(GAMES_FORM), "Close");
    }
    // Loading in single mode: the main scene is still there for one more frame.
    EXPECT_EQ(SceneName(), MAIN_SCENE);
    Frames(1);
    ASSERT_EQ(SceneName(), GetParam().scene);
    ASSERT_EQ(engine.LoadedScenes().size(), 1u);
    EXPECT_EQ(engine.Find(P::CLASS_OBJECT), nullptr);
    EXPECT_EQ(engine.Find(P::GAME_SWITCHER), nullptr);
    // The surviving objects came along.
    EXPECT_NE(engine.Find(P::ADS), nullptr);
    EXPECT_NE(engine.Find(P::APP_STORE), nullptr);
}

TEST_P(RoundTripTest, CoinsWrittenInTheSideSceneShowAtHomeAndTheAwayDecayRunsAgain) {
    StoreCalmRecord();
    StartMain();
    Leave(GetParam().entry);
    ASSERT_EQ(SceneName(), GetParam().scene);

    // Ten minutes in the side scene, which writes a new balance.
    engine.Module<Runtime>().MoveClock(600);
    Store().SetInt(P::PREF_COINS, 777);
    GoHome();
    ASSERT_EQ(SceneName(), MAIN_SCENE);
    EXPECT_EQ(Store().GetInt(P::PREF_COINS), 777);
    EXPECT_EQ(TextOf(N::TEXT_COINS), "777");
    EXPECT_EQ(Values().Coins, 777);
    // 600 s away: water one percent a minute, food every 70 s, fun every 75 s, sleep every 80 s.
    EXPECT_EQ(Values().WaterPercent, 40);
    EXPECT_EQ(Values().FoodPercent, 42);
    EXPECT_EQ(Values().FunPercent, 42);
    EXPECT_EQ(Values().SleepPercent, 43);
    EXPECT_EQ(TextOf(N::TEXT_WATER_PERCENT), "40%");
    // A fresh main scene: nothing opened by the additive route, no panel, no form, no overlay.
    EXPECT_EQ(Switcher().LastOpenedSceneGame, "");
    EXPECT_FALSE(Switcher().IsLocalMiniGameOpened);
    EXPECT_FALSE(Forms().IsFormOpened);
    EXPECT_FALSE(Shown(N::LOADING));
}

TEST_P(RoundTripTest, TenRoundTripsKeepTheFirstAdsAndStoreObjects) {
    StoreCalmRecord();
    StartMain();
    const Handle<GameObject> ads = &Object(P::ADS);
    const Handle<GameObject> store = &Object(P::APP_STORE);
    for (int trip = 0; trip < 10; ++trip) {
        SCOPED_TRACE(trip);
        Leave(GetParam().entry);
        ASSERT_EQ(SceneName(), GetParam().scene);
        GoHome();
        ASSERT_EQ(SceneName(), MAIN_SCENE);
        Frames(11);
        ASSERT_TRUE(ads.Alive());
        ASSERT_TRUE(store.Alive());
        EXPECT_EQ(Root().adsObject, ads);
        EXPECT_EQ(Root().appStoreObject, store);
        EXPECT_EQ(engine.Find(P::ADS), ads.Get());
        EXPECT_EQ(engine.Find(P::APP_STORE), store.Get());
        int adsCount = 0, storeCount = 0;
        std::vector<Scene*> scenes = engine.LoadedScenes();
        scenes.push_back(&engine.PersistentScene());
        for (Scene* s : scenes)
            for (auto& root : s->Roots()) {
                adsCount += root->Name() == P::ADS;
                storeCount += root->Name() == P::APP_STORE;
            }
        EXPECT_EQ(adsCount, 1);
        EXPECT_EQ(storeCount, 1);
        EXPECT_EQ(Switcher().LastOpenedSceneGame, "");
    }
}

INSTANTIATE_TEST_SUITE_P(SideScenes, RoundTripTest, ::testing::ValuesIn(TRIPS),
                         [](const auto& info) { return std::string(info.param.scene); });

// The way out waits for nothing: the games form's closing motion is cut short by the change.
TEST_F(SwitcherTest, TheSideSceneReplacesTheGamesFormBeforeItsCloseEnds) {
    StartMain();
    OpenGamesForm();
    Press(F::GAME_FARM);
    Frames(1);
    EXPECT_EQ(SceneName(), G::SCENE_FARM);
    EXPECT_EQ(engine.Find(GAMES_FORM), nullptr);
}

// While the overlay is up, presses go nowhere: no other button can start anything meanwhile.
TEST_F(SwitcherTest, TheOverlayTakesThePressesWhileTheSideSceneLoads) {
    StartMain();
    Press(N::BUTTON_FUN);
    ASSERT_TRUE(Shown(N::LOADING));
    for (auto name : {N::BUTTON_SLEEP, N::BUTTON_GAMES, N::BUTTON_FUN, N::BUTTON_ABOUT}) {
        const Vec2 point = ScreenPointOf(*Object(name).GetComponent<RectTransform>());
        GameObject* hit = engine.Module<EventSystem>().RaycastObject(point);
        ASSERT_NE(hit, nullptr) << name;
        EXPECT_EQ(hit->Name(), N::LOADING) << name;
    }
}

}  // namespace
}  // namespace mb
