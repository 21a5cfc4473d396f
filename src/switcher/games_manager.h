// Starts the side scenes from the main scene: the walk game from "Button_Fun" (behind the cow's
// gate), the coop, the egg game, the farm and the puzzle from the games form. Leaving saves the
// pet record, shows the loading overlay and loads the side scene in place of the main scene; the
// side scene comes home the same way (see placeholder_scenes.h for that contract).
#pragma once

#include <string_view>

#include "platform/engine/handle.h"
#include "platform/engine/object.h"

namespace mb {

class CowController;
class Hint;
class PetRecord;

class GamesManager : public Component {
  public:
    // Set by the scene builder: the main canvas's full-screen loading overlay.
    Handle<GameObject> loadingObj;

    // Set by Initialize: the live record (saved before leaving, asked whether the cow sleeps),
    // the cow (its fun pop-up and busy flags) and the hint that explains a refusal. They live as
    // long as the scene.
    PetRecord* record = nullptr;
    CowController* cowController = nullptr;
    Hint* hint = nullptr;

    void Initialize(PetRecord& petRecord, CowController& cow, Hint& sceneHint);

    // The walk game "Play": shows the fun pop-up, then refuses while the cow is milked (hint),
    // asleep (hint) or busy with anything but a touch (silently).
    void StartCowBarn();
    void StartCoop();
    void StartEgg();
    void StartFarm();
    void StartPuzzle();

  private:
    // Saves the record, shows the overlay and starts loading `scene` in single mode.
    void LeaveFor(std::string_view scene);
};

}  // namespace mb
