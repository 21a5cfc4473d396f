/*
 * Plays clips as one-shots through a single audio source, given directly or picked at random from
 * a list; a missing source or clip is ignored.
 */
#include "walk/audio_manager_play.h"

#include "platform/engine/engine.h"
#include "platform/engine/runtime.h"

namespace mb {

void AudioManagerPlay::Play(const ClipRef& clip) {
    Play(clip, false);
}

void AudioManagerPlay::Play(const ClipRef& clip, bool loop) {
    AudioSource* source = audioSrc.Get();
    if (source == nullptr || clip == nullptr) return;
    source->loop = loop;
    source->PlayOneShot(clip);
}

void AudioManagerPlay::Play(const std::vector<ClipRef>& clips) {
    // An empty list has no index to pick, so no number is drawn.
    if (clips.empty()) return;
    const int pick = GetEngine().Module<Runtime>().random.Range(0, static_cast<int>(clips.size()));
    Play(clips[static_cast<size_t>(pick)]);
}

void AudioManagerPlay::Stop() {
    if (AudioSource* source = audioSrc.Get()) source->Stop();
}

}  // namespace mb
