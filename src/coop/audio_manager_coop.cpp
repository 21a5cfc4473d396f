/*
 * Fills the coop player's clip slots by name, rebuilding the cluck list from empty, so repeated
 * calls add no duplicates and missing clucks are skipped.
 */
#include "coop/audio_manager_coop.h"

#include <string>

namespace mb {

void AudioManagerCoop::UseCoopClips(const AudioClips& clips) {
    audioClick = clips.Get("click");
    audiosChicken.clear();
    for (int i = 1; i <= 3; ++i)
        if (ClipRef clip = clips.Get("chicken_" + std::to_string(i))) audiosChicken.push_back(clip);
    audioPuchase = clips.Get("purchase");
    audioTakeTheEgg = clips.Get("egg_take");
    audioDay = clips.Get("coop_ambience");
}

}  // namespace mb
