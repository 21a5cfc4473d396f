/*
 * Refreshes the ads after an absence and runs the consent request. Losing focus stamps the time,
 * and gaining it compares the clock with that stamp to decide on ReInitAds. Consent is a chain of
 * two calls: the form is asked for only after the information update has succeeded.
 */
#include "ads/ads.h"
#include "ads/ads_internal.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"

namespace mb {

// --- AdsLoseFocus ---

void AdsLoseFocus::Initialize() {
    lastLoseFocus_ = GetEngine().Module<Runtime>().Now();
    IsAllComponentsLoaded = true;
}

void AdsLoseFocus::OnApplicationFocus(bool hasFocus) {
    if (!IsAllComponentsLoaded) return;
    const DateTime now = GetEngine().Module<Runtime>().Now();
    if (!hasFocus) {
        lastLoseFocus_ = now;
        return;
    }
    const double minutes = (now - lastLoseFocus_).TotalMinutes();
    // Away for 59 seconds gives about 0.98 and changes nothing; 60 seconds gives 1 and
    // re-initialises. A negative result means the clock went back, so the real absence is unknown.
    if (minutes < 0 || minutes >= 1) ReInitAds();
}

void AdsLoseFocus::ReInitAds() {
    if (AdMobBannerAd* b = banner.Get()) b->Initialize();
    if (AdMobInterstitialAd* i = interstitial.Get()) i->Initialize();
    if (VideoAdShow* v = videoAd.Get()) v->Initialize();
}

// --- AdMobGDPR ---

void AdMobGDPR::InitGDPRMessage() {
    Engine* engine = &GetEngine();
    Networks(*engine).Consent().RequestInfoUpdate([engine](const AdOutcome& update) {
        if (!update.ok) {
            Log("{}{}", TEXT_GDPR, update.error);
            return;
        }
        Networks(*engine).Consent().LoadAndShowFormIfRequired([](const AdOutcome& dismissed) {
            if (!dismissed.ok) Log("{}{}", TEXT_GDPR, dismissed.error);
        });
    });
}

void AdMobGDPR::ResetGDPR() {
    Networks(GetEngine()).Consent().Reset();
}

}  // namespace mb
