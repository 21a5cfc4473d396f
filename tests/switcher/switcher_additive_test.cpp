// The additive route on the real main scene: a side scene opened over the main scene (which
// stays loaded and keeps its state) and closed again, and what a fresh main scene makes of it.
#include <gtest/gtest.h>

#include "switcher_fixture.h"

namespace mb {
namespace {

using P = MainPrefs;
using N = MainSceneNames;
using G = GameSwitcher;

class AdditiveRouteTest : public SwitcherTest {
  protected:
    void SetUp() override {
        StartMain();
        listener = &engine.CreateObject("Test_Listener");
        Switcher().defaultAudioListener = listener;
    }
    std::vector<std::string> Loaded() {
        std::vector<std::string> names;
        for (Scene* s : engine.LoadedScenes()) names.push_back(s->Name());
        return names;
    }
    std::string Observed() {
        return engine.Module<Observables>()
            .Read(G::OBSERVABLE_LAST_OPENED_SCENE_GAME)
            .value_or("<unpublished>");
    }
    Handle<GameObject> listener;
};

TEST_F(AdditiveRouteTest, ShowOpensTheSceneOverTheMainSceneAfterSaving) {
    const Handle<Main> root = &Root();
    Values().UpdateCoins(30, true);
    const int coins = Values().Coins;
    Switcher().ShowSceneGame(std::string(G::SCENE_COOP));
    EXPECT_EQ(Switcher().LastOpenedSceneGame, G::SCENE_COOP);
    EXPECT_EQ(Observed(), G::SCENE_COOP);
    EXPECT_TRUE(Shown(N::LOADING));
    EXPECT_EQ(Store().GetInt(P::PREF_COINS), coins);
    // One frame to the end of the frame, one more for the load; the listener goes with the load.
    Frames(1);
    EXPECT_EQ(Loaded(), std::vector<std::string>{"Main"});
    EXPECT_FALSE(listener->ActiveSelf());
    Frames(1);
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"Main", "Coop"}));
    EXPECT_EQ(SceneName(), MAIN_SCENE);
    // The main scene is the same one, still running underneath.
    EXPECT_TRUE(root.Alive());
    EXPECT_NE(engine.Find(PlaceholderNames::BUTTON_GO_HOME), nullptr);
}

TEST_F(AdditiveRouteTest, CloseUnloadsEverySceneButMainAndClearsTheRoute) {
    const Handle<Main> root = &Root();
    Switcher().ShowSceneGame(std::string(G::SCENE_COOP));
    Frames(2);
    ASSERT_EQ(Loaded().size(), 2u);

    Switcher().CloseSceneGame();
    EXPECT_FALSE(Shown(N::LOADING));
    Frames(2);
    EXPECT_EQ(Loaded(), std::vector<std::string>{"Main"});
    EXPECT_TRUE(listener->ActiveSelf());
    EXPECT_EQ(Switcher().LastOpenedSceneGame, "");
    EXPECT_EQ(Observed(), "");
    EXPECT_TRUE(root.Alive());
    EXPECT_EQ(engine.Find(PlaceholderNames::ROOT), nullptr);
}

TEST_F(AdditiveRouteTest, GoingHomeFromAnAdditiveSceneStartsAFreshMainWithTheRouteClear) {
    const Handle<Main> root = &Root();
    Switcher().ShowSceneGame(std::string(G::SCENE_FARM));
    Frames(2);
    ASSERT_EQ(Switcher().LastOpenedSceneGame, G::SCENE_FARM);
    Store().SetInt(P::PREF_COINS, 444);
    GoHome();
    EXPECT_EQ(Loaded(), std::vector<std::string>{"Main"});
    EXPECT_FALSE(root.Alive());
    EXPECT_EQ(Switcher().LastOpenedSceneGame, "");
    EXPECT_EQ(Observed(), "");
    EXPECT_EQ(TextOf(N::TEXT_COINS), "444");
}

}  // namespace
}  // namespace mb
