#include "platform/ads/ad_networks.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace mb {
namespace {

constexpr float FRAME = 1.0f / 60.0f;
const char* const REWARDED = "Rewarded_Android";
const char* const INTERSTITIAL = "Interstitial_Android";

class AdsTest : public ::testing::Test {
  protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(FRAME);
    }
    // Network B initialised with a game id, as the game starts it.
    AdNetwork& ReadyB() {
        ads.NetworkB().Initialize({"1234567", false});
        Frames(1);
        EXPECT_TRUE(ads.NetworkB().IsInitialized());
        return ads.NetworkB();
    }
    void LoadNow(AdNetwork& net, AdKind kind, const char* placement) {
        if (kind == AdKind::Rewarded)
            net.LoadRewarded(placement);
        else
            net.LoadInterstitial(placement);
        Frames(1);
    }

    Engine engine;
    Ads& ads = engine.Module<Ads>();
};

TEST_F(AdsTest, ALateNetworkAnswersLoadsAndBannersAfterItsDelayInOrder) {
    AdNetwork& a = ads.NetworkA();
    a.SetLoadDelay(2);
    std::vector<std::string> events;
    a.LoadRewarded(REWARDED, [&](const AdOutcome&) { events.push_back("rewarded"); });
    a.ShowBanner("banner", BannerPosition::Top,
                 [&](const AdOutcome&) { events.push_back("banner"); });
    Frames(119);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(DescribeAds(ads, "banner"), "none");
    Frames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"rewarded", "banner"}));
    EXPECT_EQ(DescribeAds(ads, "banner"), "NetworkA banner");
}

// The driver's `ads` command: what it accepts and what it refuses (with the reason).
TEST_F(AdsTest, TheDriversAdsCommandSetsTheSimulationOrSaysWhyNot) {
    struct Case {
        std::vector<std::string> words;
        bool ok;
    };
    for (const Case& c : std::vector<Case>{{{"ads", "ready"}, true},
                                           {{"ads", "none"}, true},
                                           {{"ads", "fail", "A"}, true},
                                           {{"ads", "heal", "all"}, true},
                                           {{"ads", "late", "70"}, true},
                                           {{"ads", "consent"}, true},
                                           {{"ads", "close"}, false},  // nothing on screen
                                           {{"ads", "fail", "C"}, false},
                                           {{"ads", "late", "-1"}, false},
                                           {{"ads", "late", "nan"}, false},
                                           {{"ads", "late", "7x"}, false},
                                           {{"ads"}, false},
                                           {{"ads", "ready", "now"}, false}}) {
        std::string all;
        for (const std::string& w : c.words) all += w + " ";
        EXPECT_EQ(RunAdsCommand(ads, c.words).empty(), c.ok) << all;
    }
    RunAdsCommand(ads, {"ads", "fail", "B"});
    EXPECT_TRUE(ads.NetworkB().Faults().load);
    EXPECT_FALSE(ads.NetworkA().Faults().load);
    // A shown video closed by the command ends early: it pays nothing.
    RunAdsCommand(ads, {"ads", "late", "0"});
    RunAdsCommand(ads, {"ads", "ready"});
    ads.NetworkA().LoadRewarded(REWARDED);
    Frames(1);
    std::optional<AdShowResult> result;
    ads.NetworkA().ShowRewarded(REWARDED, [&](AdShowResult r) { result = r; });
    EXPECT_EQ(DescribeAds(ads), "rewarded NetworkA Rewarded_Android");
    EXPECT_TRUE(RunAdsCommand(ads, {"ads", "close"}).empty());
    Frames(1);
    EXPECT_EQ(result, AdShowResult::Skipped);
    EXPECT_EQ(DescribeAds(ads), "none");
}

TEST_F(AdsTest, LoadCompletesOnTheNextFrameNeverInsideTheCall) {
    AdNetwork& a = ads.NetworkA();
    std::vector<std::string> events;
    a.LoadRewarded(REWARDED, [&](const AdOutcome& o) {
        events.push_back(o.ok ? "rewarded loaded" : o.error);
        // A load asked for from inside a callback waits for the frame after.
        a.LoadInterstitial(INTERSTITIAL, [&](const AdOutcome& o2) {
            events.push_back(o2.ok ? "interstitial loaded" : o2.error);
        });
    });
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(a.IsRewardedLoaded(REWARDED));
    Frames(1);
    EXPECT_EQ(events, std::vector<std::string>{"rewarded loaded"});
    EXPECT_TRUE(a.IsRewardedLoaded(REWARDED));
    EXPECT_FALSE(a.IsInterstitialLoaded(INTERSTITIAL));
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"rewarded loaded", "interstitial loaded"}));
    EXPECT_TRUE(a.IsInterstitialLoaded(INTERSTITIAL));
    EXPECT_FALSE(a.IsRewardedLoaded("some other unit"));
}

