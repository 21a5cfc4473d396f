/*
 * Puts a banner at the top of the screen and notes when one has loaded. Initialize picks the
 * network by store: the second is waited for, the first is asked at once. On both paths a good
 * answer sets IsBannerAdLoaded, which AdsOperations reports to other scenes.
 */
#include "ads/ads.h"
#include "ads/ads_internal.h"
#include "platform/engine/log.h"

namespace mb {

void AdMobBannerAd::Initialize() {
    Engine& engine = GetEngine();
    if (OnlySecondNetwork(engine)) {
        // The wait can outlast this component, so the callback holds a handle instead of `this`
        // and does nothing once the component is gone.
        StartRoutine(AfterSecondNetworkStarts(&engine, [self = Handle<AdMobBannerAd>(this)] {
            if (AdMobBannerAd* b = self.Get()) b->ShowSecondNetworkBanner();
        }));
        return;
    }
    // The banner is asked for without waiting for the SDK's start, as the SDK allows.
    Networks(engine).NetworkA().Initialize({});
    RequestBanner();
}

// The second network's banner at the top; its click, hide and show answers need nothing.
void AdMobBannerAd::ShowSecondNetworkBanner() {
    Engine* engine = &GetEngine();
    Handle<AdMobBannerAd> self = this;
    Networks(*engine).NetworkB().ShowBanner(AdIds(*engine).networkB.bannerPlacementId,
                                            BannerPosition::Top, [self](const AdOutcome& outcome) {
                                                AdMobBannerAd* b = self.Get();
                                                if (b == nullptr) return;
                                                if (outcome.ok)
                                                    b->IsBannerAdLoaded = true;
                                                else
                                                    Log("{}{}", TEXT_BANNER_ERROR, outcome.error);
                                            });
}

void AdMobBannerAd::RequestBanner() {
    Engine& engine = GetEngine();
    AdNetwork& network = Networks(engine).NetworkA();
    // Initialize runs again after a long absence, so a view from the earlier call may still be
    // there and has to go before a new one is asked for.
    if (network.Banner()) network.DestroyBanner();
    const NetworkAConfig& ids = AdIds(engine).networkA;
    Handle<AdMobBannerAd> self = this;
    network.ShowBanner(
        ids.bannerUnitId, BannerPosition::Top,
        [self](const AdOutcome& outcome) {
            if (AdMobBannerAd* b = self.Get(); b && outcome.ok) b->IsBannerAdLoaded = true;
        },
        ids.keyword);
}

}  // namespace mb
