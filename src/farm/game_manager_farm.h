// The farm's controller: stocks, water and coins while the scene runs, the plots' scene objects
// and templates, the camera pages, buying, selling, clearing, the well, and every tap, long
// press and swipe on the 3D scene. Loads from and saves to the settings store.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "farm/main_prefs_farm.h"
#include "platform/engine/animator.h"
#include "platform/engine/canvas.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace mb {

// Declared only by name, since this header needs the two types just for handles and a reference.
class MainFarm;
class PlantPlace;

class GameManagerFarm : public Component {
  public:
    // Taken from MainPrefsFarm so that the scene arrays here, the store keys and the plot range
    // check share one count.
    static constexpr int PLOTS = MainPrefsFarm::PLOTS_COUNT;
    static constexpr int PLANTS = MainPrefsFarm::PLANTS_COUNT;
    // Indexed by plot number, 0 to 17. PlantPlace uses its PlaceId directly as the index, so the
    // order of the entries must match the numbers in the plots' object names.
    template <typename T>
    using PerPlot = std::array<T, PLOTS>;
    // Indexed by the numeric value of Plants.
    template <typename T>
    using PerPlant = std::array<T, PLANTS>;

    static constexpr std::string_view PREF_WATER = "Pref_Farm_Water";
    static constexpr std::string_view PREF_FARM_HOWTOPLAY = "Pref_Farm_Howtoplay";
    static constexpr std::string_view PREF_LAST_SAVED_FARM_DATE = "Pref_Last_Saved_Farm_Date";
    // Entries follow the order of Plants: index 3 is both Cabbages and "Pref_Farm_Cabbages". The
    // spelling is part of the key, so changing it would lose touch with counts already stored
    // under it.
    static constexpr PerPlant<std::string_view> PREF_STOCKS{
        "Pref_Farm_Onions",    "Pref_Farm_Potatoes", "Pref_Farm_Carots",  "Pref_Farm_Cabbages",
        "Pref_Farm_Cucumbers", "Pref_Farm_Tomatoes", "Pref_Farm_Pumpkins"};
    static constexpr int DEFAULT_WATER_VALUE = 2;
    static constexpr int MAX_WATER_VALUE = 10;
    static constexpr int DEFAULT_COINS = 90;
    // Run through MainPrefsFarm::Fill with 2 and 10, this gives "2/10".
    static constexpr std::string_view PATTERN_WATER = "{0}/{1}";
    static constexpr float COINS_SPEED = 6.0f, DIRECTION_SPEED = 6.0f, FLOAT_MIN = 0.01f;
    static constexpr std::string_view ANIMATION_PLACE_FADE_IN = "Fade_In";
    static constexpr std::string_view ANIMATION_PLACE_FADE_OUT = "Fade_Out";
    static constexpr std::string_view STATE_SHOP_BOUNCE = "Left_Right";
    static constexpr std::string_view STATE_IDLE = "Idle";
    static constexpr std::string_view STATE_WELL_MOVE = "Move";
    static constexpr float WAIT_TIME_BLOCK_GUI = 0.4f;
    static constexpr float MAX_TIME_LONG_CLICK = 1.5f;
    static constexpr int PRICE_DELETE_PLACE = 990;
    // One level per vegetable, in Plants order: 0 for Onions, 52 for Pumpkins. It is separate from
    // MainPrefsFarm::ADD_PLANT_LEVEL_REQUIRED, which is indexed by plot.
    static constexpr PerPlant<int> LEVEL_REQUIRED{0, 2, 3, 10, 15, 22, 52};
    // Fractions of a coin in Plants order, while Coins and the result of CalculatePrice are whole
    // numbers. Four onions are worth 4 * 0.25 = 1 coin, but three come to 0.75.
    static constexpr PerPlant<float> PRICES{0.25f, 0.55f, 0.75f, 0.95f, 1.1f, 1.3f, 2.1f};
    // The three positions differ only in x, so moving between them shifts the view sideways at
    // constant height and depth. PlantPlace::SlideToWaterwell derives its number of slides from
    // the size of this array.
    static constexpr std::array<Vec3, 3> DIRECTIONS{
        Vec3{-10, 21.46f, -5.2f}, Vec3{1.4f, 21.46f, -5.2f}, Vec3{13.5f, 21.46f, -5.2f}};
    static constexpr std::string_view WATERWELL = "Waterwell";

