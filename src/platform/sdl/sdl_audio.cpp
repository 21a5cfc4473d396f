#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <cstring>
#include <string_view>

#include "platform/engine/audio.h"
#include "platform/engine/log.h"

namespace mb {

bool SdlAudio::Open(AudioSystem& system) {
    if (!OpenDevice()) return false;
    Attach(system);
    return true;
}

void SdlAudio::Attach(AudioSystem& system) {
    if (device_ == 0) return;
    SDL_LockAudioDevice(device_);
    system_ = &system;
    SDL_UnlockAudioDevice(device_);
}

bool SdlAudio::OpenDevice() {
    Close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log("desktop: no sound ({})", SDL_GetError());
        return false;
    }
    subsystemStarted_ = true;
    // The dummy driver only pretends to play; skip its thread.
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver && std::string_view(driver) == "dummy") {
        Log("desktop: no sound (audio driver \"dummy\")");
        Close();
        return false;
    }

    SDL_AudioSpec want{};
    want.freq = SAMPLE_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;  // about 21 ms: short enough for taps, long enough not to stutter
    want.callback = &SdlAudio::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // SDL converts to whatever the device wants, so the mixer always sees this exact format.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        Log("desktop: no sound ({})", SDL_GetError());
        Close();
        return false;
    }
    sampleRate_ = have.freq;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudio::SetPaused(bool paused) {
    if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlAudio::Close() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for a running callback
    device_ = 0;
    system_ = nullptr;
    sampleRate_ = 0;
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemStarted_ = false;
}

void SdlAudio::Callback(void* user, uint8_t* stream, int length) {
    auto* self = static_cast<SdlAudio*>(user);
    int frames = length / static_cast<int>(sizeof(float));
    if (!self->system_) {
        std::memset(stream, 0, static_cast<size_t>(length));
        return;
    }
    // The device was opened as mono float32, so the buffer is exactly that.
    self->system_->MixInto(reinterpret_cast<float*>(stream), frames, self->sampleRate_);
}

}  // namespace mb
