/*
 * Plays the puzzle's short effects through a source found by name in the scene, choosing the clip
 * by kind. The game's audio flag and the puzzle's own toggle are read at each play, so a change to
 * either counts from the next sound.
 */
#include "puzzle/pz_sound.h"

#include "core/main_prefs.h"
#include "core/stored_numbers.h"
#include "platform/engine/audio.h"
#include "platform/store/prefs.h"
#include "puzzle/puzzle_const.h"
#include "puzzle/puzzle_prefs.h"

namespace mb {

std::string_view PZSound::ClipOf(PZSoundKind kind) {
    switch (kind) {
        case PZSoundKind::Button:
            return "click";
        case PZSoundKind::Select:
            return "pop_click";
        case PZSoundKind::OnBoard:
            return "buy";
        case PZSoundKind::OnBottom:
            return "water_drop_1";
        case PZSoundKind::Replay:
            return "hint";
        case PZSoundKind::Complete:
            return "game_complete";
    }
    // Reached by a value outside the enum, which then sounds like a button.
    return "click";
}

bool PZSound::Enabled(Engine& engine) {
    return PuzzlePrefs::Of(engine).GetInt(PrefKeys::SOUND_ENABLED, 1) == 1;
}

void PZSound::SetEnabled(Engine& engine, bool enabled) {
    PuzzlePrefs::Of(engine).SetInt(PrefKeys::SOUND_ENABLED, enabled ? 1 : 0);
}

void PZSound::Play(Engine& engine, PZSoundKind kind) {
    // The stored flag is true when the game is silenced, so either switch alone mutes the effect.
    if (ReadStoredBool(engine.Module<Prefs>(), MainPrefs::PREF_AUDIO_APP_STATE) || !Enabled(engine))
        return;
    GameObject* o = engine.Find(SOURCE_OBJECT);
    AudioSource* source = o ? o->GetComponent<AudioSource>() : nullptr;
    if (!source) return;
    source->PlayOneShot(engine.Module<AudioClips>().Get(ClipOf(kind)));
}

}  // namespace mb
