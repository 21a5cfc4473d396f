/*
 * Runs three small farm effects: particles that stop and then remove their own object, a random
 * animation speed for plants, and the handover at the end of the camera's opening move.
 */
#include "farm/farm_effects.h"

#include "farm/main_prefs_farm.h"
#include "platform/engine/engine.h"
#include "platform/engine/particles.h"
#include "platform/engine/runtime.h"

namespace mb {

WindParticles::WindParticles() {
    emitSeconds = MainPrefsFarm::TIME_PARTICLES_WIND_STOP;
    destroySeconds = MainPrefsFarm::TIME_PARTICLES_WIND_DESTROY;
}

Routine TimedParticles::ILife() {
    // The waits run in sequence: rain set to 3 and 2 is destroyed about 5 seconds after it starts.
    co_await WaitSeconds(emitSeconds);
    if (ParticleSystem* p = GetGameObject().GetComponent<ParticleSystem>()) p->Stop(true);
    co_await WaitSeconds(destroySeconds);
    GetEngine().Destroy(GetGameObject());
}

void PlantAnimatorsSpeed::Start() {
    Random& random = GetEngine().Module<Runtime>().random;
    for (auto& a : animPlants)
        if (Animator* animator = a.Get())
            animator->speed = random.Range(MainPrefsFarm::MIN_ANIM_PLANT_SPEED,
                                           MainPrefsFarm::MAX_ANIM_PLANT_SPEED);
}

void StateFarmCameraIdle::Update() {
    Animator* a = animator.Get();
    if (a && a->Enabled() && a->GetCurrentStateInfo(0).IsName("Idle")) {
        // GameManagerFarm refuses page slides while the camera's animator is enabled.
        a->SetEnabled(false);
        SetEnabled(false);
    }
}

}  // namespace mb
