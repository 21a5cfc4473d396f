// The shop of the main scene: the shop form's controller (portions, flasks, animals, skins, the
// milk sale), the houses and windmills form's controller, the yard's chosen house and windmill
// and the windmill's rotor that a tap speeds up.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/main_prefs.h"
#include "cow/cow_skin.h"
#include "platform/engine/animator.h"
#include "platform/engine/canvas.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/particles.h"
#include "ui/form_controller.h"

namespace mb {

class CharacterAudioManager;
class CowController;
class CustomizeMainScene;
class Hint;
class PetRecord;
class Scene;

// What the shop reaches in its scene: the record it charges and fills, the sound player, the hint
// that explains a refusal, the cow (bought chickens join it in the yard) and the yard's house and
// windmill. Everything here lives as long as the scene.
struct ShopLinks {
    PetRecord* record = nullptr;
    CharacterAudioManager* audio = nullptr;
    Hint* hint = nullptr;
    CowController* cow = nullptr;
    CustomizeMainScene* yard = nullptr;
};

enum class ShopAnimal { Chicken = 0, Pigs = 1, Hourse = 2 };

// --- Shop form ---

// Item layout the code relies on: an animal or skin item is a button whose child 1 is the price
// tag (its child 0 a text holding the price in decimal) and whose child 2 is the owned mark.
// The lock on an item that needs a higher level than the cow has: shown beside the level text,
// so a locked item reads as locked without telling colours apart.
class LevelLock : public Component {
  public:
    int requiredLevel = 0;
    // Shows every lock under `root` whose level `level` has not reached, hides the others.
    static void ShowLocks(GameObject& root, int level);
};

class ShopManager : public Component {
  public:
    static constexpr int PRICE_WATER = 10;
    static constexpr int PRICE_FOOD = 15;
    static constexpr int PRICE_MILK = 50;
    static constexpr int PRICE_MINUS_PLUS_ALL_VALUES = 200;
    static constexpr char ITEM_NAME_SEPARATOR = '_';
    static constexpr std::string_view COW_SKIN_FOLDER = "CowSkin/";
    static constexpr int COW_SKIN_COUNT = mb::COW_SKIN_COUNT;
    // Level needed for skin k = index + 1.
    static constexpr std::array<int, COW_SKIN_COUNT> SKIN_LEVEL_REQUIRED = {1,  8,  16, 24, 32, 40,
                                                                            48, 56, 64, 72, 80, 99};

    static constexpr std::string_view STATE_ALPHA = MainPrefs::ANIMATION_ALPHA;
    static constexpr std::string_view STATE_BTN_IDLE = MainPrefs::ANIMATION_BTN_IDLE;
    static constexpr std::string_view STATE_BTN_UP_DOWN = MainPrefs::ANIMATION_BTN_UP_DOWN;
    static constexpr std::string_view STATE_SCROLL_TO_PAGE_1 = "Scroll_To_Page_1";
    static constexpr std::string_view STATE_SCROLL_TO_PAGE_2 = "Scroll_To_Page_2";

    // --- Set in the form template ---
    Handle<Text> textWaterCount;
    Handle<Text> textFoodCount;
    Handle<Text> textMilkCount;
    Handle<Animator> animatorShopPanel;
    Color colorPageSelected{1, 1, 1, 1};
    Color colorPageNoSelected{0.5f, 0.5f, 0.5f, 1};
    Handle<Image> imagePage1;
    Handle<Image> imagePage2;
    Handle<Animator> animatorBtnWater;
    Handle<Animator> animatorBtnFood;
    Handle<Animator> animatorBtnSellMilk;
    Handle<GameObject> transformChicken;
    Handle<GameObject> transformPigs;
    Handle<GameObject> transformHourse;
    std::vector<Handle<GameObject>> transformCategoryCowSkin;

    // --- Set at run time ---
    Handle<GameObject> LastSelectedShopItem;
    int LastSelectedShopItemPrice = 0;
    ShopLinks links;  // set when the form opens

    void Initialize(const ShopLinks& shopLinks) { links = shopLinks; }
    void UpdateShopItems();

    void BuyWater();
    void BuyFood();
    void SellMilk();
    void BuyFlaskPlusAll();
    void BuyFlaskMinusAll();
    void BuyChicken(GameObject& button);
    void BuyPigs(GameObject& button);
    void BuyHorse(GameObject& button);
    void BuyShopAnimal(GameObject& button, ShopAnimal animal, std::string_view prefName,
                       int levelRequired, std::string_view hintText);
    void BuyCowSkin(GameObject& button);
    void CheckForRequiredLevelAndBuyCowSkin(int level, int cowSkinPref, bool isBuyed);
    void ScrollToPage1();
    void ScrollToPage2();
    // A page tab's child that underlines it while its page shows.
    static constexpr std::string_view TAB_UNDERLINE = "Tab_Underline";

    // Press animations: "Alpha" on child 0 of child 0, on child 0, on the button itself.
    static void AnimateShopButtonWithCounter(GameObject& button);
    static void AnimateShopButton(GameObject& button);
    static void AnimateShopPageButton(GameObject& button);

    // Cross-fades to `state` unless layer 0 already is in it (a running bounce goes on).
    static void PlayButtonAttention(Animator* animator, std::string_view state);
    // Bounces while nothing is left to use.
    static void CheckForBounceButton(Animator* animator, int count);
    // Bounces while there is milk to sell.
    static void CheckForBounceButtonMilkBucket(Animator* animator, int count);

