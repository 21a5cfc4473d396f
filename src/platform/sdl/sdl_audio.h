// Sound output: one SDL audio device whose callback pulls mono float samples from the engine's
// AudioSystem. Without a usable device the game runs silent; that is logged once, not an error.
#pragma once

#include <cstdint>

namespace mb {

class AudioSystem;

class SdlAudio {
  public:
    static constexpr int SAMPLE_RATE = 48000;
    // The clips' own rate (the engine's default): the synthesized sounds lose nothing audible at
    // it, it halves their memory, and the mixer interpolates up to the device.
    static constexpr int CLIP_SAMPLE_RATE = 22050;

    SdlAudio() = default;
    ~SdlAudio() { Close(); }
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Starts SDL's audio subsystem and plays `system` until Close. The system must outlive the
    // device. False (with one log line) when there is no device to play on.
    bool Open(AudioSystem& system);
    // The same in two steps, so a game can ask whether there is a device before it renders its
    // clips: the device plays silence until Attach gives it the system.
    bool OpenDevice();
    void Attach(AudioSystem& system);
    // Stops the callback; after this returns the system is no longer touched.
    void Close();

    // A paused device plays silence and leaves the system alone; nothing without a device.
    void SetPaused(bool paused);

    bool IsOpen() const { return device_ != 0; }
    int SampleRate() const { return sampleRate_; }

  private:
    static void Callback(void* user, uint8_t* stream, int length);

    AudioSystem* system_ = nullptr;
    uint32_t device_ = 0;
    int sampleRate_ = 0;
    bool subsystemStarted_ = false;
};

}  // namespace mb
