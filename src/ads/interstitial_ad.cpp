/*
 * Loads interstitials ahead of time and spaces out their showing. Initialize and Update ask for a
 * load, whose answer sets a ready flag; ShowInterstitialAfterWhile waits and then shows the ad if
 * the pacing allows it. Show sets isRequestInterstitialLoad, which starts the pacing minute, and
 * Update counts it, asks for the next ad and clears the flag.
 */
#include "ads/ads.h"
#include "ads/ads_internal.h"
#include "platform/engine/log.h"

namespace mb {

void AdMobInterstitialAd::Initialize() {
    if (OnlySecondNetwork(GetEngine()))
        StartRoutine(
            AfterSecondNetworkStarts(&GetEngine(), [self = Handle<AdMobInterstitialAd>(this)] {
                if (AdMobInterstitialAd* a = self.Get()) a->LoadSecondNetworkInterstitial();
            }));
    else if (!IsInterstitialAdReady())
        RequestInterstitial();
    IsAdInitialized = true;
    isRequestInterstitialLoad = false;
}

void AdMobInterstitialAd::LoadSecondNetworkInterstitial() {
    Handle<AdMobInterstitialAd> self = this;
    Networks(GetEngine())
        .NetworkB()
        .LoadInterstitial(AdIds(GetEngine()).networkB.interstitialPlacementId,
                          [self](const AdOutcome& outcome) {
                              if (AdMobInterstitialAd* a = self.Get(); a && outcome.ok)
                                  a->secondNetworkReady_ = true;
                          });
}

bool AdMobInterstitialAd::IsInterstitialAdReady() const {
    Engine& engine = GetEngine();
    if (OnlySecondNetwork(engine)) return secondNetworkReady_;
    // The flag stays set after a show until the next request clears it, so the network is also
    // asked whether it still holds an ad.
    return firstNetworkAdLoaded_ && Networks(engine).NetworkA().IsInterstitialLoaded(
                                        AdIds(engine).networkA.interstitialUnitId);
}

// A failed load is not retried until the next request.
void AdMobInterstitialAd::RequestInterstitial() {
    firstNetworkAdLoaded_ = false;
    const NetworkAConfig& ids = AdIds(GetEngine()).networkA;
    Handle<AdMobInterstitialAd> self = this;
    Networks(GetEngine())
        .NetworkA()
        .LoadInterstitial(
            ids.interstitialUnitId,
            [self](const AdOutcome& outcome) {
                if (AdMobInterstitialAd* a = self.Get(); a && outcome.ok)
                    a->firstNetworkAdLoaded_ = true;
            },
            ids.keyword);
}

void AdMobInterstitialAd::ShowInterstitialAfterWhile(float seconds) {
    StartRoutine(IShowAfter(seconds));
}

Routine AdMobInterstitialAd::IShowAfter(float seconds) {
    co_await WaitSeconds(seconds);
    // The conditions are read after the wait, not when the call was made, so a reward paid during
    // the delay also stops the ad.
    const VideoAdShow* video = videoAd.Get();
    const bool quiet = video != nullptr && !video->CanShowInterstital;
    if (isRequestInterstitialLoad || quiet || !IsInterstitialAdReady()) co_return;
    Show();
}

void AdMobInterstitialAd::Show() {
    Engine& engine = GetEngine();
    Ads& ads = Networks(engine);
    if (OnlySecondNetwork(engine)) {
        ads.NetworkB().ShowInterstitial(AdIds(engine).networkB.interstitialPlacementId, {});
        isRequestInterstitialLoad = true;
        return;
    }
    const std::string& unit = AdIds(engine).networkA.interstitialUnitId;
    if (!ads.NetworkA().IsInterstitialLoaded(unit)) {
        Log("{}", TEXT_NOT_READY);
        return;
    }
    // The minute runs from the attempt: the callback below does not clear this flag when the show
    // fails.
    isRequestInterstitialLoad = true;
    Handle<AdMobInterstitialAd> self = this;
    ads.NetworkA().ShowInterstitial(unit, [self](AdShowResult result) {
        AdMobInterstitialAd* a = self.Get();
        // A failed show has no closing to report, so the closed event is not raised and the app's
        // sound is left as it is.
        if (a == nullptr || result == AdShowResult::Failed) return;
        a->OnAdClosedEvent.Emit();
        Networks(a->GetEngine()).NetworkA().SetAppAudioMuted(false);
    });
    // The callback tells only how the show ended, so the opening is recognised by an interstitial
    // overlay being up right after the call.
    if (ads.ActiveOverlay() && ads.ActiveOverlay()->kind == AdOverlayKind::Interstitial)
        OnAdOpeningEvent.Emit();
}

// At most one interstitial a minute: the next is only loaded when the minute is over.
void AdMobInterstitialAd::Update() {
    if (!isRequestInterstitialLoad) return;
    TimerRequest += GetEngine().DeltaTime();
    // The limit itself is not enough: with frames of half a second, frame 120 gives exactly 60 and
    // frame 121 ends the minute at 60.5.
    if (TimerRequest > REQUEST_AD_DELAY) {
        if (OnlySecondNetwork(GetEngine()))
            LoadSecondNetworkInterstitial();
        else
            RequestInterstitial();
        // Back to zero, so that the next show counts a full minute.
        TimerRequest = 0;
        isRequestInterstitialLoad = false;
    }
}

}  // namespace mb
