// One platform of the stack: plain, carrying a diamond worth a coin, or a bounce pad that throws
// the egg higher. It takes the egg's colour once landed on.
#pragma once

#include <vector>

#include "platform/engine/animator.h"
#include "platform/engine/appearance.h"
#include "platform/engine/audio.h"
#include "platform/engine/handle.h"
#include "platform/engine/particles.h"

namespace mb {

class GameManagerEgg;

class PlatformEgg : public Component {
  public:
    static constexpr Color PAD_RING{1, 0, 0, 1};

    Handle<Animator> bounceAnim;  // trigger "Bounce"
    Handle<Animator> circle;      // trigger "Play"
    Handle<MeshRenderer> circleImage;
    Handle<ParticleSystem> shellParticles;
    Handle<GameObject> diamondHolder;
    Handle<ParticleSystem> diamondParticles;
    std::vector<Handle<MeshRenderer>> renderers;
    Handle<GameObject> bouncePad;
    int bouncePadChance = 4;
    Handle<AudioSource> bouncePadSound;
    Handle<AudioSource> diamondSound;
    bool diamond = false;
    bool hasBouncePad = false;
    Handle<GameManagerEgg> manager;

    void Start() override;
    void SetDiamond(bool hasDiamond, bool canHaveBouncePad);
    void Bounce(Vec3 particlePosition, Color mat);
    void PickupDiamond();
    void SetMaterials(Color mat);
};

}  // namespace mb
