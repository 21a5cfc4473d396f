// The game's ads on top of the two simulated networks: rewarded videos and what they pay, the
// interstitials and their pacing, the banner, the second network's start and the consent request.
// The controllers sit on the object "Ads", which the first main scene brings and every scene
// load keeps, so their state (initialised, loaded, the pacing timers) lasts the whole run; the
// main scene hands them its reward panels at every start. Other scenes reach them only through
// core's AdRequests. The network is chosen by the store: Huawei's build has only the second
// network; the others use the first for everything and the second as the videos' fallback.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/ad_requests.h"
#include "core/signal.h"
#include "outreach/app_store.h"
#include "platform/engine/canvas.h"
#include "platform/engine/clock.h"
#include "platform/engine/handle.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace mb {

class EventsManager;

// --- Second network ---

class AdsNetworkInitialize : public Component {
  public:
    bool IsNetworkInitialized = false;
    // Starts the second network with the configured game id (test mode off); its answer sets
    // or clears IsNetworkInitialized.
    void InitNetwork();
};

// --- Rewarded video ---

class VideoAdShow : public Component {
  public:
    static constexpr uint8_t REWARD_FREE_COINS = RewardKinds::REWARD_FREE_COINS;
    static constexpr uint8_t REWARD_FREE_SLEEP_PERCENT = RewardKinds::REWARD_FREE_SLEEP_PERCENT;
    static constexpr uint8_t REWARD_PZ_FREE_HINT = RewardKinds::REWARD_PZ_FREE_HINT;
    static constexpr int SLEEP_REWARD_VALUE = 50;
    static constexpr float REQUEST_AD_DELAY = 20;  // the quiet period after a reward
    static constexpr std::string_view PATTERN_COINS_PLUS = "+ {0}";
    static constexpr std::string_view PATTERN_SLEEP_PLUS = "+ {0}%";

    bool IsAdInitialized = false;
    uint8_t RewardType = REWARD_FREE_COINS;
    // False through the quiet period after a reward; `timer` counts it.
    bool CanShowInterstital = true;
    float timer = 0;

    // The newest main scene's panels and root, handed over at its every start.
    Handle<GameObject> rewardFullScreenObj;
    Handle<Text> textRewardValue;
    Handle<GameObject> rewardFullScreenSleepObj;
    Handle<Text> textRewardSleepValue;
    Handle<GameObject> main;
    // Hides the sleep-video offer and wakes the cow; set by the main scene with the panels.
    std::function<void()> wakeCow;

    void Initialize();
    void PlayVideoReward(uint8_t reward);
    void PlayVideoAdFromAnotherScene(uint8_t reward);
    // A first-network video is loaded and can be shown.
    bool IsRewardAdLoaded() const;
    bool IsSecondNetworkReady() const { return secondNetworkReady_; }

    // The panels' buttons: each pays only while its panel shows, so a reward is paid once.
    void ReceiveRewardAndHideFullScreenCoinsReawrd();
    void ReceiveRewardAndHideFullScreenSleepReawrd();

    void Update() override;  // the quiet period

  private:
    void Play(uint8_t reward, bool withHint);
    // Hides the panel and gives the main root to pay into; null if the panel was not showing.
    GameObject* TakeReward(const Handle<GameObject>& panel);
    void RequestRewardedAd();
    void GiveReward();
    void LoadSecondNetworkVideo();
    GameObject* MainRoot();

    bool firstNetworkAdLoaded_ = false;
    bool secondNetworkReady_ = false;
};

// --- Interstitial ---

class AdMobInterstitialAd : public Component {
  public:
    static constexpr float REQUEST_AD_DELAY = 60;
    static constexpr std::string_view TEXT_NOT_READY = "Interstitial ad is not ready yet.";

    bool IsAdInitialized = false;
    float TimerRequest = 0;
    bool isRequestInterstitialLoad = false;
    Signal<> OnAdOpeningEvent;
    Signal<> OnAdClosedEvent;
    Signal<> OnAdFailedToShowEvent;  // never raised: a failed show is only logged
    Handle<VideoAdShow> videoAd;

    void Initialize();
    bool IsInterstitialAdReady() const;
    void RequestInterstitial();
    // Asks for one after `seconds`; dropped, not deferred, if the pacing says no then.
    void ShowInterstitialAfterWhile(float seconds);

