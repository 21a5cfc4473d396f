// The tic-tac-toe panel's sounds, on the panel's own source: the click of every touch at once,
// and the result jingles a little after the game ends, once the last mark has landed.
#pragma once

#include "platform/engine/audio.h"
#include "platform/engine/handle.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace mb {

class AudioXO : public Component {
  public:
    static constexpr float DELAY = 1.2f;  // seconds from the game's end to its jingle

    ClipRef audioClick;
    ClipRef audioCongratulations;
    ClipRef audioLoseTheGame;
    ClipRef audioDrawTheGame;
    Handle<AudioSource> audioSourceXO;

    // Fills the clips from the game's synthesized set.
    void UseDefaultClips(const AudioClips& clips);

    void PlayAudioClick();
    void PlayAudioCongratulations();
    void PlayAudioLoseTheGame();
    void PlayAudioDrawTheGame();
    // Silences the panel: the app's sound switch is off.
    void Mute();

  private:
    Routine IPlayWithDelay(ClipRef clip, float delay);
};

}  // namespace mb
