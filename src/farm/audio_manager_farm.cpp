/*
 * Loads the farm's clips by name and plays them. Each Play overload ends in the one that takes a
 * clip and a loop flag: lists go through Pick first, and delays through a routine. A null clip or
 * a missing source makes a call do nothing.
 */
#include "farm/audio_manager_farm.h"

#include <string>

#include "platform/engine/runtime.h"

namespace mb {

void AudioManagerFarm::UseDefaultClips(const AudioClips& clips) {
    audioClick = clips.Get("click");
    audioPig = clips.Get("pig");
    audioPuchase = clips.Get("purchase");
    audioLevelRequired = clips.Get("level_required");
    audioCreakingHinges = clips.Get("creaking_hinges");
    audioRain = clips.Get("rain");
    audioBell = clips.Get("bell");
    audioPopClick = clips.Get("pop_click");
    audioClockTick = clips.Get("clock_tick");
    // Both ends count: 1 to 3 tries chicken_1, chicken_2 and chicken_3. Clips that are not found
    // are left out, so a list can come back short or empty.
    auto some = [&clips](const std::string& prefix, int from, int to) {
        std::vector<ClipRef> out;
        for (int i = from; i <= to; ++i)
            if (ClipRef c = clips.Get(prefix + std::to_string(i))) out.push_back(c);
        return out;
    };
    audioChicken = some("chicken_", 1, 3);
    audiosWaterwell = some("well_", 1, 2);
    audiosWaterDrop = some("water_drop_", 1, 3);
    audiosLeaves = some("leaves_", 1, 2);
}

// Sets the source's own clip and starts it, where Play leaves that clip alone and uses a one-shot.
void AudioManagerFarm::PlayNoRepeat(ClipRef clip) {
    AudioSource* source = audioSrc.Get();
    if (source == nullptr || !clip) return;
    source->loop = false;
    source->clip = clip;
    source->Play();
}

void AudioManagerFarm::Play(ClipRef clip) {
    Play(std::move(clip), false);
}

void AudioManagerFarm::Play(ClipRef clip, bool loop) {
    AudioSource* source = audioSrc.Get();
    if (source == nullptr || !clip) return;
    source->loop = loop;
    source->PlayOneShot(clip);
}

// The second argument's type chooses the overload: 0.5f is a delay and true a loop flag, while a
// plain int is ambiguous and does not compile.
void AudioManagerFarm::Play(ClipRef clip, float delay) {
    StartRoutine(IPlayDelayed(std::move(clip), delay));
}

void AudioManagerFarm::Play(const std::vector<ClipRef>& clips) {
    Play(Pick(clips));
}

void AudioManagerFarm::Play(const std::vector<ClipRef>& clips, float delay) {
    // The clip is picked now, not when the delay ends.
    Play(Pick(clips), delay);
}

void AudioManagerFarm::Stop() {
    if (AudioSource* source = audioSrc.Get()) source->Stop();
}

void AudioManagerFarm::AudioMute() {
    if (AudioSource* source = audioSrc.Get()) source->volume = 0;
    if (AudioSource* source = audioIntroSrc.Get()) source->volume = 0;
}

ClipRef AudioManagerFarm::Pick(const std::vector<ClipRef>& clips) {
    // Play drops the null, so an empty list is silent.
    if (clips.empty()) return nullptr;
    const int i = GetEngine().Module<Runtime>().random.Range(0, static_cast<int>(clips.size()));
    return clips[static_cast<size_t>(i)];
}

Routine AudioManagerFarm::IPlayDelayed(ClipRef clip, float delay) {
    co_await WaitSeconds(delay);
    Play(clip);
}

}  // namespace mb
