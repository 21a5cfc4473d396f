#include "yard/main.h"

#include "ads/ads.h"
#include "core/banner_space.h"
#include "core/character_audio_manager.h"
#include "core/main_prefs.h"
#include "cow/cow_controller.h"
#include "outreach/app_store.h"
#include "outreach/badge.h"
#include "platform/engine/engine.h"
#include "platform/notify/notifications.h"
#include "shop/shop.h"
#include "switcher/game_switcher.h"
#include "switcher/games_manager.h"
#include "ui/events_manager.h"
#include "ui/forms_manager.h"
#include "ui/hint.h"
#include "ui/rating.h"
#include "ui/settings_manager.h"
#include "yard/character_values.h"
#include "yard/level_up_manager.h"
#include "yard/main_buttons.h"
#include "yard/touch_chicken.h"

namespace mb {

// The order matters: the record is loaded before the cow takes its pose from it, and the XP is
// shown (with a level-up earned in a side scene) only after the forms manager can open forms.
// A test scene may leave managers out; the start wires what it has.
void Main::Start() {
    startedThisFrame_ = true;
    if (cowController) cowController->StartMoonlightParticles(false);
    if (levelUpManager) levelUpManager->ShowParticles(false);
    if (eventsManager) eventsManager->Initialize(MainButtonTable(*this), audioManager);
    if (characterValues) characterValues->Initialize(*this);
    if (touchChicken) touchChicken->Initialize(*this);
    if (cowController && characterValues && audioManager && hint && formsManager)
        cowController->Initialize(*characterValues, *audioManager, *hint, *formsManager);
    if (settingsManager && characterValues && audioManager && hint && formsManager)
        settingsManager->Initialize(*characterValues, *audioManager, *hint, *formsManager);
    if (formsManager && eventsManager) formsManager->Initialize(*eventsManager);
    if (levelUpManager) levelUpManager->Initialize(*this);
    // Every start is a fresh main scene: no scene opened by the additive route.
    if (gameSwitcher && characterValues) gameSwitcher->Initialize(*characterValues);
    if (gamesManager && characterValues && cowController && hint)
        gamesManager->Initialize(*characterValues, *cowController, *hint);
    if (rating && formsManager) {
        rating->Initialize(*formsManager);
        rating->CheckForRate();
    }
    const ShopLinks shop{.record = characterValues,
                         .audio = audioManager,
                         .hint = hint,
                         .cow = cowController,
                         .yard = customizeMainScene};
    if (customizeMainScene) customizeMainScene->Initialize(shop);
    if (shopForms) shopForms->Initialize(shop);
    if (videoAdCoinsManager && eventsManager) videoAdCoinsManager->main = eventsManager;
    if (adMobGDPR) adMobGDPR->InitGDPRMessage();
    InitNullObjects();
    if (AppStore* store = appStore.Get()) {
        store->SetupURLs();
        if (Badge* b = badge.Get(); b && store->CheckForDefaultStore()) b->Initialize();
    }
    InitAds();

    // Asked at every start until granted; the answer is not awaited here.
    auto& notifications = GetEngine().Module<Notifications>();
    if (notifications.Permission(POST_NOTIFICATIONS_PERMISSION) != PermissionState::Granted)
        notifications.RequestPermission(POST_NOTIFICATIONS_PERMISSION, nullptr);

    GetEngine().ReleaseUnusedAssets();
}

void Main::Update() {
    if (startedThisFrame_) {
        startedThisFrame_ = false;
        return;
    }
    if (characterValues) characterValues->Processing();
    if (cowController) cowController->Processing();
    if (touchChicken) touchChicken->Processing();
}

// The surviving objects are looked up by name at every start: each new main scene brings copies
// that switch themselves off, so the look-up finds the first instance.
void Main::InitNullObjects() {
    appStoreObject = GetEngine().Find(MainPrefs::APP_STORE);
    appStore = FindAppStore(GetEngine());
    GameObject* ads = GetEngine().Find(MainPrefs::ADS);
    adsObject = ads;
    if (ads == nullptr) return;
    adsNetworkInitialize = ads->GetComponent<AdsNetworkInitialize>();
    banner = ads->GetComponent<AdMobBannerAd>();
    videoAd = ads->GetComponent<VideoAdShow>();
    interstitial = ads->GetComponent<AdMobInterstitialAd>();
    // The ads outlive this scene: point them at this scene's panels and cow.
    if (VideoAdShow* video = videoAd.Get()) {
        video->rewardFullScreenObj = rewardFullScreenObj;
        video->textRewardValue = textRewardValue;
        video->rewardFullScreenSleepObj = rewardFullScreenSleepObj;
        video->textRewardSleepValue = textRewardSleepValue;
        video->main = &GetGameObject();
        video->wakeCow = [cow = Handle<CowController>(cowController)] {
            if (CowController* c = cow.Get()) {
                if (GameObject* offer = c->sleepVideoAdObj.Get()) offer->SetActive(false);
                c->SleepOrWakeUp();
            }
        };
    }
}

// The first start initialises the interstitial; every later one (every return home) asks for
// one after a second, under the pacing rules.
void Main::InitAds() {
    if (AdsNetworkInitialize* network = adsNetworkInitialize.Get();
        network && !network->IsNetworkInitialized)
        network->InitNetwork();
    if (AdMobBannerAd* b = banner.Get(); b && !b->IsBannerAdLoaded) b->Initialize();
    if (VideoAdShow* video = videoAd.Get(); video && !video->IsAdInitialized) video->Initialize();
    if (AdMobInterstitialAd* i = interstitial.Get()) {
        if (i->IsAdInitialized) i->ShowInterstitialAfterWhile(1.0f);
        if (!i->IsAdInitialized) i->Initialize();
    }
    if (bannerAdMiniGame) bannerAdMiniGame->Initialize();
    if (bannerAdHint) bannerAdHint->Initialize();
    if (adsLoseFocus) {
        adsLoseFocus->banner = banner;
        adsLoseFocus->interstitial = interstitial;
        adsLoseFocus->videoAd = videoAd;
        adsLoseFocus->Initialize();
    }
}

}  // namespace mb
