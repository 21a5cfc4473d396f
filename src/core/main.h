// The main scene's composition root: holds every manager of the scene, wires them in a fixed
// order when the scene starts and drives the scene's per-frame steps. Managers of the same scene
// live exactly as long as it, so they reach each other through these plain pointers.
#pragma once

#include "platform/engine/object.h"

namespace mb {

class EventsManager;
class CharacterValues;
class LevelUpManager;
class CharacterAudioManager;
class FormsManager;
class Hint;

class Main : public Component {
public:
    // Set when the scene is built.
    EventsManager* eventsManager = nullptr;
    CharacterValues* characterValues = nullptr;
    LevelUpManager* levelUpManager = nullptr;
    CharacterAudioManager* audioManager = nullptr;
    FormsManager* formsManager = nullptr;
    Hint* hint = nullptr;

    void Start() override;   // the start sequence
    void Update() override;  // the per-frame steps, in order
    void InitNullObjects();
};

}  // namespace mb
