// Short-lived effects of the farm: the watering rain and the harvest gust stop and go by
// themselves; the camera's opening move hands over to the page slides when it comes to rest.
#pragma once

#include "platform/engine/animator.h"
#include "platform/engine/handle.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace mb {

// Emits for `emitSeconds`, then stops emitting and goes `destroySeconds` later.
class TimedParticles : public Component {
  public:
    float emitSeconds = 0;
    float destroySeconds = 0;
    void Start() override { StartRoutine(ILife()); }

  private:
    Routine ILife();
};

class ParticleRainDestroy : public TimedParticles {
  public:
    ParticleRainDestroy() {
        emitSeconds = 3;
        destroySeconds = 2;
    }
};

class WindParticles : public TimedParticles {
  public:
    WindParticles();
};

// Neighbouring plants sway out of step.
class PlantAnimatorsSpeed : public Component {
  public:
    std::vector<Handle<Animator>> animPlants;
    void Start() override;
};

// Once the camera's opening move reaches "Idle", its animator is switched off.
class StateFarmCameraIdle : public Component {
  public:
    Handle<Animator> animator;
    void Update() override;
};

}  // namespace mb
