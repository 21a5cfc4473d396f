/*
 * Puts the ad controllers side by side on one object and passes requests from other scenes to
 * them. AdsOperations looks up its sibling at each call, so a missing controller turns a request
 * into nothing and a question into false. AfterSecondNetworkStarts lets the controllers hold back
 * second-network work until that network is up.
 */
#include "ads/ads.h"
#include "ads/ads_internal.h"

namespace mb {

// --- AdsNetworkInitialize ---

void AdsNetworkInitialize::InitNetwork() {
    Handle<AdsNetworkInitialize> self = this;
    Networks(GetEngine())
        .NetworkB()
        .Initialize({.gameId = AdIds(GetEngine()).networkB.gameId, .testMode = false},
                    [self](const AdOutcome& outcome) {
                        if (AdsNetworkInitialize* n = self.Get())
                            n->IsNetworkInitialized = outcome.ok;
                    });
}

Routine AfterSecondNetworkStarts(Engine* engine, std::function<void()> then) {
    // The coroutine takes `then` by value, so its frame keeps the callable after the caller's
    // temporary is gone.
    co_await WaitUntil([engine] { return Networks(*engine).NetworkB().IsInitialized(); });
    then();
}

// --- AdsOperations ---

void AdsOperations::PlayVideoAdFromAnotherScene(uint8_t reward) {
    if (VideoAdShow* video = GetComponent<VideoAdShow>())
        video->PlayVideoAdFromAnotherScene(reward);
}

void AdsOperations::ShowInterstitialAfterWhile(float seconds) {
    if (auto* interstitial = GetComponent<AdMobInterstitialAd>())
        interstitial->ShowInterstitialAfterWhile(seconds);
}

bool AdsOperations::IsBannerAdLoaded() const {
    const AdMobBannerAd* banner = GetComponent<AdMobBannerAd>();
    return banner != nullptr && banner->IsBannerAdLoaded;
}

bool AdsOperations::IsVideoAdLoaded() const {
    const VideoAdShow* video = GetComponent<VideoAdShow>();
    return video != nullptr && (video->IsRewardAdLoaded() || video->IsSecondNetworkReady());
}

void AddAdsComponents(GameObject& ads) {
    ads.AddComponent<AdsNetworkInitialize>();
    VideoAdShow& video = ads.AddComponent<VideoAdShow>();
    // The interstitial reads the video's quiet period through this handle, so the video is added
    // first.
    ads.AddComponent<AdMobInterstitialAd>().videoAd = &video;
    ads.AddComponent<AdMobBannerAd>();
    ads.AddComponent<AdsOperations>();
}

}  // namespace mb
