/*
 * Pins down when an interstitial may show: not at the first start, a second after a return home,
 * at most once a minute and not within 20 s of a rewarded video. The tests stop simulated time
 * around these limits, then read the overlay, the count of interstitials shown or the network's
 * history of loads and shows. A second StartScene is the return home, and the ads object carries
 * its timing across it. The last tests cover the restart of the ads after a long absence and the
 * consent form.
 */
#include "ads_fixture.h"

#include "core/game_config.h"

namespace mb {
namespace {

struct StoreCase {
    TargetStore store;
    const char* banner;
    const char* interstitial;
};

class InterstitialStoreTest : public AdsTest, public ::testing::WithParamInterface<StoreCase> {};

// The store picks the network, so it is set before the first start. That start is watched for 3 s,
// well past the one-second wait, which the checks at 0.9 s and 1.1 s after the return enclose.
TEST_P(InterstitialStoreTest, NoneAtTheFirstStartAndOneASecondAfterEveryReturnHome) {
    GameSettings::Of(engine).store = GetParam().store;
    StartScene();
    Seconds(3);
    EXPECT_EQ(DescribeAds(Networks(), "banner"), GetParam().banner);
    EXPECT_EQ(InterstitialsShown(), 0);
    StartScene();
    Seconds(0.9);
    EXPECT_EQ(OnScreen(), "none");
    Seconds(0.2);
    EXPECT_EQ(OnScreen(), GetParam().interstitial);
}

INSTANTIATE_TEST_SUITE_P(
    Stores, InterstitialStoreTest,
    ::testing::Values(StoreCase{TargetStore::Default, "NetworkA network-a-banner",
                                "interstitial NetworkA network-a-interstitial"},
                      StoreCase{TargetStore::Amazon, "NetworkA network-a-banner",
                                "interstitial NetworkA network-a-interstitial"},
                      StoreCase{TargetStore::Huawei, "NetworkB Banner_Android",
                                "interstitial NetworkB Interstitial_Android"}));

class InterstitialTest : public AdsTest {};

TEST_F(InterstitialTest, AtMostOneAMinuteAndTheNextLoadedOnlyWhenTheMinuteIsOver) {
    StartScene();
    Seconds(1);
    StartScene();
    Seconds(1.1);
    ASSERT_EQ(InterstitialsShown(), 1);
    // Counted after the show, so an unchanged size later proves that nothing was loaded or shown
    // in between.
    const size_t loads = Networks().NetworkA().History().size();
    // Times from the show: about 29 s at this return home, 31 s at the checks that find nothing
    // loaded, 61 s when the next one is ready.
    Seconds(29);  // home from the coop 30 s after the interstitial
    StartScene();
    Seconds(2);
    EXPECT_EQ(InterstitialsShown(), 1);
    EXPECT_FALSE(Interstitial().IsInterstitialAdReady()) << "no new load inside the minute";
    EXPECT_EQ(Networks().NetworkA().History().size(), loads);
    Seconds(30);  // the minute is over: the next one is loaded
    EXPECT_TRUE(Interstitial().IsInterstitialAdReady());
    StartScene();
    Seconds(1.1);
    EXPECT_EQ(InterstitialsShown(), 2);
    // Interstitial requests carry the targeting keyword, rewarded ones none.
    EXPECT_TRUE(
        HistoryHas(Networks().NetworkA(), "load interstitial network-a-interstitial keyword=game"));
    EXPECT_TRUE(HistoryHas(Networks().NetworkA(), "load rewarded network-a-rewarded"));
}

// The ask after the return home finds nothing to show and is forgotten: a load that succeeds later
// does not bring it back within the 5 s watched.
TEST_F(InterstitialTest, ARequestThatFailsARuleIsDroppedNotDeferred) {
    StartScene();
    Seconds(1);
    Networks().NetworkA().SetFillAvailable(false);  // nothing loaded when the second is over
    StartScene();
    Seconds(1.1);
    EXPECT_EQ(OnScreen(), "none");
    Networks().NetworkA().SetFillAvailable(true);
    Interstitial().RequestInterstitial();
    Seconds(5);
    EXPECT_EQ(InterstitialsShown(), 0);
}

struct WakeCase {
    double secondsAfterReward;
    int interstitials;
};

class InterstitialWakeTest : public AdsTest, public ::testing::WithParamInterface<WakeCase> {};

// The cow asks for one a second after she is awake; a rewarded video keeps them away 20 s.
TEST_P(InterstitialWakeTest, WakingTheCowAfterARewardedVideo) {
    // Stored before the start so that the scene comes up with the cow asleep and Button_Sleep
    // wakes her.
    Store().SetInt(MainPrefs::PREF_SLEEP_PERCENT, 30);
    Store().SetInt(MainPrefs::PREF_IS_SLEEPING, 1);
    StartScene();
    Seconds(1);
    Video().PlayVideoReward(VideoAdShow::REWARD_FREE_COINS);
    // The flag falls when the reward is earned, so secondsAfterReward counts from about there.
    // With 10 s the cow's ask still lands inside the 20 s and is dropped; with 25 s it shows.
    ASSERT_TRUE(RunUntil([&] { return !Video().CanShowInterstital; }, 10));
    Press(RewardPanelNames::COINS_BUTTON);
    Seconds(GetParam().secondsAfterReward);
    Press("Button_Sleep");
    ASSERT_TRUE(RunUntil([&] { return !Record().IsSleeping; }, 10));
    Seconds(1.1);
    EXPECT_EQ(InterstitialsShown(), GetParam().interstitials);
}

INSTANTIATE_TEST_SUITE_P(Delays, InterstitialWakeTest,
                         ::testing::Values(WakeCase{10, 0}, WakeCase{25, 1}));

// The cow is awake here, so the button puts her to sleep; the checks at 1.8 s and 2.2 s enclose
// the wait.
TEST_F(InterstitialTest, TheCowFallingAsleepAsksForOneAfterTwoSeconds) {
    StartScene();
    Seconds(1);
    Press("Button_Sleep");
    Seconds(1.8);
    EXPECT_EQ(OnScreen(), "none");
    Seconds(0.4);
    EXPECT_EQ(OnScreen(), "interstitial NetworkA network-a-interstitial");
}

struct AwayCase {
    double seconds;
    bool reinitialised;
};

class AdsFocusTest : public AdsTest, public ::testing::WithParamInterface<AwayCase> {};

TEST_P(AdsFocusTest, ALongAbsenceReinitialisesTheAdsAndReplacesTheBanner) {
    StartScene();
    Seconds(2);
    // A copy, because its size must go on marking where the lines added by the return begin.
    const std::vector<std::string> before = Networks().NetworkA().History();
    engine.SendApplicationFocus(false);
    // Only the clock jumps: 30 s and 59 s away change nothing, 120 s starts the ads again, and so
    // does a clock set back by 90 s.
    engine.Module<Runtime>().MoveClock(GetParam().seconds);
    engine.SendApplicationFocus(true);
    Frames(2);
    const std::vector<std::string>& after = Networks().NetworkA().History();
    const std::vector<std::string> added(after.begin() + static_cast<long>(before.size()),
                                         after.end());
    if (!GetParam().reinitialised) {
        EXPECT_TRUE(added.empty());
        return;
    }
    // Banner, interstitial and video, in this order; the new banner view replaces the old.
    const std::vector<std::string> expected{"initialize", "destroy banner",
                                            "show banner network-a-banner keyword=game",
                                            "load rewarded network-a-rewarded"};
    EXPECT_EQ(added, expected) << "the interstitial is still loaded, so it is not asked again";
    EXPECT_EQ(DescribeAds(Networks(), "banner"), "NetworkA network-a-banner");
}

INSTANTIATE_TEST_SUITE_P(Absences, AdsFocusTest,
                         ::testing::Values(AwayCase{30, false}, AwayCase{59, false},
                                           AwayCase{120, true}, AwayCase{-90, true}));

// The form comes up only if consent is required and the update succeeds; a failed update leaves
// the screen empty even when consent is required.
struct ConsentCase {
    bool required;
    bool updateFails;
    const char* onScreen;
};

class ConsentTest : public AdsTest, public ::testing::WithParamInterface<ConsentCase> {};

// The game neither waits for the answer nor reads it: the banner is asked for in the same start.
TEST_P(ConsentTest, ConsentIsAskedAtStartWhileTheAdsStartAtOnce) {
    Networks().Consent().SetRequired(GetParam().required);
    Networks().Consent().SetUpdateFails(GetParam().updateFails);
    StartScene();
    // Already true after the single frame of StartScene, before the form is answered.
    EXPECT_TRUE(HistoryHas(Networks().NetworkA(), "show banner network-a-banner keyword=game"));
    Frames(3);
    EXPECT_EQ(OnScreen(), GetParam().onScreen);
    if (GetParam().required && !GetParam().updateFails) {
        ASSERT_TRUE(Networks().CloseOverlay());
        Frames(2);
        EXPECT_EQ(Networks().Consent().Status(), ConsentStatus::Obtained);
        StartScene();
        // Three frames are too few for the return-home interstitial, which waits a second, so an
        // empty screen here means no second form.
        Frames(3);
        EXPECT_EQ(OnScreen(), "none") << "asked once it is given";
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, ConsentTest,
                         ::testing::Values(ConsentCase{false, false, "none"},
                                           ConsentCase{true, false, "consent NetworkA consent"},
                                           ConsentCase{true, true, "none"}));

}  // namespace
}  // namespace mb
