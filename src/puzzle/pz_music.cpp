/*
 * Keeps the puzzle's tune in step with what the current scene asked for, the puzzle's own toggle
 * and the game's stored audio flag. A scene start or a toggle change is recorded first, then one
 * shared routine compares all of them and starts or stops the source. The scene's wish is kept per
 * engine, so switching music on again resumes it.
 */
#include "puzzle/pz_music.h"

#include "core/main_prefs.h"
#include "core/stored_numbers.h"
#include "platform/engine/audio.h"
#include "platform/store/prefs.h"
#include "puzzle/puzzle_const.h"
#include "puzzle/puzzle_prefs.h"

namespace mb {

namespace {

AudioSource* Source(Engine& engine) {
    GameObject* o = engine.Find(PZMusic::SOURCE_OBJECT);
    return o ? o->GetComponent<AudioSource>() : nullptr;
}

// What the scene asked for, so the toggle can bring it back.
struct MusicWanted : EngineModule {
    PZMusicKind kind = PZMusicKind::None;
};

PZMusicKind& Wanted(Engine& engine) {
    return engine.Module<MusicWanted>().kind;
}

void Apply(Engine& engine) {
    AudioSource* source = Source(engine);
    if (!source) return;
    // The stored flag is inverted: true means silent. It is read here and not watched, so a change
    // takes effect at the next PlayScene or SetEnabled.
    const bool sound = Wanted(engine) != PZMusicKind::None && PZMusic::Enabled(engine) &&
                       !ReadStoredBool(engine.Module<Prefs>(), MainPrefs::PREF_AUDIO_APP_STATE);
    if (!sound) {
        source->Stop();
        return;
    }
    if (source->IsPlaying()) return;
    source->clip = engine.Module<AudioClips>().Get(PZMusic::CLIP);
    source->Play();
}

}  // namespace

void PZMusic::PlayScene(Engine& engine, PZMusicKind music) {
    Wanted(engine) = music;
    Apply(engine);
}

bool PZMusic::Enabled(Engine& engine) {
    // With nothing stored the default 1 turns music on.
    return PuzzlePrefs::Of(engine).GetInt(PrefKeys::MUSIC_ENABLED, 1) == 1;
}

void PZMusic::SetEnabled(Engine& engine, bool enabled) {
    PuzzlePrefs::Of(engine).SetInt(PrefKeys::MUSIC_ENABLED, enabled ? 1 : 0);
    Apply(engine);
}

bool PZMusic::IsPlaying(Engine& engine) {
    const AudioSource* source = Source(engine);
    return source && source->IsPlaying();
}

void PZMusic::AddSource(GameObject& master) {
    GameObject& o = master.CreateChild(std::string(SOURCE_OBJECT));
    auto& source = o.AddComponent<AudioSource>();
    source.loop = true;
    source.volume = VOLUME;
}

}  // namespace mb