TEST_F(AdsTest, NetworkBLoadsOnlyAfterInitialisingWithAGameId) {
    AdNetwork& b = ads.NetworkB();
    std::vector<std::string> errors;
    auto record = [&](const AdOutcome& o) { errors.push_back(o.ok ? "ok" : o.error); };
    b.LoadRewarded(REWARDED, record);
    b.Initialize({"", false}, record);
    Frames(1);
    EXPECT_EQ(errors, (std::vector<std::string>{"not initialized", "no game id"}));
    EXPECT_FALSE(b.IsInitialized());
    ReadyB();
    b.LoadRewarded(REWARDED, record);
    Frames(1);
    EXPECT_EQ(errors.back(), "ok");
    EXPECT_TRUE(b.IsRewardedLoaded(REWARDED));
}

TEST_F(AdsTest, ShowWithoutALoadedAdFails) {
    for (AdKind kind : {AdKind::Rewarded, AdKind::Interstitial}) {
        std::optional<AdShowResult> result;
        if (kind == AdKind::Rewarded)
            ads.NetworkA().ShowRewarded(REWARDED, [&](AdShowResult r) { result = r; });
        else
            ads.NetworkA().ShowInterstitial(INTERSTITIAL, [&](AdShowResult r) { result = r; });
        EXPECT_FALSE(result.has_value());
        EXPECT_FALSE(ads.ActiveOverlay().has_value());
        Frames(1);
        EXPECT_EQ(result, AdShowResult::Failed);
    }
    EXPECT_EQ(ads.NetworkA().ShownCount(AdKind::Rewarded), 0);
}

// Both kinds and both networks: the overlay runs its length in game time, then reports
// Completed; closing it early reports Skipped. Either way the ad is used up.
TEST_F(AdsTest, ShownAdRunsItsLengthOrEndsEarlyWhenClosed) {
    ads.SetTiming({/*rewardedSeconds=*/5, /*interstitialSeconds=*/2, 3, 0});
    ReadyB();
    const struct {
        AdNetwork* net;
        AdKind kind;
        const char* placement;
        int frames;  // the length at 60 frames per second
    } cases[] = {
        {&ads.NetworkA(), AdKind::Rewarded, "unit-r", 300},
        {&ads.NetworkB(), AdKind::Rewarded, REWARDED, 300},
        {&ads.NetworkA(), AdKind::Interstitial, "unit-i", 120},
        {&ads.NetworkB(), AdKind::Interstitial, INTERSTITIAL, 120},
    };
    for (const auto& c : cases) {
        for (bool closeEarly : {false, true}) {
            SCOPED_TRACE(c.net->Name() +
                         (c.kind == AdKind::Rewarded ? " rewarded" : " interstitial") +
                         (closeEarly ? " closed early" : ""));
            LoadNow(*c.net, c.kind, c.placement);
            std::optional<AdShowResult> result;
            auto done = [&](AdShowResult r) { result = r; };
            if (c.kind == AdKind::Rewarded)
                c.net->ShowRewarded(c.placement, done);
            else
                c.net->ShowInterstitial(c.placement, done);
            std::optional<AdOverlay> overlay = ads.ActiveOverlay();
            ASSERT_TRUE(overlay.has_value());
            EXPECT_EQ(overlay->kind, c.kind == AdKind::Rewarded ? AdOverlayKind::Rewarded
                                                                : AdOverlayKind::Interstitial);
            EXPECT_EQ(overlay->network, c.net->Name());
            EXPECT_FLOAT_EQ(overlay->secondsLeft, c.frames / 60.0f);
            EXPECT_TRUE(overlay->canClose);
            EXPECT_FALSE(c.kind == AdKind::Rewarded ? c.net->IsRewardedLoaded(c.placement)
                                                    : c.net->IsInterstitialLoaded(c.placement));
            if (closeEarly) {
                Frames(c.frames / 2);
                ASSERT_TRUE(ads.CloseOverlay());
                EXPECT_FALSE(result.has_value());
                Frames(1);
                EXPECT_EQ(result, AdShowResult::Skipped);
                continue;
            }
            Frames(c.frames - 1);
            ASSERT_TRUE(ads.ActiveOverlay().has_value());
            EXPECT_NEAR(ads.ActiveOverlay()->secondsLeft, 1 / 60.0f, 1e-3);
            Frames(1);
            EXPECT_FALSE(ads.ActiveOverlay().has_value());
            Frames(1);
            EXPECT_EQ(result, AdShowResult::Completed);
        }
    }
    EXPECT_EQ(ads.NetworkA().ShownCount(AdKind::Rewarded), 2);
    EXPECT_EQ(ads.NetworkB().ShownCount(AdKind::Interstitial), 2);
}

