// The coop scene's root: wires the controller, the forms and the dispatcher on start, and runs
// the controller's step every frame.
#pragma once

#include "platform/engine/handle.h"
#include "platform/engine/object.h"

namespace mb {

class GameManagerCoop;
class FormsManagerCoop;
class EventsManagerCoop;
class HintCoop;
class AudioManagerCoop;
class GameSwitcherOperations;
class BannerAdMiniGame;

class MainCoop : public Component {
  public:
    Handle<GameManagerCoop> gameManager;
    Handle<FormsManagerCoop> formsManager;
    Handle<EventsManagerCoop> eventsManager;
    Handle<HintCoop> hint;
    Handle<AudioManagerCoop> audioManager;
    // Stands for the mini-game banner: it reaches the ads the main scene left running.
    Handle<GameSwitcherOperations> bannerAdMiniGame;
    // Moves the counters down under the banner.
    Handle<BannerAdMiniGame> bannerSpace;

    void Start() override;
    void Update() override;
};

}  // namespace mb
