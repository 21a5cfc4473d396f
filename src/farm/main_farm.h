// The farm scene's root: it ties the controller, dispatcher, forms, hint and sounds together,
// starts the controller and steps it once per frame.
#pragma once

#include "platform/engine/handle.h"
#include "platform/engine/object.h"

namespace mb {

class AudioManagerFarm;
class EventsManagerFarm;
class FormsManagerFarm;
class GameManagerFarm;
class HintFarm;
class BannerAdMiniGame;

class MainFarm : public Component {
  public:
    Handle<AudioManagerFarm> audioManager;
    Handle<GameManagerFarm> gameManager;
    Handle<FormsManagerFarm> formsManager;
    Handle<EventsManagerFarm> eventsManager;
    Handle<HintFarm> hint;
    Handle<BannerAdMiniGame> bannerAdMiniGame;

    void Start() override;
    void Update() override;
};

}  // namespace mb
