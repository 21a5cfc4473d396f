// The walk scene's composition root: wires the dispatcher, forms, controller, walker and stars on
// start, and runs the walker's step and then the score clock every frame.
#pragma once

#include "platform/engine/handle.h"
#include "platform/engine/object.h"

namespace mb {

class AudioManagerPlay;
class BannerAdMiniGame;
class BonusStarsGenerationPoints;
class CharacterControllerPlay;
class EventsManager;
class FormsManagerPlay;
class GameManagerPlay;

class MainPlay : public Component {
  public:
    // Set by the scene builder; all live on the scene's objects.
    EventsManager* eventsManager = nullptr;
    FormsManagerPlay* formsManager = nullptr;
    GameManagerPlay* gameManager = nullptr;
    CharacterControllerPlay* cowController = nullptr;
    BonusStarsGenerationPoints* bonusStarsGenerationPoints = nullptr;
    AudioManagerPlay* audioManager = nullptr;
    BannerAdMiniGame* bannerAdMiniGame = nullptr;

    void Start() override;
    void Update() override;
};

}  // namespace mb
