/*
 * Gives a platform its kind and plays its answer to a landing. SetDiamond picks the kind, and
 * PlayerEgg calls Bounce on contact, which hands over a diamond through PickupDiamond and
 * recolours by SetMaterials. Each handle is tested before use, so a platform that lacks a part
 * just skips that effect.
 */
#include "egg/platform_egg.h"

#include "egg/game_manager_egg.h"
#include "platform/engine/runtime.h"

namespace mb {

void PlatformEgg::Start() {
    if (!manager.Alive()) manager = GetEngine().FindComponent<GameManagerEgg>();
    GameManagerEgg* m = manager.Get();
    if (!m || !m->AudioAppStopped()) return;
    for (AudioSource* s : {bouncePadSound.Get(), diamondSound.Get()})
        if (s) s->mute = true;
}

void PlatformEgg::SetDiamond(bool hasDiamond, bool canHaveBouncePad) {
    diamond = hasDiamond;
    if (GameObject* pad = bouncePad.Get()) pad->SetActive(false);
    // A diamond platform leaves before the draw, so this call cannot turn it into a pad as well.
    if (hasDiamond) return;
    if (GameObject* d = diamondHolder.Get()) d->SetActive(false);
    // Drawn even when no pad is allowed, so the random sequence does not depend on
    // canHaveBouncePad. With the default chance of 4, only a 0 makes a pad.
    const int draw = GetEngine().Module<Runtime>().random.Range(0, bouncePadChance);
    if (draw != 0 || !canHaveBouncePad) return;
    hasBouncePad = true;
    if (GameObject* pad = bouncePad.Get()) pad->SetActive(true);
    if (MeshRenderer* ring = circleImage.Get()) ring->color = PAD_RING;
}

void PlatformEgg::Bounce(Vec3 particlePosition, Color mat) {
    if (Animator* a = bounceAnim.Get()) a->SetTrigger("Bounce");
    if (Animator* a = circle.Get()) a->SetTrigger("Play");
    if (hasBouncePad)
        if (AudioSource* s = bouncePadSound.Get()) s->Play();
    if (ParticleSystem* shell = shellParticles.Get()) {
        shell->GetTransform().SetPosition(particlePosition);
        shell->Play();
    }
    if (diamond) {
        PickupDiamond();
        // Cleared so that later landings on the same platform pay nothing.
        diamond = false;
    }
    SetMaterials(mat);
}

void PlatformEgg::PickupDiamond() {
    if (AudioSource* s = diamondSound.Get()) s->Play();
    if (GameObject* d = diamondHolder.Get()) d->SetActive(false);
    if (ParticleSystem* p = diamondParticles.Get()) p->Play();
    if (GameManagerEgg* m = manager.Get()) m->AddDiamonds(1, false);
}

void PlatformEgg::SetMaterials(Color mat) {
    for (const Handle<MeshRenderer>& r : renderers)
        if (MeshRenderer* m = r.Get()) m->color = mat;
}

}  // namespace mb
