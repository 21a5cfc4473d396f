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

    // Found at start (InitNullObjects): the surviving store-links and ads objects.
    Handle<GameObject> appStoreObject;
    Handle<GameObject> adsObject;
    Handle<AppStore> appStore;  // the store object's links
    Handle<Badge> badge;

    void Start() override;   // the start sequence
    void Update() override;  // the per-frame steps, in order
    void InitNullObjects();

  private:
    // The start sequence runs in one frame; the per-frame steps begin on the next one.
    bool startedThisFrame_ = false;
};

}  // namespace mb
