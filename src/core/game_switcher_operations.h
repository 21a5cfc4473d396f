// What a side scene or panel uses to reach the ads, which outlive scene loads, and to hand coins
// back to the stored balance. It finds the ads object by name whenever its object is enabled; a
// scene started without the main scene finds none, and then every ad operation does nothing.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/engine/handle.h"
#include "platform/engine/object.h"

namespace mb {

class GameSwitcherOperations : public Component {
  public:
    static constexpr std::string_view TEXT_NOT_MAIN_SCENE =
        "The game isn't called from main scene!";

    Handle<GameObject> adsObject;  // the main scene's surviving "Ads", or none

    void OnEnable() override;

    bool IsAdsObjInitialized() const { return adsObject.Alive(); }

    // --- Ads: each does nothing (or answers false) without the ads object ---
    void PlayVideoAd(uint8_t type);
    void ShowInterstitialAd(float seconds);
    bool IsBannerAdLoaded() const;
    bool IsVideoAdLoaded() const;

    // --- Coins in the settings store (not flushed: the scene's own save does that) ---
    // Adds to or takes from the stored "Coins"; a charge larger than the balance leaves 0.
    void UpdateCoins(int coinsCount, bool increase);
    void SetCoinsPref(int value);
};

}  // namespace mb
