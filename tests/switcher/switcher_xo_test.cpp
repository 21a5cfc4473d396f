// The tic-tac-toe panel's host on the real main scene, with a small panel of the test's own in
// place of the real one: "Game_Tic_Tac_Toe" takes the open form away at once and opens the panel
// at the scene's top level; the panel closes itself through the host it finds on
// "Game_Switcher", and the main scene is left with no form and no panel.
#include <gtest/gtest.h>

#include "core/local_game_host.h"
#include "platform/engine/engine.h"
#include "switcher_fixture.h"
#include "ui/events_manager.h"
#include "ui/forms_content.h"

namespace mb {
namespace {

using P = MainPrefs;
using N = MainSceneNames;
using F = MainForms;

constexpr std::string_view TEST_PANEL = "Test_XO_Panel";
constexpr std::string_view PANEL = "Test_XO_Panel(Clone)";
constexpr std::string_view BUTTON_CLOSE = "Button_Game_XO_X";

// A panel on a canvas of its own over the main one, with the real panel's close button: it asks
// the host it finds by name to take it away.
void BuildTestPanel(GameObject& root) {
    root.AddComponent<Canvas>().sortingOrder = 5;
    GameObject& back = root.CreateChild("Board");
    back.AddComponent<RectTransform>().Stretch();
    back.AddComponent<Image>("", Color::Rgb(255, 240, 220));
    GameObject& close = root.CreateChild(std::string(BUTTON_CLOSE));
    auto& rect = close.AddComponent<RectTransform>();
    rect.sizeDelta = {160, 160};
    rect.anchoredPosition = {0, 600};
    close.AddComponent<Image>("circle", Color::Rgb(244, 112, 102));
    close.AddComponent<Button>().onClick = [](GameObject& pressed) {
        GameObject* host = pressed.GetEngine().Find(P::GAME_SWITCHER);
        if (LocalGameHost* h = host ? host->GetComponent<LocalGameHost>() : nullptr)
            h->HideXOGame();
    };
}

class XOHostTest : public SwitcherTest {
  protected:
    void SetUp() override {
        engine.RegisterTemplate(std::string(TEST_PANEL), BuildTestPanel);
        Store().SetInt(P::PREF_WATER_PERCENT, 50);
        StartMain();
        Switcher().xoGameTemplate = std::string(TEST_PANEL);
    }
    // The dispatcher's row for the entry, as the games form's button would reach it.
    void DispatchEntry(std::string_view name) {
        GameObject& standIn = engine.CreateObject(std::string(name));
        Root().eventsManager->CanvasButtonEvent(standIn);
        engine.Destroy(standIn);
    }
};

TEST_F(XOHostTest, TheEntryOpensThePanelAtTheTopLevelOverTheRunningYard) {
    OpenGamesForm();
    Press(F::GAME_TIC_TAC_TOE);
    // The games form went at once, without its closing motion.
    EXPECT_EQ(engine.Find(GAMES_FORM), nullptr);
    EXPECT_FALSE(Forms().IsFormOpened);
    GameObject* panel = engine.Find(PANEL);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Parent(), nullptr);
    EXPECT_EQ(panel->GetScene(), engine.GetScene(MAIN_SCENE));
    EXPECT_TRUE(Switcher().IsLocalMiniGameOpened);
    EXPECT_EQ(Switcher().xoGame.Get(), panel);
    EXPECT_EQ(engine.Module<Observables>().Read(GameSwitcher::OBSERVABLE_LOCAL_GAME), "open");
    // The yard goes on underneath: the needs keep falling and the scene stays.
    const int water = Values().WaterPercent;
    Seconds(61);
    EXPECT_EQ(Values().WaterPercent, water - 1);
    EXPECT_EQ(SceneName(), MAIN_SCENE);
}

TEST_F(XOHostTest, WithTheShopOpenTheShopVanishesWithoutItsCloseAndClosingLeavesNoForm) {
    Press(N::BUTTON_SHOP);
    Frames(30);
    ASSERT_TRUE(Forms().IsFormOpened);
    const Handle<GameObject> shop = engine.Find(SHOP_FORM);
    ASSERT_TRUE(shop.Alive());
    Animator* motion = Forms().FormComponentsInstance->animatorForm.Get();
    ASSERT_NE(motion, nullptr);

    DispatchEntry(F::GAME_TIC_TAC_TOE);
    // Taken away at once: no "Close" was played, and it is gone at the end of the frame.
    EXPECT_NE(motion->GetCurrentStateInfo(0).name, "Close");
    EXPECT_FALSE(Forms().IsFormOpened);
    Frames(1);
    EXPECT_FALSE(shop.Alive());
    ASSERT_NE(engine.Find(PANEL), nullptr);
    EXPECT_TRUE(Switcher().IsLocalMiniGameOpened);

    Press(BUTTON_CLOSE);
    Frames(1);
    EXPECT_EQ(engine.Find(PANEL), nullptr);
    EXPECT_FALSE(Switcher().IsLocalMiniGameOpened);
    EXPECT_FALSE(Forms().IsFormOpened);
    EXPECT_EQ(Forms().parentCanvasForms->GetGameObject().Children().size(), 0u);
    EXPECT_EQ(engine.Module<Observables>().Read(GameSwitcher::OBSERVABLE_LOCAL_GAME), "none");
    // And the canvas takes presses again: the games form opens.
    OpenGamesForm();
    EXPECT_TRUE(Forms().IsFormOpened);
}

TEST_F(XOHostTest, ASecondRequestKeepsTheOnePanel) {
    Switcher().ShowXOGame();
    const Handle<GameObject> first = Switcher().xoGame;
    Switcher().ShowXOGame();
    Frames(1);
    EXPECT_EQ(Switcher().xoGame, first);
    int panels = 0;
    for (auto& root : engine.GetScene(MAIN_SCENE)->Roots()) panels += root->Name() == PANEL;
    EXPECT_EQ(panels, 1);
}

TEST_F(XOHostTest, WithoutAPanelTemplateTheEntryOpensNothing) {
    Switcher().xoGameTemplate.clear();
    OpenGamesForm();
    Press(F::GAME_TIC_TAC_TOE);
    EXPECT_FALSE(Switcher().IsLocalMiniGameOpened);
    EXPECT_FALSE(Switcher().xoGame.Alive());
    EXPECT_FALSE(Forms().IsFormOpened);
}

TEST_F(XOHostTest, AFreshMainSceneHasNoPanel) {
    Switcher().ShowXOGame();
    ASSERT_TRUE(Switcher().IsLocalMiniGameOpened);
    // The panel covers the canvas; the trip starts from the code.
    Root().gamesManager->StartFarm();
    Frames(2);
    ASSERT_EQ(SceneName(), GameSwitcher::SCENE_FARM);
    GoHome();
    EXPECT_FALSE(Switcher().IsLocalMiniGameOpened);
    EXPECT_EQ(engine.Find(PANEL), nullptr);
}

}  // namespace
}  // namespace mb