    // The price on an item's tag, or -1 when the tag holds no non-negative decimal integer.
    static int PriceOf(const GameObject& item);
    // The owned display (tag hidden, mark shown) or the not-owned one.
    static void ShowOwned(GameObject& item, bool owned);
    // The "worn" badge of a skin item is its child named after it with this suffix.
    static constexpr std::string_view SUFFIX_WORN = "_Worn";
    // Shows the badge on the item of the record's skin only.
    void ShowWornSkin();
    // The integer after the item name's last separator, or -1.
    static int NumberOf(std::string_view itemName);

  private:
    void Refuse(std::string_view icon, std::string_view text);
    void MarkPageTab(Image* tab, bool selected) const;
    void PlayBuySound();
    // One water or food portion for `price` coins, or the coin hint.
    void BuyPortion(bool water, int price);
};

// --- Houses and windmills form ---

class ShopHouses : public Component {
  public:
    Handle<GameObject> transLayout;  // the items: "SI_House_" n and "SI_Windmill_" n
    ShopLinks links;                 // set when the form opens

    void UpdateShopItems() { UpdateHousesWindmills(); }
    void UpdateHousesWindmills();
    void BuyHouse(GameObject& item);
    void BuyWindmill(GameObject& item);
    static void AnimateShopButton(GameObject& button);
    // The model number after the last '_', or -1.
    static int GetId(std::string_view itemName);

  private:
    void Buy(GameObject& item, bool house);
};

// --- The yard's house and windmill ---

class CustomizeMainScene : public Component {
  public:
    static constexpr int HOUSE_COUNT = 8;
    static constexpr int WINDMILL_COUNT = 3;
    static constexpr std::array<int, HOUSE_COUNT> HOUSE_LEVEL_REQUIRED = {1,  10, 22, 36,
                                                                          44, 58, 79, 84};
    static constexpr std::array<int, WINDMILL_COUNT> WINDMILL_LEVEL_REQUIRED = {1, 33, 55};
    static constexpr std::string_view STATE_BUTTERFLY_MOVING = "Moving";
    // What the play-script driver and tests can read.
    static constexpr std::string_view OBSERVABLE_SPEED = "windmill_speed";
    static constexpr std::string_view OBSERVABLE_WIND = "windmill_wind";

    // Set by the scene builder.
    std::array<std::string, HOUSE_COUNT> houseTemplates;
    std::array<std::string, WINDMILL_COUNT> windmillTemplates;
    Handle<GameObject> transformHouse;
    Handle<GameObject> transformWindmill;
    Handle<Animator> animatorButterflyContainer;
    Handle<ParticleSystem> particleWind;
    ShopLinks links;

    float WMSpeed = 30;  // degrees per second, not saved

    void Initialize(const ShopLinks& shopLinks);
    void LoadHouse();
    void LoadWindmill();
    void ShowHouse(int index);
    void ShowWindmill(int index);
    void HideAllHouses();
    void HideAllWindmills();
    void UpdatePrefShowHouse(int index);
    void UpdatePrefShowWindmill(int index);

    void OnEnable() override;
    void OnDisable() override;
};

// Turns the rotor it sits on about its local x axis at the yard's windmill speed, slows down on
// its own and speeds up when the player taps "Collider_Windmill".
class Windmill : public Component {
  public:
    static constexpr float MIN_SPEED = 30;
    static constexpr float MAX_SPEED = 350;
    static constexpr float MAX_FAST_SPEED = 100;
    static constexpr float STEP_INCREASE_SPEED = 15;
    static constexpr float STEP_INCREASE_SPEED_FAST = 40;
    static constexpr float STEP_SLOW_DOWN_SPEED = 5;
    static constexpr float START_STOP_WIND = 100;
    static constexpr float SLOW_DOWN_TICK = 0.5f;
    static constexpr float WIND_STOP_SPEED = 150;
    static constexpr float TAP_RAY_DISTANCE = 500;

    float timerSlowDown = 0;

    void Start() override;
    void Update() override;

  private:
    Handle<CustomizeMainScene> customize_;
};

// The controller of the shop's two forms: hands each opened form the shop's links and fills it.
// It lives on the scene root; the forms' own controllers live on the forms.
class ShopFormsController : public Component, public FormController {
  public:
    ShopLinks links;  // set when the scene starts
    // The controllers of the shop and houses forms opened last; dead once those are gone.
    Handle<ShopManager> ShopManagerInstance;
    Handle<ShopHouses> ShopHousesInstance;

    void Initialize(const ShopLinks& shopLinks) { links = shopLinks; }
    void OnFormOpened(GameObject& form) override;
};

// --- Content ---

struct ShopForms {
    ShopForms() = delete;
    static constexpr std::string_view TEMPLATE_SHOP = "Form_Shop";
    static constexpr std::string_view TEMPLATE_SHOP_HOUSES = "Form_Shop_Houses";
    static constexpr std::string_view TEMPLATE_HOUSE_PREFIX = "House_Model_";
    static constexpr std::string_view TEMPLATE_WINDMILL_PREFIX = "Windmill_Model_";
    static constexpr std::string_view BUTTERFLIES = "Butterflies";
    static constexpr std::string_view PARTICLES_WIND = "Particles_Wind";
};

// Registers the shop and houses form templates (again on every scene load is fine).
void RegisterShopFormTemplates(Engine& engine);
// Registers the house and windmill models, builds the butterflies and the wind by the windmill
// place and puts a wired CustomizeMainScene on `root`.
CustomizeMainScene& BuildYardCustomization(Scene& scene, GameObject& root, GameObject& housePlace,
                                           GameObject& windmillPlace);

}  // namespace mb
