// The puzzle reached from the cow game, with the ads the main scene leaves running: the hint shop
// (a hint for a video, packs for coins) and the top bars making room for the banner.
#include "ads/ads_fixture.h"

#include "core/banner_space.h"
#include "platform/engine/audio.h"
#include "platform/engine/observables.h"
#include "puzzle/puzzle_const.h"
#include "puzzle/puzzle_play.h"
#include "puzzle/pz_dialog_content.h"
#include "puzzle/pz_scenes.h"
#include "puzzle/pz_sound.h"

namespace mb {
namespace {

class PuzzleShopTest : public AdsTest {
  protected:
    PuzzleShopTest() { RegisterPuzzleScenes(engine); }

    // Home first (the ads start there), then world 1's level 2, which brings no gift.
    void OpenBoardFromHome() {
        StartScene();
        Seconds(1);
        engine.Module<PZGameState>().chosenLevel = 2;
        engine.LoadSceneNow(PZSceneNames::BOARD);
        Frames(2);
    }
    void OpenShop() {
        Press("Button_Shop");
        Seconds(0.5);
    }
    int Hints() { return engine.Module<PZGameState>().Hint(engine).GetValue(); }
    std::string TextOf(std::string_view name) { return Object(name).GetComponent<Text>()->text; }
    std::string Toast() {
        return Shown("Toast_Pill") ? TextOf("Text_Toast") : std::string("<none>");
    }
};

TEST_F(PuzzleShopTest, AHintVideoWatchedToItsEndPaysOneHintOnceAndOneClosedEarlyPaysNothing) {
    OpenBoardFromHome();
    const int before = Hints();
    OpenShop();
    Press("Button_Watch_Video");
    Seconds(0.5);
    ASSERT_EQ(OnScreen(), "rewarded NetworkA network-a-rewarded");
    Networks().CloseOverlay();
    Seconds(1);
    EXPECT_EQ(Hints(), before);

    // The shop closes while the video plays; the hint still finds its way to the counter.
    Press("Button_Watch_Video");
    Seconds(0.2);
    ASSERT_EQ(OnScreen(), "rewarded NetworkA network-a-rewarded");
    Press("Button_Close");
    ASSERT_TRUE(RunUntil([this] { return OnScreen() == "none"; }, 8));
    Frames(2);
    EXPECT_EQ(Hints(), before + 1);
    EXPECT_EQ(TextOf("Text_Hint_Count"), std::to_string(before + 1));
    EXPECT_EQ(Toast(), "You've received 1 hint");
    Seconds(5);
    EXPECT_EQ(Hints(), before + 1);
    // Kept sealed with the puzzle's other values, not as a plain number.
    EXPECT_EQ(Store().GetInt(PrefKeys::HINT, -1), -1);
}

TEST_F(PuzzleShopTest, WithoutAVideoTheShopSaysToWaitAndPaysNothing) {
    Networks().SetFillAvailable(false);
    OpenBoardFromHome();
    const int before = Hints();
    OpenShop();
    const auto clicks = [this]() {
        int n = 0;
        for (const PlayedSound& p : engine.Module<AudioSystem>().History())
            n += p.source == PZSound::SOURCE_OBJECT;
        return n;
    };
    const int clicksBefore = clicks();
    Press("Button_Watch_Video");
    Seconds(0.5);
    EXPECT_EQ(clicks() - clicksBefore, 1) << "the button sound";
    EXPECT_EQ(OnScreen(), "none");
    EXPECT_EQ(Toast(), "Ad is not available now, please wait..");
    Seconds(6);
    EXPECT_EQ(Hints(), before);
}

TEST_F(PuzzleShopTest, APackIsPaidWithTheCowGamesCoinsOnlyWhenThereAreEnough) {
    struct Case {
        int coins;
        int pack;
        bool bought;
    };
    const HintPack first = HINT_PACKS[0], second = HINT_PACKS[1];
    for (const Case c : {Case{first.price, 0, true}, Case{first.price - 1, 0, false},
                         Case{second.price + 7, 1, true}, Case{0, 1, false}}) {
        SCOPED_TRACE(testing::Message() << c.coins << " coins, pack " << c.pack);
        OpenBoardFromHome();
        Store().SetInt(MainPrefs::PREF_COINS, c.coins);
        const int hints = Hints();
        OpenShop();
        EXPECT_EQ(TextOf("Text_Shop_Coins"), std::to_string(c.coins));
        Press("Button_Buy_" + std::to_string(c.pack));
        const HintPack p = HINT_PACKS[c.pack];
        const int coinsLeft = c.bought ? c.coins - p.price : c.coins;
        EXPECT_EQ(Store().GetInt(MainPrefs::PREF_COINS, -1), coinsLeft);
        EXPECT_EQ(Hints(), c.bought ? hints + p.hints : hints);
        EXPECT_EQ(TextOf("Text_Shop_Coins"), std::to_string(coinsLeft));
        EXPECT_EQ(Toast(), c.bought ? PZShopDialog::BoughtText(p.hints)
                                    : std::string(PZShopDialog::TEXT_NOT_ENOUGH_COINS));
        EXPECT_EQ(TextOf("Text_Hint_Count"), std::to_string(Hints()));
        Seconds(PZShopDialog::TOAST_SECONDS + 0.1);
        EXPECT_EQ(Toast(), "<none>");
    }
}

TEST_F(PuzzleShopTest, EveryPuzzleScenesTopBarClearsTheBannerAndStaysPutWithoutOne) {
    struct Case {
        std::string_view scene;
        std::string_view top;  // the bar's element that reaches highest
    };
    const auto topOf = [this](std::string_view name) {
        const Rect r = Object(name).GetComponent<RectTransform>()->WorldRect();
        return r.y + r.height;
    };
    const Case cases[] = {{PZSceneNames::WORLD_MAP, "Title"},
                          {PZSceneNames::LEVEL_LIST, "Title_Card"},
                          {PZSceneNames::BOARD, "Button_Pause"}};
    // Without the cow game's ads there is no banner and the bars keep their places.
    std::vector<float> alone;
    for (const Case c : cases) {
        engine.LoadSceneNow(c.scene);
        Seconds(1);
        alone.push_back(topOf(c.top));
    }
    StartScene();
    Seconds(1);
    ASSERT_NE(DescribeAds(Networks(), "banner"), "none");
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].scene);
        engine.LoadSceneNow(cases[i].scene);
        Frames(3);
        EXPECT_LT(topOf(cases[i].top), alone[i]);
        EXPECT_LE(topOf(cases[i].top), REFERENCE_HEIGHT - BANNER_ROOM);
    }
}

}  // namespace
}  // namespace mb
