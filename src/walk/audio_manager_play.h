// The walk scene's sounds: one source for the pick-up and animal one-shots, one for the intro
// music that plays as the scene starts.
#pragma once

#include <vector>

#include "platform/engine/audio.h"
#include "platform/engine/handle.h"
#include "platform/engine/object.h"

namespace mb {

class AudioManagerPlay : public Component {
  public:
    Handle<AudioSource> audioSrc;
    Handle<AudioSource> audioIntroSrc;

    ClipRef audioCoinPickUp;
    ClipRef audioGameComplete;
    ClipRef audioStarPickUp;
    ClipRef audioChicken;
    ClipRef audioChickenHit;
    ClipRef audioPig;
    ClipRef audioHorse;

    void Play(const ClipRef& clip);
    void Play(const ClipRef& clip, bool loop);
    void Play(const std::vector<ClipRef>& clips);
    void Stop();
};

}  // namespace mb
