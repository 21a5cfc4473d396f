// What any scene may ask of the ads, which live on the object "Ads" that the first main scene
// brings and every scene load keeps. The ads folder puts the one implementation on that object;
// scenes reach it by looking the object up, so a side scene needs nothing above core. A scene
// started without the main scene finds no ads: then there are no ads to ask for.
#pragma once

#include <cstdint>

#include "platform/engine/engine.h"
#include "platform/engine/object.h"

namespace mb {

// What a finished rewarded video pays.
struct RewardKinds {
    RewardKinds() = delete;
    static constexpr uint8_t REWARD_FREE_COINS = 0;
    static constexpr uint8_t REWARD_FREE_SLEEP_PERCENT = 1;
    static constexpr uint8_t REWARD_PZ_FREE_HINT = 2;
};

class AdRequests {
  public:
    // A rewarded video of `reward`'s kind, without the main scene's "no video" hint.
    virtual void PlayVideoAdFromAnotherScene(uint8_t reward) = 0;
    // An interstitial after `seconds`, if the pacing rules allow one then.
    virtual void ShowInterstitialAfterWhile(float seconds) = 0;
    virtual bool IsBannerAdLoaded() const = 0;
    // Either network has a rewarded video ready.
    virtual bool IsVideoAdLoaded() const = 0;

  protected:
    ~AdRequests() = default;
};

// The requests of the active "Ads" object, or null when there is none.
AdRequests* FindAdRequests(const Engine& engine);
AdRequests* AdRequestsOn(GameObject* ads);

}  // namespace mb
