// One soil plot: bought, watered through its rain pin, growing S0 -> S1 -> S2 in real time from
// the stored watering date, harvested into the farm's stock. It knows only its own state and
// reaches the scene's objects and stocks through the farm controller.
#pragma once

#include <string>

#include "farm/main_prefs_farm.h"
#include "platform/engine/handle.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace mb {

class MainFarm;
class GameManagerFarm;

class PlantPlace : public Component {
  public:
    int PlaceId = 0;  // the plot number (Object::Id is the engine's object id)
    bool IsPurchased = false;
    bool IsRainPinPressed = false;
    int PlantTypeValue = -1;
    std::string PurchasedDate;
    int SecondsPassed = 0;
    int SecondsLeftPopup = 0;
    int Count = 0;
    float timer = 0;
    bool isPlantS1 = false;
    bool isPlantMax = false;
    int speedMaxS1 = 0;
    int speedMaxS2 = 0;
    bool prefsLoaded = false;
    Handle<MainFarm> main;

    void LoadPrefs();
    void SavePrefs();
    void Processing();
    void Purchase(Plants plant);
    void RainPinPressed();
    void PlantClick();
    void DeletePlantPlace();
    int GetId() const;
    void SetupPlantSpeed();
    void SteteS0();
    void SteteS1();
    void StateS2Finished();
    bool IsStateS2Finished() const { return SecondsPassed >= speedMaxS2; }
    void AnimationPickPlants();
    void AddPlantsToShop();
    void SlideToWaterwell();

    // The stage shown now: 0, 1 or 2, or -1 with no model.
    int Stage() const { return model_.Get() ? stage_ : -1; }

  private:
    Routine IResetPlantPlace();
    GameManagerFarm* Farm() const;
    void ShowStage(int stage);
    void DestroyModel();
    void PlaceModel(const std::string& templateName);

    Handle<GameObject> model_;
    int stage_ = -1;
};

}  // namespace mb
