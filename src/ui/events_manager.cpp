#include "ui/events_manager.h"

#include "core/level_up_manager.h"
#include "core/main.h"
#include "cow/character_audio_manager.h"
#include "platform/engine/canvas.h"
#include "ui/forms_manager.h"

namespace mb {

namespace {

constexpr PressAnimation NONE = PressAnimation::None;
constexpr PressAnimation ANIMATE = PressAnimation::Animate;

FormsManager* Forms(EventsManager& e) {
    return e.main ? e.main->formsManager : nullptr;
}
LevelUpManager* LevelUps(EventsManager& e) {
    return e.main ? e.main->levelUpManager : nullptr;
}

// The main scene's rows in matching order; a row whose action is still to come waits in a comment
// at its place.
const DispatchRow MAIN_ROWS[] = {
    // joins when CowController exists: ShowFormAbout
    {"Button_About", ANIMATE, nullptr},
    // joins when CowController exists: ShowXPPercent
    {"Button_Level_Circle", ANIMATE, nullptr},
    // joins when CowController exists: {"Button_Shop", ANIMATE, ShowFormShop}
    // joins when CowController exists: {"Button_Water", ANIMATE, Drink}
    // joins when CowController exists: {"Button_Food", ANIMATE, Eat}
    // joins when GamesManager exists: {"Button_Fun", ANIMATE, StartCowBarn}
    // joins when CowController exists: {"Button_Sleep", ANIMATE, SleepOrWakeUp}
    // joins when CowController exists: {"Button_Games", ANIMATE, ShowFormGames}
    // joins when VideoAdCoinsManager exists: {"Button_Coins_Video_Ad", ANIMATE, ShowFormVideoAd}
    // joins when VideoAdShow exists: {"Button_Sleep_Video_Ad", ANIMATE, PlayVideoReward(1)}
    // joins when CowController exists: {"Button_Milk_Bucket", ANIMATE, StartCowMilking}
    // joins when VideoAdCoinsManager exists: {"Button_Watch_Ad_Free_Coins", NONE, HideFormVideoAd,
    //   then VideoAdShow.PlayVideoReward(0)}
    // joins when VideoAdCoinsManager exists: {"Button_Watch_Ad_Free_Coins_X", NONE,
    // HideFormVideoAd}
    // joins when SettingsManager exists: {"Button_Sound_On", NONE, ClickButtonSoundOff}
    // joins when SettingsManager exists: {"Button_Sound_Off", NONE, ClickButtonSoundOn}
    // joins when SettingsManager exists: {"Button_Instagram", NONE, ClickButtonInstagram}
    // joins when SettingsManager exists: {"Button_More_Games", NONE, ClickButtonMoreApps}
    // joins when ShopManager exists: {"Button_Buy_Water", counter, BuyWater}
    // joins when ShopManager exists: {"Button_Buy_Food", counter, BuyFood}
    // joins when ShopManager exists: {"Button_Sell_Milk", counter, SellMilk}
    // joins when ShopManager exists: {"Button_Buy_Plus_All", item, BuyFlaskPlusAll}
    // joins when ShopManager exists: {"Button_Buy_Minus_All", item, BuyFlaskMinusAll}
    // joins when ShopManager exists: {"Button_Buy_Chicken", item, BuyChicken}
    // joins when ShopManager exists: {"Button_Buy_Pig", item, BuyPigs}
    // joins when ShopManager exists: {"Button_Buy_Hourse", item, BuyHorse}
    // joins when ShopManager exists: {"R_Cow_*", item, BuyCowSkin}
    // joins when ShopManager exists: {"Button_Shop_Page_1", page, ScrollToPage1}
    // joins when ShopManager exists: {"Button_Shop_Page_2", page, ScrollToPage2}
    // joins when ShopManager exists: {"Button_Buy_House", item, HideFormFast, then
    //   ShowForm(FORM_SHOP_HOUSES)}
    // joins when CowController exists: {"Button_X_Shop_Houses", NONE, HideFormFast, then
    //   ShowFormShop}
    // joins when ShopHouses exists: {"SI_House_*", houses item, BuyHouse}
    // joins when ShopHouses exists: {"SI_Windmill_*", houses item, BuyWindmill}
    {"Button_Level_Up_Share", NONE,
     [](EventsManager& e, GameObject&) {
         if (LevelUpManager* levelUps = LevelUps(e)) levelUps->LevelUpShare();
     }},
    // joins when Rating exists: {"Button_Rate", NONE, Rate}
    // joins when Rating exists: {"Button_X_Rate", NONE, CloseRateForm}
    // joins when VideoAdShow exists: {"Hint_Button_Video_Coins_Reward", NONE,
    //   ReceiveRewardAndHideFullScreenCoinsReawrd}
    // joins when VideoAdShow exists: {"Hint_Button_Video_Sleep_Reward", NONE,
    //   ReceiveRewardAndHideFullScreenSleepReawrd}
    // joins when Badge exists: {"Button_Badge", NONE, OpenBadge1Url}
    // joins when GameSwitcher exists: {"Game_Tic_Tac_Toe", ANIMATE, HideFormFast, then ShowXOGame}
    // joins when GamesManager exists: {"Game_Coop", ANIMATE, HideForm, then StartCoop}
    // joins when GamesManager exists: {"Game_Egg", ANIMATE, HideForm, then StartEgg}
    // joins when GamesManager exists: {"Game_Farm", ANIMATE, HideForm, then StartFarm}
    // joins when GamesManager exists: {"Game_Puzzle", ANIMATE, HideForm, then StartPuzzle}
    {"Button_Exit_OK", ANIMATE,
     [](EventsManager& e, GameObject&) {
         if (FormsManager* forms = Forms(e)) forms->HideApplication();
     }},
    {"Button_X", NONE,
     [](EventsManager& e, GameObject&) {
         if (FormsManager* forms = Forms(e)) forms->HideForm();
     }},
};

}  // namespace

std::span<const DispatchRow> EventsManager::MainRows() {
    return MAIN_ROWS;
}

bool EventsManager::Matches(std::string_view rowName, std::string_view objectName) {
    if (!rowName.empty() && rowName.back() == '*')
        return objectName.starts_with(rowName.substr(0, rowName.size() - 1));
    return rowName == objectName;
}

void EventsManager::CanvasButtonEvent(GameObject& buttonObject) {
    if (main != nullptr && main->audioManager != nullptr)
        main->audioManager->Play(main->audioManager->audioClick);

    for (const DispatchRow& row : rows) {
        if (!Matches(row.name, buttonObject.Name())) continue;
        if (row.press == PressAnimation::Animate) AnimateButtonWithoutEvent(buttonObject);
        if (row.action != nullptr) row.action(*this, buttonObject);
        return;
    }
    UpdateCurrentAnimatiorAndStartEvent(buttonObject);
}

void EventsManager::CanvasButtonStartEvent(std::string_view /*buttonName*/) {}

void EventsManager::AnimateButtonWithoutEvent(GameObject& buttonObject) {
    currentAnimator = buttonObject.GetComponent<Animator>();
    if (Animator* animator = currentAnimator.Get(); animator && animator->HasState(0, STATE_CLICK))
        animator->Play(STATE_CLICK);
}

void EventsManager::UpdateCurrentAnimatiorAndStartEvent(GameObject& buttonObject) {
    currentAnimator = buttonObject.GetComponent<Animator>();
    StartAnimationClick();
}

void EventsManager::StartAnimationClick() {
    Animator* animator = currentAnimator.Get();
    // A button without a click state has nothing to watch.
    if (animator == nullptr || !animator->HasState(0, STATE_CLICK)) return;
    isAnimationStarted = true;
    animator->Play(STATE_CLICK);
}

bool EventsManager::IsPlayingAnimation() const {
    const Animator* animator = currentAnimator.Get();
    return animator != nullptr &&
           animator->GetCurrentStateInfo(0).normalizedTime < normalizedLength;
}

void EventsManager::Update() {
    if (!isAnimationStarted || IsPlayingAnimation()) return;
    isAnimationStarted = false;
    if (Animator* animator = currentAnimator.Get())
        CanvasButtonStartEvent(animator->GetGameObject().Name());
}

void EventsManager::BindButtons(GameObject& root) {
    Bind(root, root);
}

void EventsManager::Bind(GameObject& object, const GameObject& root) {
    if (&object != &root) {
        const EventsManager* own = object.GetComponent<EventsManager>();
        if (own != nullptr && own != this) return;
    }
    for (Button* button : object.GetComponents<Button>()) {
        button->onClick = [self = Handle<EventsManager>(this)](GameObject& pressed) {
            if (EventsManager* events = self.Get()) events->CanvasButtonEvent(pressed);
        };
    }
    for (const auto& child : object.Children()) Bind(*child, root);
}

}  // namespace mb
