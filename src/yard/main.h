// The main scene's composition root: holds every manager of the scene, wires them in a fixed
// order when the scene starts and drives the scene's per-frame steps. Managers of the same scene
// live exactly as long as it, so they are held by plain pointers and each gets, when the scene
// starts, the few others it works with; the two objects that outlive scene loads ("Ads",
// "App_Store") are held by handles. Nothing outside this folder knows Main.
#pragma once

#include "platform/engine/handle.h"
#include "platform/engine/object.h"

namespace mb {

class EventsManager;
class CharacterValues;
class LevelUpManager;
class CharacterAudioManager;
class FormsManager;
class Hint;
class CowController;
class CustomizeMainScene;
class ShopFormsController;
class SettingsManager;
class Rating;
class GamesManager;
class GameSwitcher;
class AppStore;
class TouchChicken;
class Badge;
class AdMobGDPR;
class BannerAdMiniGame;
class AdsLoseFocus;
class VideoAdCoinsManager;
class AdsNetworkInitialize;
class AdMobBannerAd;
class VideoAdShow;
class AdMobInterstitialAd;
class Text;

class Main : public Component {
  public:
    // Set when the scene is built.
    EventsManager* eventsManager = nullptr;
    CharacterValues* characterValues = nullptr;
    LevelUpManager* levelUpManager = nullptr;
    CharacterAudioManager* audioManager = nullptr;
    FormsManager* formsManager = nullptr;
    Hint* hint = nullptr;
    CowController* cowController = nullptr;
    CustomizeMainScene* customizeMainScene = nullptr;
    ShopFormsController* shopForms = nullptr;
    SettingsManager* settingsManager = nullptr;
    Rating* rating = nullptr;
    GamesManager* gamesManager = nullptr;
    GameSwitcher* gameSwitcher = nullptr;
    TouchChicken* touchChicken = nullptr;
    AdMobGDPR* adMobGDPR = nullptr;
    // The top bar's and the hint's spacers under the banner.
    BannerAdMiniGame* bannerAdMiniGame = nullptr;
    BannerAdMiniGame* bannerAdHint = nullptr;
    AdsLoseFocus* adsLoseFocus = nullptr;
    VideoAdCoinsManager* videoAdCoinsManager = nullptr;
    // The reward panels, handed to the surviving video controller at every start.
    Handle<GameObject> rewardFullScreenObj;
    Handle<Text> textRewardValue;
    Handle<GameObject> rewardFullScreenSleepObj;
    Handle<Text> textRewardSleepValue;

    // Found at start (InitNullObjects): the surviving store-links and ads objects.
    Handle<GameObject> appStoreObject;
    Handle<GameObject> adsObject;
    Handle<AppStore> appStore;  // the store object's links
    Handle<Badge> badge;
    Handle<AdsNetworkInitialize> adsNetworkInitialize;
    Handle<AdMobBannerAd> banner;
    Handle<VideoAdShow> videoAd;
    Handle<AdMobInterstitialAd> interstitial;

    void Start() override;   // the start sequence
    void Update() override;  // the per-frame steps, in order
    void InitNullObjects();
    void InitAds();

  private:
    // The start sequence runs in one frame; the per-frame steps begin on the next one.
    bool startedThisFrame_ = false;
};

}  // namespace mb
