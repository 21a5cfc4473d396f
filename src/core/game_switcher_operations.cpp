/*
 * Lets a side scene ask for ads and change the stored coins without holding any main-scene
 * manager. OnEnable keeps a handle to the ads object, and every ad call fetches the AdRequests
 * component through it again before forwarding. The coin methods need no ads object: they read and
 * write the settings store directly.
 */
#include "core/game_switcher_operations.h"

#include <algorithm>

#include "core/ad_requests.h"
#include "core/main_prefs.h"
#include "core/stored_numbers.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/store/prefs.h"

namespace mb {

void GameSwitcherOperations::OnEnable() {
    GameObject* ads = GetEngine().Find(MainPrefs::ADS);
    // Stored even when null, so enabling again replaces an earlier handle.
    adsObject = ads;
    if (ads == nullptr) Log("{}", TEXT_NOT_MAIN_SCENE);
}

void GameSwitcherOperations::PlayVideoAd(uint8_t type) {
    if (AdRequests* ads = AdRequestsOn(adsObject.Get())) ads->PlayVideoAdFromAnotherScene(type);
}

void GameSwitcherOperations::ShowInterstitialAd(float seconds) {
    if (AdRequests* ads = AdRequestsOn(adsObject.Get())) ads->ShowInterstitialAfterWhile(seconds);
}

bool GameSwitcherOperations::IsBannerAdLoaded() const {
    const AdRequests* ads = AdRequestsOn(adsObject.Get());
    return ads != nullptr && ads->IsBannerAdLoaded();
}

bool GameSwitcherOperations::IsVideoAdLoaded() const {
    const AdRequests* ads = AdRequestsOn(adsObject.Get());
    return ads != nullptr && ads->IsVideoAdLoaded();
}

void GameSwitcherOperations::UpdateCoins(int coinsCount, bool increase) {
    const int stored = GetEngine().Module<Prefs>().GetInt(MainPrefs::PREF_COINS, 0);
    // Widened before the minus sign, because negating the lowest int would overflow.
    const int64_t delta = increase ? int64_t{coinsCount} : -int64_t{coinsCount};
    // With 30 stored, a charge of 50 gives -20, which becomes 0.
    SetCoinsPref(std::max(SaturatingAdd(stored, delta), 0));
}

void GameSwitcherOperations::SetCoinsPref(int value) {
    GetEngine().Module<Prefs>().SetInt(MainPrefs::PREF_COINS, value);
}

}  // namespace mb