    int CurrentClickedItemId = 0;
    int Level = 1;
    int Coins = 0;
    bool Chicken = false;
    bool Pigs = false;
    // PlantPlace::AddPlantsToShop adds each harvest here directly and caps the count at the
    // largest int.
    PerPlant<int> stocks{};  // OnionsCount ... PumpkinsCount
    // Watering a plot needs at least 1 and takes 1 through UpdateWater.
    int Water = 0;
    bool AlreadyRun = false;
    bool AudioAppStopped = false;
    int page = 1;

    // --- Set by the scene ---
    Handle<MainFarm> main;
    PerPlot<Handle<PlantPlace>> plantPlaces;
    // Each array is indexed by plot number, and PlantPlace tests a handle's object before using
    // it. The rain, wind, balloon and animatorsPlantPlace entries also serve as parents under
    // which PlantPlace creates effects, balloons and picked vegetables.
    PerPlot<Handle<GameObject>> animatorsPlantPlace, buttonBuyPlants, buttonsRainPins,
        buttonsPlantsClick, rainParticles, windParticles, balloonPopups;
    // Template names per vegetable.
    PerPlant<std::string> templatesS0, templatesS1, templatesS2, templatesPick;
    PerPlant<Color> materialsIconPopupBalloon{};
    // PlantPlace creates the rain, wind and balloon from these names. The balloon's template must
    // carry a PopupBalloonTimer, or it appears without its countdown being started.
    std::string templateRain, templateWind, templateBalloon, templateWaterDrop;
    std::vector<Handle<Animator>> animatorChickens;
    std::vector<Handle<Animator>> annimatorsWaterWell;
    Handle<GameObject> chickensObj, pigsObj, loadingObj;
    Handle<GameObject> mainCamera;
    Handle<Animator> animatorMainCamera;
    Handle<Animator> animatorButtonShop;
    Handle<Text> textCoins, textWater;
    Handle<Slider> sliderWater;
    std::string textureDisableShopButton = "rounded";

    void Initialize(MainFarm& root);
    void Processing();
    void LoadPrefs();
    // False when nothing was written (the level rose elsewhere).
    bool SavePrefs();

    void ShowFormFarmShop();
    void HideFormFarmShop();
    void Sell(Plants plant);
    int CalculatePrice(Plants plant) const;
    void BuyPlants(Plants plant);
    void BuyPlantPlusFadeOut();
    void DeletePlantPlace();
    void SlideLeft();
    void SlideRight();
    // Swipes take the same path as the direct SlideLeft calls made by
    // PlantPlace::SlideToWaterwell.
    void OnSwipeLeft() { SlideLeft(); }
    void OnSwipeRight() { SlideRight(); }
    void ExitFromBackButton();
    void UpdateCoins(int value, bool increase);
    // The amount is passed as a positive number and the flag gives its direction: watering a plot
    // calls this with 1 and false.
    void UpdateWater(int value, bool increase);
    int GetId(std::string_view itemName);
    void ShowFormAddPlant(GameObject& marker);
    void ShowFormAddPlantLevelRequired(int soilId);
    void ShowFormDeletePlant();
    void WaterWellPressed();
    void PlayWaterDrops();
    void StartShopBounceEffect();
    void StartShopIdleEffect();

    // Returns a reference, so a caller can change the count in place. There is no range check: a
    // number read from the store must pass MainPrefsFarm::IsPlant before it is cast to Plants.
    int& Stock(Plants plant) { return stocks[static_cast<size_t>(plant)]; }
    bool IsBlockedBySwipe() const { return blockGUIWhenSwipe; }
    bool IsSliding() const { return isDirectionProcessing; }

    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;

  private:
    void CoinsStep(float dt);
    void SlideStep(float dt);
    void PointerStep(float dt);
    void UpdateDirection(Vec3 target);
    void RefreshWater();
    GameObject* RayHit(Vec2 screenPoint);
    void OpenForm(int index);
    Routine IBuyPlantPlusCheckForRequiredLevel();
    Routine ICheckForHowToPlay();
    Routine IBlockGUI();
    Routine IExitFromPauseMenu();

    float tempCoins = 0, targetCoins = 0;
    bool isCoinsProcessing = false;
    Vec3 tempDirection, targetDirection;
    bool isDirectionProcessing = false;
    bool blockGUIWhenSwipe = false;
    bool longClickTimerStart = false;
    float timerLongClick = 0;
    // An owned copy rather than a view, so it stays valid even if the object that supplied the
    // name is destroyed.
    std::string mouseDownColliderName;
    Handle<Animator> animatorLastClickedItem;
    bool leaving = false;
};

}  // namespace mb
