// The farm's sounds: effects on one source, the background sound on another; clips by role.
#pragma once

#include <vector>

#include "platform/engine/audio.h"
#include "platform/engine/handle.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace mb {

class AudioManagerFarm : public Component {
  public:
    Handle<AudioSource> audioSrc;
    Handle<AudioSource> audioIntroSrc;

    ClipRef audioClick, audioPig, audioPuchase, audioLevelRequired, audioCreakingHinges, audioRain,
        audioBell, audioPopClick, audioClockTick;
    std::vector<ClipRef> audioChicken, audiosWaterwell, audiosWaterDrop, audiosLeaves;

    // Fills the clips from the game's synthesized set.
    void UseDefaultClips(const AudioClips& clips);

    void PlayNoRepeat(ClipRef clip);
    void Play(ClipRef clip);
    void Play(ClipRef clip, bool loop);
    void Play(ClipRef clip, float delay);
    void Play(const std::vector<ClipRef>& clips);
    void Play(const std::vector<ClipRef>& clips, float delay);
    void Stop();
    void AudioMute();

  private:
    ClipRef Pick(const std::vector<ClipRef>& clips);
    Routine IPlayDelayed(ClipRef clip, float delay);
};

}  // namespace mb
