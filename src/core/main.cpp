#include "core/main.h"

#include "core/character_values.h"
#include "core/level_up_manager.h"
#include "core/main_prefs.h"
#include "cow/cow_controller.h"
#include "outreach/app_store.h"
#include "platform/engine/engine.h"
#include "platform/notify/notifications.h"
#include "shop/shop.h"
#include "ui/events_manager.h"
#include "ui/forms_manager.h"
#include "ui/rating.h"
#include "ui/settings_manager.h"

namespace mb {

// The order matters: the record is loaded before the cow takes its pose from it, and the XP is
// shown (with a level-up earned in a side scene) only after the forms manager can open forms.
void Main::Start() {
    startedThisFrame_ = true;
    if (cowController) cowController->StartMoonlightParticles(false);
    if (levelUpManager) levelUpManager->ShowParticles(false);
    if (eventsManager) eventsManager->main = this;
    if (characterValues) characterValues->Initialize(*this);
    // joins when TouchChicken exists: touchChicken->Initialize(*this)
    if (cowController) cowController->Initialize(*this);
    if (settingsManager) settingsManager->Initialize(*this);
    if (formsManager) formsManager->main = this;
    if (levelUpManager) levelUpManager->Initialize(*this);
    // joins when GameSwitcher exists: gameSwitcher->main = this, LastOpenedSceneGame = ""
    // joins when GamesManager exists: gamesManager->main = this
    if (rating) {
        rating->main = this;
        rating->CheckForRate();
    }
    if (customizeMainScene) customizeMainScene->Initialize(*this);
    // joins when VideoAdCoinsManager exists: videoAdCoinsManager->main = this
    // joins when AdMobGDPR exists: adMobGDPR->InitGDPRMessage()
    InitNullObjects();
    if (AppStore* store = appStore.Get()) {
        store->SetupURLs();
        // joins when Badge exists: badge->Initialize(*this) if store->CheckForDefaultStore()
    }
    // joins when the ads components exist: InitAds()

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
    // joins when TouchChicken exists: touchChicken->Processing()
}

// The surviving objects are looked up by name at every start: each new main scene brings copies
// that switch themselves off, so the look-up finds the first instance.
void Main::InitNullObjects() {
    appStoreObject = GetEngine().Find(MainPrefs::APP_STORE);
    appStore = appStoreObject ? appStoreObject->GetComponent<AppStore>() : nullptr;
    adsObject = GetEngine().Find(MainPrefs::ADS);
    // joins when the ads components exist: take them from adsObject
    // joins when VideoAdShow exists: hand it this scene's two reward overlays and their texts
}

}  // namespace mb
