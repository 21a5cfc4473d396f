// The main scene's sound player: one source for short one-shot sounds (clicks, the cow's voice,
// purchases) that may overlap, and one looping source for the day or night ambience. The scene
// builder sets the two sources and the clips; UseDefaultClips fills the clips from the engine's
// synthesized set.
#pragma once

#include <vector>

#include "platform/engine/audio.h"
#include "platform/engine/handle.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace mb {

class CharacterAudioManager : public Component {
  public:
    // Source volumes while sound is on; both sources are silent while it is off.
    static constexpr float VOLUME_ONE_SHOT = 1.0f;
    static constexpr float VOLUME_AMBIENCE = 0.5f;

    Handle<AudioSource> audioSrc;           // every one-shot below
    Handle<AudioSource> audioSrcIntroLoop;  // the day or night ambience

    ClipRef audioDay;
    ClipRef audioNight;
    ClipRef audioClick;
    ClipRef audioKick;
    std::vector<ClipRef> audiosTickle;
    std::vector<ClipRef> audiosHead;
    std::vector<ClipRef> audiosLegs;
    ClipRef audioDrink;
    ClipRef audioEat;
    ClipRef audioBuy;
    ClipRef audioWindmill;
    std::vector<ClipRef> audioIncommingMilk;
    ClipRef audioLevelUp;
    ClipRef audioChicken;
    ClipRef audioChickenHitTheGround;

    // Looping off, then the clip as a one-shot over whatever plays.
    void Play(ClipRef clip);
    void Play(ClipRef clip, bool loop);
    // Plays the clip after `delay` seconds; Stop() in between does not cancel it.
    void Play(ClipRef clip, float delay);
    // One clip of the list, chosen uniformly at random; an empty list plays nothing.
    void Play(const std::vector<ClipRef>& clips);
    // Ends every one-shot on audioSrc.
    void Stop();
    void PlayDayIntro();
    void PlayNightIntro();

    // The sound switch: audioAppStopped true silences both sources at once, false restores
    // VOLUME_ONE_SHOT and VOLUME_AMBIENCE.
    void ApplySoundSetting(bool audioAppStopped);
    // Fills every clip field from the engine's clip set (names in character_audio_manager.cpp).
    void UseDefaultClips(const AudioClips& clips);

  private:
    Routine IPlayDelayed(ClipRef clip, float delay);
    void PlayIntro(const ClipRef& clip);
};

}  // namespace mb
