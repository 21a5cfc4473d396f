// The real main scene with the ads object it brings, on the simulated networks. A return home
// is the main scene loaded again, as a side scene does it; the ads object survives it.
#pragma once

#include "game_test.h"

#include <string>
#include <string_view>

#include "ads/ads.h"
#include "core/main_prefs.h"
#include "platform/ads/ad_networks.h"
#include "platform/engine/observables.h"
#include "yard/character_values.h"
#include "yard/main.h"
#include "yard/main_scene.h"

namespace mb {

class AdsTest : public GameTest {
  protected:
    AdsTest() : GameTest(*DateTime::FromParts(2026, 5, 4, 10, 0, 0)) {
        RegisterMainScene(engine);
        Store().SetInt(MainPrefs::PREF_RATE, 2);  // no rating prompt over the yard
    }

    // Loads the main scene and runs its start (the first start, or a return home).
    void StartScene() {
        engine.LoadSceneNow(MAIN_SCENE);
        Frames(1);
    }

    Ads& Networks() { return engine.Module<Ads>(); }
    GameObject& AdsObject() { return Object(MainPrefs::ADS); }
    VideoAdShow& Video() { return *AdsObject().GetComponent<VideoAdShow>(); }
    AdMobInterstitialAd& Interstitial() { return *AdsObject().GetComponent<AdMobInterstitialAd>(); }
    Main& Root() { return *Object(MainPrefs::CLASS_OBJECT).GetComponent<Main>(); }
    CharacterValues& Record() { return *Root().characterValues; }

    // What the overlay shows now, as the driver's `ad` query says it.
    std::string OnScreen() { return DescribeAds(Networks()); }
    int InterstitialsShown() {
        return Networks().NetworkA().ShownCount(AdKind::Interstitial) +
               Networks().NetworkB().ShownCount(AdKind::Interstitial);
    }
    std::string HintText() { return engine.Module<Observables>().Read("hint").value_or(""); }
    bool HistoryHas(const AdNetwork& network, std::string_view line) {
        for (const std::string& l : network.History())
            if (l == line) return true;
        return false;
    }

    // The coins video from the offer, watched to its end (the overlay lasts 5 s).
    void WatchCoinsVideo() {
        Press("Button_Coins_Video_Ad");
        Seconds(0.5);
        Press(VideoAdCoinsManager::BUTTON_WATCH_AD_FREE_COINS);
        Seconds(6);
    }
};

}  // namespace mb
