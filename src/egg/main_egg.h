// The egg scene's composition root and its interface: the button dispatcher, the back form's
// manager and the (empty) sound manager.
#pragma once

#include "ui/events_manager.h"
#include "ui/forms_manager.h"

namespace mb {

class GameManagerEgg;
class MainEgg;
class BannerAdMiniGame;

class FormsManagerEgg : public FormsManager {
  public:
    static constexpr int FORM_GO_HOME = 0;
    MainEgg* main = nullptr;
};

// The scene's buttons by object name; it plays no click sound.
class EventsManagerEgg : public EventsManager {
  public:
    MainEgg* main = nullptr;
    void Initialize(MainEgg& root);
};

// The egg game's sounds are sources on the game manager and the platforms.
class AudioManagerEgg : public Component {};

class MainEgg : public Component {
  public:
    GameManagerEgg* gameManager = nullptr;
    FormsManagerEgg* formsManager = nullptr;
    EventsManagerEgg* eventsManager = nullptr;
    Handle<GameObject> canvas;  // where the dispatcher's buttons are
    BannerAdMiniGame* bannerAdMiniGame = nullptr;

    void Start() override;
};

}  // namespace mb
