/*
 * Plays the panel's sounds through one source that is looked up afresh for each use. The click
 * sounds at once, while the three result clips share a routine that waits DELAY seconds first. A
 * missing source or clip means silence.
 */
#include "xo/audio_xo.h"

namespace mb {

void AudioXO::UseDefaultClips(const AudioClips& clips) {
    audioClick = clips.Get("click");
    audioCongratulations = clips.Get("congratulations");
    audioLoseTheGame = clips.Get("lose");
    audioDrawTheGame = clips.Get("draw");
}

void AudioXO::PlayAudioClick() {
    if (AudioSource* source = audioSourceXO.Get(); source && audioClick)
        source->PlayOneShot(audioClick);
}

void AudioXO::PlayAudioCongratulations() {
    StartRoutine(IPlayWithDelay(audioCongratulations, DELAY));
}

void AudioXO::PlayAudioLoseTheGame() {
    StartRoutine(IPlayWithDelay(audioLoseTheGame, DELAY));
}

void AudioXO::PlayAudioDrawTheGame() {
    StartRoutine(IPlayWithDelay(audioDrawTheGame, DELAY));
}

void AudioXO::Mute() {
    if (AudioSource* source = audioSourceXO.Get()) source->volume = 0;
}

Routine AudioXO::IPlayWithDelay(ClipRef clip, float delay) {
    co_await WaitSeconds(delay);
    // The source is looked up after the wait, because it may have disappeared in the meantime.
    if (AudioSource* source = audioSourceXO.Get(); source && clip) source->PlayOneShot(clip);
}

}  // namespace mb
