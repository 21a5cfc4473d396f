#include "puzzle/pz_sound.h"

#include "platform/engine/audio.h"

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
    return "click";
}

void PZSound::Play(Engine& engine, PZSoundKind kind) {
    GameObject* o = engine.Find(SOURCE_OBJECT);
    AudioSource* source = o ? o->GetComponent<AudioSource>() : nullptr;
    if (!source) return;
    source->PlayOneShot(engine.Module<AudioClips>().Get(ClipOf(kind)));
}

}  // namespace mb