TEST_F(AdsTest, OneOverlayAtATimeAndClosingWaitsForTheCloseDelay) {
    ads.SetTiming({5, 5, 3, /*closeAfterSeconds=*/1});
    LoadNow(ads.NetworkA(), AdKind::Rewarded, REWARDED);
    LoadNow(ads.NetworkA(), AdKind::Interstitial, INTERSTITIAL);
    std::optional<AdShowResult> first, second;
    ads.NetworkA().ShowRewarded(REWARDED, [&](AdShowResult r) { first = r; });
    ads.NetworkA().ShowInterstitial(INTERSTITIAL, [&](AdShowResult r) { second = r; });
    EXPECT_FALSE(ads.ActiveOverlay()->canClose);
    EXPECT_FALSE(ads.CloseOverlay());
    Frames(1);
    EXPECT_EQ(second, AdShowResult::Failed);
    EXPECT_TRUE(ads.NetworkA().IsInterstitialLoaded(INTERSTITIAL));  // refused, not used up
    Frames(60);
    EXPECT_TRUE(ads.ActiveOverlay()->canClose);
    EXPECT_TRUE(ads.CloseOverlay());
    Frames(1);
    EXPECT_EQ(first, AdShowResult::Skipped);
}

TEST_F(AdsTest, NoFillFailsLoadsOfBothNetworksAndDropsLoadedAds) {
    ReadyB();
    LoadNow(ads.NetworkA(), AdKind::Rewarded, REWARDED);
    ads.SetFillAvailable(false);
    EXPECT_FALSE(ads.NetworkA().IsRewardedLoaded(REWARDED));
    std::vector<std::string> errors;
    auto record = [&](const AdOutcome& o) { errors.push_back(o.ok ? "ok" : o.error); };
    ads.NetworkA().LoadRewarded(REWARDED, record);
    ads.NetworkB().LoadInterstitial(INTERSTITIAL, record);
    ads.NetworkA().ShowBanner("banner", BannerPosition::Top, record);
    Frames(1);
    EXPECT_EQ(errors, (std::vector<std::string>(3, "no fill")));
    EXPECT_FALSE(ads.NetworkB().IsInterstitialLoaded(INTERSTITIAL));
    EXPECT_FALSE(ads.NetworkA().Banner()->visible);

    ads.SetFillAvailable(true);
    ads.NetworkB().LoadInterstitial(INTERSTITIAL, record);
    Frames(1);
    EXPECT_EQ(errors.back(), "ok");
}

TEST_F(AdsTest, InjectedFaultsFailLikeTheSdks) {
    AdNetwork& a = ads.NetworkA();
    std::vector<std::string> errors;
    auto record = [&](const AdOutcome& o) { errors.push_back(o.ok ? "ok" : o.error); };
    a.SetFaults({/*initialize=*/true, /*load=*/true, /*show=*/false});
    a.Initialize({}, record);
    a.LoadRewarded(REWARDED, record);
    Frames(1);
    EXPECT_EQ(errors, (std::vector<std::string>{"initialization failed", "internal error"}));
    EXPECT_FALSE(a.IsInitialized());

    a.SetFaults({});
    LoadNow(a, AdKind::Rewarded, REWARDED);
    a.SetFaults({false, false, /*show=*/true});
    std::optional<AdShowResult> result;
    a.ShowRewarded(REWARDED, [&](AdShowResult r) { result = r; });
    EXPECT_FALSE(ads.ActiveOverlay().has_value());
    Frames(1);
    EXPECT_EQ(result, AdShowResult::Failed);
    EXPECT_FALSE(a.IsRewardedLoaded(REWARDED));
}

