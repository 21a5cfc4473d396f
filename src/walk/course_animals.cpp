/*
 * Reacts to the player's collider entering an animal's trigger, and runs two small visual helpers.
 * The animal handlers ignore other colliders and reach the sounds through the game manager and the
 * scene root; the chicken also draws random points, shows them as floating text and adds them to
 * the score. The floating text schedules its own removal, and the background shifts its texture by
 * frame time.
 */
#include "walk/course_animals.h"

#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/physics.h"
#include "platform/engine/runtime.h"
#include "walk/audio_manager_play.h"
#include "walk/game_manager_play.h"
#include "walk/main_play.h"
#include "walk/main_prefs_play.h"

namespace mb {

namespace {

using PP = MainPrefsPlay;

// A missing link in the chain gives null, so callers test the result and go on without sound.
AudioManagerPlay* AudioOf(const Handle<GameManagerPlay>& manager) {
    const GameManagerPlay* m = manager.Get();
    const MainPlay* root = m ? m->GetMain() : nullptr;
    return root ? root->audioManager : nullptr;
}

}  // namespace

void ChickenPlay::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag(PP::TAG_PLAYER)) return;
    if (Animator* hit = animatorHit.Get()) hit->Play(PP::ANIMATION_STATE_HIT);
    // With the collider off the chicken can't be hit again, which limits it to one award.
    if (Collider* c = colliderChicken.Get()) c->SetEnabled(false);
    if (Animator* a = animatorChicken.Get()) a->SetEnabled(false);
    if (AudioManagerPlay* audio = AudioOf(gameManager)) {
        audio->Play(audio->audioChicken);
        audio->Play(audio->audioChickenHit);
    }
    GameManagerPlay* manager = gameManager.Get();
    if (manager == nullptr) return;
    const int points = GetEngine().Module<Runtime>().random.Range(5, 10);
    GameObject* parent = manager->parentGeneratorScoreText.Get();
    if (!manager->floatingScoreTemplate.empty() && parent != nullptr)
        if (GameObject* floating =
                GetEngine().Instantiate(manager->floatingScoreTemplate, &parent->GetTransform())) {
            if (auto* props = floating->GetComponent<TextScoreObjProperties>())
                if (Text* text = props->textScore.Get()) {
                    std::string shown(PP::PATTERN_PLUS_SCORE);
                    // The pattern must contain "{0}": the position isn't checked, and npos would
                    // make replace throw.
                    shown.replace(shown.find("{0}"), 3, std::to_string(points));
                    text->text = shown;
                }
        }
    // Kept outside the floating-text branches, so the points count even when no text can be shown.
    manager->UpdateTextScore(points);
}

void PigPlay::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag(PP::TAG_PLAYER)) return;
    if (AudioManagerPlay* audio = AudioOf(gameManager)) audio->Play(audio->audioPig);
}

void HorsePlay::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag(PP::TAG_PLAYER)) return;
    if (AudioManagerPlay* audio = AudioOf(gameManager)) audio->Play(audio->audioHorse);
}

void TextScoreObjProperties::OnEnable() {
    GetEngine().Destroy(GetGameObject(), LIFETIME);
}

void RepeatableBackground::OnEnable() {
    offset = 0;
}

void RepeatableBackground::Update() {
    // At the default scrollSpeed of 2 the offset grows by 0.2 a second, one full texture height in
    // 5 s.
    offset += GetEngine().DeltaTime() * scrollSpeed / 10;
    vectorOffset = {0, offset};
    if (RawImage* image = rawImage.Get()) {
        image->uvRect.x = vectorOffset.x;
        image->uvRect.y = vectorOffset.y;
    }
}

}  // namespace mb