    void Update() override;  // the pacing minute

  private:
    Routine IShowAfter(float seconds);
    void LoadSecondNetworkInterstitial();
    void Show();

    bool firstNetworkAdLoaded_ = false;
    bool secondNetworkReady_ = false;
};

// --- Banner ---

class AdMobBannerAd : public Component {
  public:
    static constexpr std::string_view TEXT_BANNER_ERROR = "Banner Error: ";

    bool IsBannerAdLoaded = false;  // once set, it stays set for the run

    void Initialize();
    // A new banner view for the first network, replacing the old one.
    void RequestBanner();

  private:
    void ShowSecondNetworkBanner();
};

// --- What other scenes ask, on the ads object ---

class AdsOperations : public Component, public AdRequests {
  public:
    void PlayVideoAdFromAnotherScene(uint8_t reward) override;
    void ShowInterstitialAfterWhile(float seconds) override;
    bool IsBannerAdLoaded() const override;
    bool IsVideoAdLoaded() const override;
};

// The ad controllers on the surviving object "Ads" (built with the main scene).
void AddAdsComponents(GameObject& ads);

// --- Main scene: focus, consent and the free-coins offer ---

// Re-initialises the banner, interstitial and video after an absence of a minute or more (or a
// clock set back); shorter absences change nothing.
class AdsLoseFocus : public Component {
  public:
    Handle<AdMobBannerAd> banner;
    Handle<AdMobInterstitialAd> interstitial;
    Handle<VideoAdShow> videoAd;
    bool IsAllComponentsLoaded = false;

    void Initialize();
    void ReInitAds();
    void OnApplicationFocus(bool hasFocus) override;

  private:
    DateTime lastLoseFocus_;
};

// The consent request at every main scene start; the game never waits for or reads the answer.
class AdMobGDPR : public Component {
  public:
    static constexpr std::string_view TEXT_GDPR = "GDPR: ";
    void InitGDPRMessage();
    void ResetGDPR();
};

// The full-screen free-coins offer; not a form of the forms manager, so any number may open.
class VideoAdCoinsManager : public Component {
  public:
    static constexpr int REWARDED_COINS_VALUE = 40;
    static constexpr std::string_view TEMPLATE_VIDEO_AD_OFFER = "Video_Ad_Free_Coins";
    static constexpr std::string_view BUTTON_WATCH_AD_FREE_COINS = "Button_Watch_Ad_Free_Coins";
    static constexpr std::string_view BUTTON_WATCH_AD_FREE_COINS_X = "Button_Watch_Ad_Free_Coins_X";

    Handle<RectTransform> transformCanvasVideoAd;
    std::string fullScreenVideoAdTemplate = std::string(TEMPLATE_VIDEO_AD_OFFER);
    Handle<GameObject> currentFullScreenVideoAd;
    // The scene's dispatcher: the offer's buttons run the main table.
    Handle<EventsManager> main;

    void ShowFormVideoAd();
    void HideFormVideoAd();
};

// Spins its object about its own forward axis.
class VideoPercentRotation : public Component {
  public:
    static constexpr float SPEED = 80;  // degrees per second
    void Update() override;
};

// --- Content ---

struct RewardPanelNames {
    RewardPanelNames() = delete;
    static constexpr std::string_view COINS_PANEL = "Video_Reward_Coins";
    static constexpr std::string_view COINS_TEXT = "Text_Video_Reward_Coins";
    static constexpr std::string_view COINS_BUTTON = "Hint_Button_Video_Coins_Reward";
    static constexpr std::string_view SLEEP_PANEL = "Video_Reward_Sleep";
    static constexpr std::string_view SLEEP_TEXT = "Text_Video_Reward_Sleep";
    static constexpr std::string_view SLEEP_BUTTON = "Hint_Button_Video_Sleep_Reward";
};

struct RewardPanels {
    GameObject* coins = nullptr;
    Text* coinsText = nullptr;
    GameObject* sleep = nullptr;
    Text* sleepText = nullptr;
};

// The two full-screen reward panels on a scene canvas, hidden until a reward comes.
RewardPanels BuildRewardPanels(GameObject& canvas);
// The free-coins offer's template.
void RegisterAdsContent(Engine& engine);

}  // namespace mb
