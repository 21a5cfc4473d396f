#include "ads_fixture.h"

#include "core/game_config.h"
#include "cow/cow_yard_content.h"
#include "platform/engine/audio.h"
#include "ui/hint.h"

namespace mb {
namespace {

class RewardedVideoTest : public AdsTest {};

TEST_F(RewardedVideoTest, ACoinsVideoWatchedToTheEndPaysFortyOnceOnTheTapAndQuietsInterstitials) {
    StartScene();
    Seconds(1);
    const int coins = Record().Coins;
    Press("Button_Coins_Video_Ad");
    Seconds(0.5);
    ASSERT_TRUE(Shown("Video_Ad_Free_Coins(Clone)"));
    Press(VideoAdCoinsManager::BUTTON_WATCH_AD_FREE_COINS);
    EXPECT_FALSE(Shown("Video_Ad_Free_Coins(Clone)"));
    EXPECT_EQ(OnScreen(), "rewarded NetworkA network-a-rewarded");
    Seconds(6);
    EXPECT_EQ(OnScreen(), "none");
    ASSERT_TRUE(Shown(RewardPanelNames::COINS_PANEL));
    EXPECT_EQ(Object(RewardPanelNames::COINS_TEXT).GetComponent<Text>()->text, "+ 40");
    EXPECT_EQ(Record().Coins, coins) << "paid only when the player takes it";
    EXPECT_FALSE(Video().CanShowInterstital);

    engine.Module<AudioSystem>().ClearHistory();
    Press(RewardPanelNames::COINS_BUTTON);
    EXPECT_EQ(Record().Coins, coins + 40);
    EXPECT_FALSE(Shown(RewardPanelNames::COINS_PANEL));
    bool bought = false;
    for (const PlayedSound& s : engine.Module<AudioSystem>().History()) bought |= s.clip == "buy";
    EXPECT_TRUE(bought);
    // The panel's button is gone; a second call finds no panel and pays nothing.
    Video().ReceiveRewardAndHideFullScreenCoinsReawrd();
    EXPECT_EQ(Record().Coins, coins + 40);

    // The quiet period: an interstitial asked for inside 20 s is dropped, one after it shows.
    Interstitial().ShowInterstitialAfterWhile(1);
    Seconds(2);
    EXPECT_EQ(InterstitialsShown(), 0);
    Seconds(18);
    EXPECT_TRUE(Video().CanShowInterstital);
    Interstitial().ShowInterstitialAfterWhile(1);
    Seconds(1.5);
    EXPECT_EQ(OnScreen(), "interstitial NetworkA network-a-interstitial");
    Seconds(5);

    // A second reward starts the quiet period again.
    WatchCoinsVideo();
    EXPECT_FALSE(Video().CanShowInterstital);
    EXPECT_TRUE(HistoryHas(Networks().NetworkA(), "load rewarded network-a-rewarded"));
}

TEST_F(RewardedVideoTest, AVideoClosedEarlyPaysNothingAndStartsNoQuietPeriod) {
    StartScene();
    Seconds(1);
    const int coins = Record().Coins;
    Press("Button_Coins_Video_Ad");
    Seconds(0.5);
    Press(VideoAdCoinsManager::BUTTON_WATCH_AD_FREE_COINS);
    Seconds(2);
    ASSERT_TRUE(Networks().CloseOverlay());
    Seconds(1);
    EXPECT_EQ(OnScreen(), "none");
    EXPECT_FALSE(Shown(RewardPanelNames::COINS_PANEL));
    EXPECT_TRUE(Video().CanShowInterstital);
    EXPECT_EQ(Record().Coins, coins);
    // The spent video is replaced: the next one plays on the same network and pays.
    EXPECT_TRUE(Video().IsRewardAdLoaded());
    WatchCoinsVideo();
    EXPECT_TRUE(Shown(RewardPanelNames::COINS_PANEL));
}

// The same on the second network, the only one of Huawei's build.
TEST_F(RewardedVideoTest, ASecondNetworkVideoClosedEarlyIsReplacedToo) {
    GameSettings::Of(engine).store = TargetStore::Huawei;
    StartScene();
    Seconds(1);
    Video().PlayVideoReward(VideoAdShow::REWARD_FREE_COINS);
    Seconds(2);
    ASSERT_EQ(OnScreen(), "rewarded NetworkB Rewarded_Android");
    ASSERT_TRUE(Networks().CloseOverlay());
    Seconds(1);
    EXPECT_FALSE(Shown(RewardPanelNames::COINS_PANEL));
    Video().PlayVideoReward(VideoAdShow::REWARD_FREE_COINS);
    Seconds(6);
    EXPECT_TRUE(Shown(RewardPanelNames::COINS_PANEL));
}

TEST_F(RewardedVideoTest, TheSleepRewardAddsFiftyCappedAtAHundredAndWakesTheCow) {
    struct Case {
        int sleep;
        int after;
    };
    for (const Case c : {Case{30, 80}, Case{70, 100}}) {
        SCOPED_TRACE(c.sleep);
        Store().SetInt(MainPrefs::PREF_SLEEP_PERCENT, c.sleep);
        Store().SetInt(MainPrefs::PREF_IS_SLEEPING, 1);
        StartScene();
        Seconds(7);  // a return home brings an interstitial after a second: let it end
        EXPECT_EQ(Shown(CowYardNames::SLEEP_VIDEO_AD_OFFER), c.sleep < 50);
        Video().PlayVideoReward(VideoAdShow::REWARD_FREE_SLEEP_PERCENT);
        Seconds(6);
        ASSERT_TRUE(Shown(RewardPanelNames::SLEEP_PANEL));
        EXPECT_EQ(Object(RewardPanelNames::SLEEP_TEXT).GetComponent<Text>()->text, "+ 50%");
        Press(RewardPanelNames::SLEEP_BUTTON);
        EXPECT_EQ(Record().SleepPercent, c.after);
        EXPECT_EQ(Store().GetInt(MainPrefs::PREF_SLEEP_PERCENT, 0), c.after) << "kept at once";
        EXPECT_FALSE(Shown(CowYardNames::SLEEP_VIDEO_AD_OFFER));
        EXPECT_TRUE(RunUntil([&] { return !Record().IsSleeping; }, 10)) << "the cow wakes up";
        Seconds(25);  // past the quiet period, before the next case's start
    }
}

struct NoVideoCase {
    TargetStore store;
    bool firstFails;
    bool secondFills;
    const char* onScreen;
    const char* hint;
};

class RewardedVideoStoreTest : public AdsTest, public ::testing::WithParamInterface<NoVideoCase> {};

// The first network first, the second as the fallback; Huawei's build has only the second, and
// its show is tried without a hint even when it has nothing.
TEST_P(RewardedVideoStoreTest, TheStoreChoosesTheNetworkAndWhetherAMissingVideoShowsTheHint) {
    const NoVideoCase& c = GetParam();
    GameSettings::Of(engine).store = c.store;
    Networks().NetworkA().SetFaults({false, c.firstFails, false});
    Networks().NetworkB().SetFillAvailable(c.secondFills);
    StartScene();
    Seconds(1);
    Video().PlayVideoReward(VideoAdShow::REWARD_FREE_COINS);
    Frames(1);
    EXPECT_EQ(OnScreen(), c.onScreen);
    EXPECT_EQ(HintText(), c.hint);
    if (c.store == TargetStore::Huawei) {
        EXPECT_TRUE(HistoryHas(Networks().NetworkB(), "show rewarded Rewarded_Android"));
        EXPECT_TRUE(Networks().NetworkA().History().empty()) << "only the second network";
    }
    if (std::string(c.onScreen) == "none") return;
    Seconds(6);
    EXPECT_TRUE(Shown(RewardPanelNames::COINS_PANEL)) << "either network pays";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RewardedVideoStoreTest,
    ::testing::Values(
        NoVideoCase{TargetStore::Default, true, false, "none", Hint::HINT_TEXT_NO_VIDEO.data()},
        NoVideoCase{TargetStore::Amazon, true, false, "none", Hint::HINT_TEXT_NO_VIDEO.data()},
        NoVideoCase{TargetStore::Default, false, true, "rewarded NetworkA network-a-rewarded", ""},
        NoVideoCase{TargetStore::Default, true, true, "rewarded NetworkB Rewarded_Android", ""},
        NoVideoCase{TargetStore::Huawei, false, false, "none", ""}));

}  // namespace
}  // namespace mb
