// The coop's sound player: the shared player's two sources and click, with the coop's clucks,
// purchase and egg-taking clips.
#pragma once

#include <vector>

#include "core/character_audio_manager.h"

namespace mb {

class AudioManagerCoop : public CharacterAudioManager {
  public:
    std::vector<ClipRef> audiosChicken;  // one picked at random per tap on a chicken
    ClipRef audioPuchase;
    ClipRef audioTakeTheEgg;

    void UseCoopClips(const AudioClips& clips);
};

}  // namespace mb
