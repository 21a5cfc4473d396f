/*
 * Builds the table that ties button names of the main scene to a press animation choice and a
 * handler. The row templates cover the common shapes, with the action as a template argument, and
 * the odd cases are lambdas written out in MainButtonTable. Handlers hold only a pointer to Main
 * and read its managers and handles at the moment of the press. Main::Start needs this, because it
 * builds the table before InitNullObjects has found the ads objects. Main must outlive every use
 * of the table, and a null manager makes its part of a handler do nothing.
 */
#include "yard/main_buttons.h"

#include "ads/ads.h"
#include "cow/cow_controller.h"
#include "outreach/badge.h"
#include "shop/shop.h"
#include "switcher/game_switcher.h"
#include "switcher/games_manager.h"
#include "ui/display_choices.h"
#include "ui/forms_manager.h"
#include "ui/rating.h"
#include "ui/settings_manager.h"
#include "yard/level_up_manager.h"
#include "yard/main.h"

namespace mb {

namespace {

// NONE rows ask for no press animation from the table; the shop rows start their own inside the
// handler.
constexpr PressAnimation NONE = PressAnimation::None;
constexpr PressAnimation ANIMATE = PressAnimation::Animate;

// The open shop form's controller, or null while it is gone.
ShopManager* OpenShop(Main& main) {
    // The handle is asked again on each press, because the form's controller can come and go while
    // Main lives.
    return main.shopForms ? main.shopForms->ShopManagerInstance.Get() : nullptr;
}

ShopHouses* OpenHouses(Main& main) {
    return main.shopForms ? main.shopForms->ShopHousesInstance.Get() : nullptr;
}

// The shop's rows play their own press animation on the pressed button, then act on the open
// shop form; nothing while that form is gone.
template <void (*Animate)(GameObject&), void (ShopManager::*Action)()>
DispatchRow ShopRow(std::string_view name, Main& main) {
    // Both the animation and the action are template arguments, so the lambda captures just m, and
    // an action with another signature fails to compile.
    return {name, NONE, [m = &main](GameObject& button) {
                Animate(button);
                if (ShopManager* shop = OpenShop(*m)) (shop->*Action)();
            }};
}

template <void (ShopManager::*Action)(GameObject&)>
DispatchRow ShopItemRow(std::string_view name, Main& main) {
    // The pressed button is passed on, since a row such as "R_Cow_*" names no single skin and
    // BuyCowSkin receives nothing else to tell them apart.
    return {name, NONE, [m = &main](GameObject& button) {
                ShopManager::AnimateShopButton(button);
                if (ShopManager* shop = OpenShop(*m)) (shop->*Action)(button);
            }};
}

template <void (ShopHouses::*Action)(GameObject&)>
DispatchRow HousesRow(std::string_view name, Main& main) {
    // Same shape as ShopItemRow, but ShopHouses has a handle of its own, so an open shop form does
    // not serve these rows.
    return {name, NONE, [m = &main](GameObject& button) {
                ShopHouses::AnimateShopButton(button);
                if (ShopHouses* houses = OpenHouses(*m)) (houses->*Action)(button);
            }};
}

template <void (CowController::*Action)()>
DispatchRow CowRow(std::string_view name, Main& main) {
    // ANIMATE leaves the press animation to whoever runs the table, so the handler has no use for
    // the button and ignores it.
    return {name, ANIMATE, [m = &main](GameObject&) {
                if (m->cowController) (m->cowController->*Action)();
            }};
}

// The games form closes with its animation while the side scene loads; the scene change ends it.
template <void (GamesManager::*Start)()>
DispatchRow SideGameRow(std::string_view name, Main& main) {
    return {name, ANIMATE, [m = &main](GameObject&) {
                if (m->formsManager) m->formsManager->HideForm();
                // Each null check stands alone: without a forms manager the side game still
                // starts.
                if (m->gamesManager) (m->gamesManager->*Start)();
            }};
}

template <void (SettingsManager::*Action)(GameObject&)>
DispatchRow SettingsRow(std::string_view name, Main& main) {
    return {name, NONE, [m = &main](GameObject& button) {
                if (m->settingsManager) (m->settingsManager->*Action)(button);
            }};
}

template <void (Rating::*Action)()>
DispatchRow RatingRow(std::string_view name, Main& main) {
    return {name, NONE, [m = &main](GameObject&) {
                if (m->rating) (m->rating->*Action)();
            }};
}

}  // namespace

// The table is const and shared, so the events manager can keep it without a copy and no row
// changes once it is built.
std::shared_ptr<const DispatchTable> MainButtonTable(Main& main) {
    Main* m = &main;
    using S = ShopManager;
    return std::make_shared<const DispatchTable>(DispatchTable{
        CowRow<&CowController::ShowFormAbout>("Button_About", main),
        CowRow<&CowController::ShowXPPercent>("Button_Level_Circle", main),
        CowRow<&CowController::ShowFormShop>("Button_Shop", main),
        CowRow<&CowController::Drink>("Button_Water", main),
        CowRow<&CowController::Eat>("Button_Food", main),
        {"Button_Fun", ANIMATE,
         [m](GameObject&) {
             // Written out because CowRow reaches only CowController, while the barn is started by
             // the games manager.
             if (m->gamesManager) m->gamesManager->StartCowBarn();
         }},
        CowRow<&CowController::SleepOrWakeUp>("Button_Sleep", main),
        CowRow<&CowController::ShowFormGames>("Button_Games", main),
        CowRow<&CowController::StartCowMilking>("Button_Milk_Bucket", main),
        {"Button_Coins_Video_Ad", ANIMATE,
         [m](GameObject&) {
             if (m->videoAdCoinsManager) m->videoAdCoinsManager->ShowFormVideoAd();
         }},
        {"Button_Sleep_Video_Ad", ANIMATE,
         [m](GameObject&) {
             // videoAd is a handle to an object that outlives the scene. It is empty when
             // InitNullObjects found no ads object, and the press then starts no video.
             if (VideoAdShow* video = m->videoAd.Get())
                 video->PlayVideoReward(VideoAdShow::REWARD_FREE_SLEEP_PERCENT);
         }},
        {"Button_Watch_Ad_Free_Coins", NONE,
         [m](GameObject&) {
             // The offer form is closed before the video is requested. With no video controller
             // the press just closes the form.
             if (m->videoAdCoinsManager) m->videoAdCoinsManager->HideFormVideoAd();
             if (VideoAdShow* video = m->videoAd.Get())
                 video->PlayVideoReward(VideoAdShow::REWARD_FREE_COINS);
         }},
        {"Button_Watch_Ad_Free_Coins_X", NONE,
         [m](GameObject&) {
             if (m->videoAdCoinsManager) m->videoAdCoinsManager->HideFormVideoAd();
         }},
        {"Hint_Button_Video_Coins_Reward", NONE,
         [m](GameObject&) {
             // The reward panel's button hands over to the video controller, which was given this
             // scene's panels in InitNullObjects.
             if (VideoAdShow* video = m->videoAd.Get())
                 video->ReceiveRewardAndHideFullScreenCoinsReawrd();
         }},
        {"Hint_Button_Video_Sleep_Reward", NONE,
         [m](GameObject&) {
             if (VideoAdShow* video = m->videoAd.Get())
                 video->ReceiveRewardAndHideFullScreenSleepReawrd();
         }},
        SettingsRow<&SettingsManager::ClickButtonSoundOff>("Button_Sound_On", main),
        SettingsRow<&SettingsManager::ClickButtonSoundOn>("Button_Sound_Off", main),
        SettingsRow<&SettingsManager::ClickButtonTextSize>(DisplayChoices::BUTTON_TEXT_SIZE, main),
        SettingsRow<&SettingsManager::ClickButtonReduceMotion>(DisplayChoices::BUTTON_REDUCE_MOTION,
                                                               main),
        SettingsRow<&SettingsManager::ClickButtonInstagram>("Button_Instagram", main),
        SettingsRow<&SettingsManager::ClickButtonMoreApps>("Button_More_Games", main),
        ShopRow<S::AnimateShopButtonWithCounter, &S::BuyWater>("Button_Buy_Water", main),
        ShopRow<S::AnimateShopButtonWithCounter, &S::BuyFood>("Button_Buy_Food", main),
        ShopRow<S::AnimateShopButtonWithCounter, &S::SellMilk>("Button_Sell_Milk", main),
        ShopRow<S::AnimateShopButton, &S::BuyFlaskPlusAll>("Button_Buy_Plus_All", main),
        ShopRow<S::AnimateShopButton, &S::BuyFlaskMinusAll>("Button_Buy_Minus_All", main),
        ShopItemRow<&S::BuyChicken>("Button_Buy_Chicken", main),
        ShopItemRow<&S::BuyPigs>("Button_Buy_Pig", main),
        ShopItemRow<&S::BuyHorse>("Button_Buy_Hourse", main),
        ShopItemRow<&S::BuyCowSkin>("R_Cow_*", main),
        ShopRow<S::AnimateShopPageButton, &S::ScrollToPage1>("Button_Shop_Page_1", main),
        ShopRow<S::AnimateShopPageButton, &S::ScrollToPage2>("Button_Shop_Page_2", main),
        {"Button_Buy_House", NONE,
         [m](GameObject& button) {
             ShopManager::AnimateShopButton(button);
             if (FormsManager* forms = m->formsManager) {
                 // The shop is still open: it must go at once, or the new form would be refused.
                 forms->HideFormFast();
                 forms->ShowForm(FormsManager::FORM_SHOP_HOUSES);
             }
         }},
        {"Button_X_Shop_Houses", NONE,
         [m](GameObject&) {
             // The way back closes the houses form at once as well, since the forms manager drops
             // a request made while another form is open.
             if (m->formsManager) m->formsManager->HideFormFast();
             if (m->cowController) m->cowController->ShowFormShop();
         }},
        HousesRow<&ShopHouses::BuyHouse>("SI_House_*", main),
        HousesRow<&ShopHouses::BuyWindmill>("SI_Windmill_*", main),
        {"Button_Level_Up_Share", NONE,
         [m](GameObject&) {
             // LevelUpShare returns early until LevelUpManager::Initialize has stored main, and it
             // reads the level at the press.
             if (m->levelUpManager) m->levelUpManager->LevelUpShare();
         }},
        RatingRow<&Rating::Rate>("Button_Rate", main),
        RatingRow<&Rating::CloseRateForm>("Button_X_Rate", main),
        {"Game_Tic_Tac_Toe", ANIMATE,
         [m](GameObject&) {
             // The form goes at once: the panel opens over the yard, not over a closing form.
             if (m->formsManager) m->formsManager->HideFormFast();
             if (m->gameSwitcher) m->gameSwitcher->ShowXOGame();
         }},
        SideGameRow<&GamesManager::StartCoop>("Game_Coop", main),
        SideGameRow<&GamesManager::StartEgg>("Game_Egg", main),
        SideGameRow<&GamesManager::StartFarm>("Game_Farm", main),
        SideGameRow<&GamesManager::StartPuzzle>("Game_Puzzle", main),
        {"Button_Exit_OK", ANIMATE,
         [m](GameObject&) {
             if (m->formsManager) m->formsManager->HideApplication();
         }},
        {Badge::BUTTON_BADGE, ANIMATE,
         [m](GameObject&) {
             if (Badge* badge = m->badge.Get()) badge->OpenBadge1Url();
         }},
        {"Button_X", NONE,
         [m](GameObject&) {
             // The plain close, with the closing animation. Closes that do something else have
             // button names of their own, such as "Button_X_Shop_Houses", which also reopens the
             // shop.
             if (m->formsManager) m->formsManager->HideForm();
         }},
    });
}

}  // namespace mb
