/*
 * Checks when the headers of the main scene and of side scenes give way to the banner and when
 * they stay put. The tests set how late, or whether, the first network delivers its banner, run
 * simulated time past that moment and read the header's size. Delays and faults are set before
 * StartScene, because the banner is asked for during that start. The farm is loaded once alone and
 * once after the main scene, which alone brings the ads object.
 */
#include "ads_fixture.h"

#include "core/banner_space.h"
#include "core/game_switcher_operations.h"
#include "farm/farm.h"
#include "platform/engine/canvas.h"

namespace mb {
namespace {

class BannerSpaceTest : public AdsTest {
  protected:
    float HeaderDelta(std::string_view name) {
        return Object(name).GetComponent<RectTransform>()->sizeDelta.y;
    }
};

// The banner comes at 70 s: at 69 s the header's delta is still 0, at 70.1 s it is BANNER_ROOM and
// the coins panel sits that much lower. The main scene has no one-minute limit, unlike the side
// scene header below.
TEST_F(BannerSpaceTest, TheMainScenesTopBarMovesDownOnceTheBannerLoadsEvenLate) {
    Networks().NetworkA().SetLoadDelay(70);
    StartScene();
    const float coinsTop = Object("Coins_Panel").GetComponent<RectTransform>()->WorldRect().y;
    Seconds(69);
    EXPECT_EQ(HeaderDelta(MainSceneNames::HEADER), 0);
    Seconds(1.1);
    EXPECT_EQ(HeaderDelta(MainSceneNames::HEADER), BANNER_ROOM);
    EXPECT_EQ(HeaderDelta(MainSceneNames::HINT_HEADER), BANNER_ROOM);
    EXPECT_FLOAT_EQ(Object("Coins_Panel").GetComponent<RectTransform>()->WorldRect().y,
                    coinsTop - BANNER_ROOM);
    // Loaded once for the run: the next scene makes room at its start.
    StartScene();
    Frames(1);
    EXPECT_EQ(HeaderDelta(MainSceneNames::HEADER), BANNER_ROOM);
}

TEST_F(BannerSpaceTest, AFailedBannerMakesNoRoom) {
    Networks().NetworkA().SetFaults({false, true, false});
    StartScene();
    Seconds(2);
    EXPECT_EQ(DescribeAds(Networks(), "banner"), "none");
    EXPECT_EQ(HeaderDelta(MainSceneNames::HEADER), 0);
}

// The banner is there after 1 s while the press lasts 1.5 s, so the delta is still 0 when the
// press ends; the move follows within two frames of the release.
TEST_F(BannerSpaceTest, TheHeaderWaitsForAPressToEndBeforeItMoves) {
    Networks().NetworkA().SetLoadDelay(1);
    StartScene();
    const Vec2 about = ScreenPointOf(*Object("Button_About").GetComponent<RectTransform>());
    In().QueuePointerDown(about);
    Seconds(1.5);
    EXPECT_EQ(HeaderDelta(MainSceneNames::HEADER), 0);
    In().QueuePointerUp(about);
    Frames(2);
    EXPECT_EQ(HeaderDelta(MainSceneNames::HEADER), BANNER_ROOM);
}

struct LateCase {
    float bannerSeconds;
    bool moved;
};

class BannerPositionTest : public AdsTest, public ::testing::WithParamInterface<LateCase> {};

// A scene's headers make room for a banner that comes within its first minute, not later.
TEST_P(BannerPositionTest, HeadersMoveOnlyForABannerInTheFirstMinute) {
    Networks().NetworkA().SetLoadDelay(GetParam().bannerSeconds);
    StartScene();
    GameObject& side = engine.ActiveScene()->CreateObject("Side_Scene_Root");
    // Inactive while its parts are added and wired, so that the banner component starts with its
    // operations, headers and headerY set.
    side.SetActive(false);
    auto& ops = side.AddComponent<GameSwitcherOperations>();
    auto& header = side.AddComponent<RectTransform>();
    header.sizeDelta = {0, 200};
    auto& position = side.AddComponent<BannerPositionMiniGame>();
    position.gameSwitcherOperations = &ops;
    position.rectHeaders = {&header};
    position.headerY = -150;
    side.SetActive(true);
    // Outlasts both delays: the 70 s banner has loaded by now and is still ignored, while the 10 s
    // one has put headerY into both the size and the position.
    Seconds(90);
    EXPECT_EQ(header.sizeDelta.y, GetParam().moved ? -150 : 200);
    EXPECT_EQ(header.anchoredPosition.y, GetParam().moved ? -150 : 0);
}

INSTANTIATE_TEST_SUITE_P(Delays, BannerPositionTest,
                         ::testing::Values(LateCase{10, true}, LateCase{70, false}));

TEST_F(BannerSpaceTest, ASideSceneStartedWithoutTheMainSceneHasNoAdsAndNoBannerRoom) {
    RegisterFarmScene(engine);
    engine.LoadSceneNow("Farm");
    Seconds(2);
    EXPECT_EQ(Find(MainPrefs::ADS), nullptr);
    EXPECT_EQ(HeaderDelta("Header"), 0);
    GameSwitcherOperations& ops =
        engine.ActiveScene()->CreateObject("Ops").AddComponent<GameSwitcherOperations>();
    EXPECT_FALSE(ops.IsBannerAdLoaded());
    EXPECT_FALSE(ops.IsVideoAdLoaded());
    // Without the ads object both requests do nothing; the empty history shows that the network
    // was not even initialised.
    ops.ShowInterstitialAd(0);
    ops.PlayVideoAd(VideoAdShow::REWARD_FREE_COINS);
    Seconds(1);
    EXPECT_EQ(OnScreen(), "none");
    EXPECT_TRUE(Networks().NetworkA().History().empty());
}

TEST_F(BannerSpaceTest, ASideSceneReachedFromTheMainSceneMakesRoomAndAsksForAds) {
    RegisterFarmScene(engine);
    StartScene();
    Seconds(1);
    engine.LoadSceneNow("Farm");
    Frames(2);
    EXPECT_EQ(HeaderDelta("Header"), BANNER_ROOM);
    GameSwitcherOperations& ops =
        engine.ActiveScene()->CreateObject("Ops").AddComponent<GameSwitcherOperations>();
    EXPECT_TRUE(ops.IsBannerAdLoaded());
    EXPECT_TRUE(ops.IsVideoAdLoaded());
    ops.ShowInterstitialAd(1);
    Seconds(1.1);
    EXPECT_EQ(OnScreen(), "interstitial NetworkA network-a-interstitial");
}

}  // namespace
}  // namespace mb
