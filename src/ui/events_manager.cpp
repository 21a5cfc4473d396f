#include "ui/events_manager.h"

#include "core/level_up_manager.h"
#include "core/main.h"
#include "cow/character_audio_manager.h"
#include "cow/cow_controller.h"
#include "platform/engine/canvas.h"
#include "shop/shop.h"
#include "ui/forms_manager.h"
#include "ui/rating.h"
#include "ui/settings_manager.h"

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
CowController* Cow(EventsManager& e) {
    return e.main ? e.main->cowController : nullptr;
}

// A row that hands the press to one operation of the cow.
template <void (CowController::*Action)()>
void CowAction(EventsManager& e, GameObject&) {
    if (CowController* cow = Cow(e)) (cow->*Action)();
}

// Rows that hand the press to the About form's settings or to the rating prompt.
template <void (SettingsManager::*Action)(GameObject&)>
void SettingsAction(EventsManager& e, GameObject& button) {
    if (SettingsManager* settings = e.main ? e.main->settingsManager : nullptr)
        (settings->*Action)(button);
}
template <void (Rating::*Action)()>
void RatingAction(EventsManager& e, GameObject&) {
    if (Rating* rating = e.main ? e.main->rating : nullptr) (rating->*Action)();
}

// The main scene's rows in matching order; a row whose action is still to come waits in a comment
// at its place.
const DispatchRow MAIN_ROWS[] = {
    {"Button_About", ANIMATE, CowAction<&CowController::ShowFormAbout>},
    {"Button_Level_Circle", ANIMATE, CowAction<&CowController::ShowXPPercent>},
    {"Button_Shop", ANIMATE, CowAction<&CowController::ShowFormShop>},
    {"Button_Water", ANIMATE, CowAction<&CowController::Drink>},
    {"Button_Food", ANIMATE, CowAction<&CowController::Eat>},
    // joins when GamesManager exists: {"Button_Fun", ANIMATE, StartCowBarn}
    {"Button_Sleep", ANIMATE, CowAction<&CowController::SleepOrWakeUp>},
    {"Button_Games", ANIMATE, CowAction<&CowController::ShowFormGames>},
    // joins when VideoAdCoinsManager exists: {"Button_Coins_Video_Ad", ANIMATE, ShowFormVideoAd}
    // joins when VideoAdShow exists: {"Button_Sleep_Video_Ad", ANIMATE, PlayVideoReward(1)}
    {"Button_Milk_Bucket", ANIMATE, CowAction<&CowController::StartCowMilking>},
    // joins when VideoAdCoinsManager exists: {"Button_Watch_Ad_Free_Coins", NONE, HideFormVideoAd,
    //   then VideoAdShow.PlayVideoReward(0)}
    // joins when VideoAdCoinsManager exists: {"Button_Watch_Ad_Free_Coins_X", NONE,
    // HideFormVideoAd}
    {"Button_Sound_On", NONE, SettingsAction<&SettingsManager::ClickButtonSoundOff>},
    {"Button_Sound_Off", NONE, SettingsAction<&SettingsManager::ClickButtonSoundOn>},
    {"Button_Instagram", NONE, SettingsAction<&SettingsManager::ClickButtonInstagram>},
    {"Button_More_Games", NONE, SettingsAction<&SettingsManager::ClickButtonMoreApps>},
    {"Button_Buy_Water", NONE, ShopRows::BuyWater},  // shop rows animate the press themselves
    {"Button_Buy_Food", NONE, ShopRows::BuyFood},
    {"Button_Sell_Milk", NONE, ShopRows::SellMilk},
    {"Button_Buy_Plus_All", NONE, ShopRows::BuyPlusAll},
    {"Button_Buy_Minus_All", NONE, ShopRows::BuyMinusAll},
    {"Button_Buy_Chicken", NONE, ShopRows::BuyChicken},
    {"Button_Buy_Pig", NONE, ShopRows::BuyPig},
    {"Button_Buy_Hourse", NONE, ShopRows::BuyHorse},
    {"R_Cow_*", NONE, ShopRows::BuyCowSkin},
    {"Button_Shop_Page_1", NONE, ShopRows::ShopPage1},
    {"Button_Shop_Page_2", NONE, ShopRows::ShopPage2},
    {"Button_Buy_House", NONE, ShopRows::OpenHouses},
    {"Button_X_Shop_Houses", NONE,
     [](EventsManager& e, GameObject&) {
         if (FormsManager* forms = Forms(e)) forms->HideFormFast();
         if (CowController* cow = Cow(e)) cow->ShowFormShop();
     }},
    {"SI_House_*", NONE, ShopRows::BuyHouse},
    {"SI_Windmill_*", NONE, ShopRows::BuyWindmill},
    {"Button_Level_Up_Share", NONE,
     [](EventsManager& e, GameObject&) {
         if (LevelUpManager* levelUps = LevelUps(e)) levelUps->LevelUpShare();
     }},
    {"Button_Rate", NONE, RatingAction<&Rating::Rate>},
    {"Button_X_Rate", NONE, RatingAction<&Rating::CloseRateForm>},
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
