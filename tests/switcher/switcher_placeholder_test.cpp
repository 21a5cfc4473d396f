// The side scenes' placeholders on their own: each is a little screen with its title, its name
// and a visible way home, and going home keeps the contract every side scene keeps.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/event_system.h"
#include "switcher_fixture.h"

namespace mb {
namespace {

using P = MainPrefs;
using N = PlaceholderNames;
using G = GameSwitcher;

class PlaceholderTest : public SwitcherTest,
                        public ::testing::WithParamInterface<std::string_view> {
  protected:
    void StartPlaceholder() {
        engine.LoadSceneNow(GetParam());
        Frames(1);
    }
};

TEST_P(PlaceholderTest, ShowsItsNameOnAScreenOfItsOwnWithAVisibleWayHome) {
    StartPlaceholder();
    EXPECT_EQ(SceneName(), GetParam());
    EXPECT_EQ(TextOf(N::TEXT_SCENE_NAME), GetParam());
    EXPECT_FALSE(TextOf(N::TEXT_TITLE).empty());
    GameObject& home = Object(N::BUTTON_GO_HOME);
    ASSERT_NE(home.GetComponent<Button>(), nullptr);
    // On screen, big enough to press, and the press reaches it.
    const Rect r = home.GetComponent<RectTransform>()->WorldRect();
    EXPECT_GE(r.width, 120);
    EXPECT_GE(r.height, 120);
    EXPECT_GE(r.x, 0);
    EXPECT_LE(r.x + r.width, REFERENCE_WIDTH);
    const Vec2 centre = ScreenPointOf(*home.GetComponent<RectTransform>());
    GameObject* hit = engine.Module<EventSystem>().RaycastObject(centre);
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit == &home || hit->Parent() == &home) << hit->Name();
    // Not blank: a sky, a meadow and a card are drawn behind the title.
    std::vector<Image*> images;
    Object(N::CANVAS).GetComponentsInChildren(images);
    EXPECT_GE(images.size(), 10u);
    EXPECT_FALSE(Shown(N::LOADING));
    // Every text is readable.
    std::vector<Text*> texts;
    Object(N::CANVAS).GetComponentsInChildren(texts);
    for (Text* t : texts) EXPECT_GE(t->bestFit ? t->bestFitMinSize : t->fontSize, 36) << t->Name();
}

TEST_P(PlaceholderTest, GoingHomeWritesBackTheCoinsShowsTheOverlayAndLoadsMainAtTheEndOfTheFrame) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("meadowby-placeholder-" + std::to_string(::getpid()) + "-" +
                                        std::string(GetParam()) + ".db");
    std::filesystem::remove(file);
    Store().Open(file);
    Store().SetInt(P::PREF_RATE, 2);
    StartPlaceholder();
    Store().SetInt(P::PREF_COINS, 250);
    Placeholder().coinsWon = 15;
    Press(N::BUTTON_GO_HOME);
    // The press's frame ended with the load: "Main" is there, not started yet.
    EXPECT_EQ(SceneName(), MAIN_SCENE);
    EXPECT_EQ(Store().GetInt(P::PREF_COINS), 265);
    // Made durable: a kill now keeps it.
    Store().Abandon();
    Store().Open(file);
    EXPECT_EQ(Store().GetInt(P::PREF_COINS), 265);
    Store().Abandon();
    std::filesystem::remove(file);
    std::filesystem::remove(file.string() + ".lock");  // the store's one-game lock beside it
}

TEST_P(PlaceholderTest, TheOverlayShowsInTheFrameOfThePress) {
    StartPlaceholder();
    Placeholder().GoHome();
    EXPECT_TRUE(Shown(N::LOADING));
    EXPECT_TRUE(Placeholder().IsLeaving());
    // A second press while leaving adds nothing.
    const int coins = Store().GetInt(P::PREF_COINS);
    Placeholder().coinsWon = 5;
    Placeholder().GoHome();
    EXPECT_EQ(Store().GetInt(P::PREF_COINS), coins);
    Frames(1);
    EXPECT_EQ(SceneName(), MAIN_SCENE);
}

TEST_P(PlaceholderTest, WithoutStoredCoinsTheMainSceneDefaultIsWrittenBack) {
    StartPlaceholder();
    ASSERT_FALSE(Store().HasKey(P::PREF_COINS));
    Placeholder().GoHome();
    EXPECT_EQ(Store().GetInt(P::PREF_COINS), P::DEFAULT_COINS_VALUE);
}

INSTANTIATE_TEST_SUITE_P(SideScenes, PlaceholderTest,
                         ::testing::Values(G::SCENE_PLAY, G::SCENE_COOP, G::SCENE_EGG,
                                           G::SCENE_FARM),
                         [](const auto& info) { return std::string(info.param); });

TEST(PlaceholderScenes, ARealSceneRegisteredFirstIsKept) {
    Engine engine;
    bool realBuilt = false;
    engine.RegisterScene(std::string(G::SCENE_FARM), 4, [&](Scene&) { realBuilt = true; });
    RegisterPlaceholderScenes(engine);
    engine.LoadSceneNow(G::SCENE_FARM);
    EXPECT_TRUE(realBuilt);
    EXPECT_EQ(engine.Find(N::ROOT), nullptr);
    for (auto scene : {G::SCENE_PLAY, G::SCENE_COOP, G::SCENE_EGG})
        EXPECT_TRUE(engine.HasScene(scene)) << scene;
}

}  // namespace
}  // namespace mb