TEST_F(AdsTest, BannerShowsOnceLoadedAndAnswersForAReplacedOneAreDropped) {
    AdNetwork& b = ReadyB();
    int oldAnswers = 0;
    b.ShowBanner("old", BannerPosition::Top, [&](const AdOutcome&) { ++oldAnswers; });
    std::optional<AdOutcome> loaded;
    b.ShowBanner("Banner_Android", BannerPosition::Top, [&](const AdOutcome& o) { loaded = o; });
    ASSERT_TRUE(b.Banner().has_value());
    EXPECT_FALSE(b.Banner()->visible);
    Frames(1);
    EXPECT_EQ(oldAnswers, 0);
    ASSERT_TRUE(loaded && loaded->ok);
    EXPECT_EQ(b.Banner()->placement, "Banner_Android");
    EXPECT_EQ(b.Banner()->position, BannerPosition::Top);
    EXPECT_TRUE(b.Banner()->visible);
    b.HideBanner();
    EXPECT_FALSE(b.Banner()->visible);
    b.DestroyBanner();
    EXPECT_FALSE(b.Banner().has_value());
}

TEST_F(AdsTest, ConsentFlowWhereConsentIsRequired) {
    AdConsent& consent = ads.Consent();
    consent.SetRequired(true);
    EXPECT_EQ(consent.Status(), ConsentStatus::Unknown);
    EXPECT_FALSE(consent.CanRequestAds());
    std::vector<std::string> events;
    auto record = [&](const char* what) {
        return [&events, what](const AdOutcome& o) {
            events.push_back(std::string(what) + (o.ok ? " ok" : " " + o.error));
        };
    };
    consent.RequestInfoUpdate(record("update"));
    EXPECT_FALSE(consent.IsFormAvailable());
    Frames(1);
    EXPECT_EQ(consent.Status(), ConsentStatus::Required);
    EXPECT_TRUE(consent.IsFormAvailable());
    EXPECT_FALSE(consent.CanRequestAds());

    consent.LoadAndShowFormIfRequired(record("form"));
    ASSERT_TRUE(ads.ActiveOverlay().has_value());
    EXPECT_EQ(ads.ActiveOverlay()->kind, AdOverlayKind::ConsentForm);
    EXPECT_TRUE(ads.CloseOverlay());
    EXPECT_EQ(consent.Status(), ConsentStatus::Obtained);
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"update ok", "form ok"}));
    EXPECT_TRUE(consent.CanRequestAds());

    // A later update keeps the consent given; nothing more to show.
    consent.RequestInfoUpdate(record("update"));
    Frames(1);
    EXPECT_EQ(consent.Status(), ConsentStatus::Obtained);
    consent.LoadAndShowFormIfRequired(record("form"));
    EXPECT_FALSE(ads.ActiveOverlay().has_value());

    // After a reset the form comes again, and a player who leaves it alone answers in time.
    consent.Reset();
    EXPECT_EQ(consent.Status(), ConsentStatus::Unknown);
    consent.RequestInfoUpdate();
    Frames(1);
    consent.ShowForm();
    Frames(static_cast<int>(ads.Timing().consentFormSeconds * 60));
    EXPECT_FALSE(ads.ActiveOverlay().has_value());
    EXPECT_EQ(consent.Status(), ConsentStatus::Obtained);
}

TEST_F(AdsTest, ConsentFlowWhereNotRequiredOrTheUpdateFails) {
    AdConsent& consent = ads.Consent();
    std::vector<std::string> events;
    auto record = [&](const AdOutcome& o) { events.push_back(o.ok ? "ok" : o.error); };
    consent.SetUpdateFails(true);
    consent.RequestInfoUpdate(record);
    Frames(1);
    EXPECT_EQ(consent.Status(), ConsentStatus::Unknown);
    consent.SetUpdateFails(false);
    consent.RequestInfoUpdate(record);
    Frames(1);
    EXPECT_EQ(consent.Status(), ConsentStatus::NotRequired);
    EXPECT_TRUE(consent.CanRequestAds());
    EXPECT_FALSE(consent.IsFormAvailable());
    consent.LoadAndShowFormIfRequired(record);
    consent.ShowForm(record);
    EXPECT_FALSE(ads.ActiveOverlay().has_value());
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"consent information could not be updated", "ok",
                                                "ok", "no consent form available"}));
}

}  // namespace
}  // namespace mb
