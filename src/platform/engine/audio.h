// Sound without a sound device: clips by name, sources that play them and the system that keeps
// the voices now sounding. Game time drives playback, so headless runs behave like the desktop;
// the desktop backend pulls mixed samples from AudioSystem::MixInto on its audio thread, and
// every play is recorded so tests and the play-script driver can ask what sounded.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/handle.h"
#include "platform/engine/object.h"

namespace mb {

// --- Clips ---

// A mono sound. `samples` is never null but is empty when the clip was registered without sound
// (headless) or is made on its first play from `recipe` (see AudioClips::SamplesOf); the length
// is real either way, so playback timing does not depend on the backend.
struct ClipRecipe;
struct AudioClip {
    std::string name;
    float lengthSeconds = 0;
    int sampleRate = 0;
    std::shared_ptr<const std::vector<float>> samples = std::make_shared<std::vector<float>>();
    std::shared_ptr<const ClipRecipe> recipe;  // set when the samples are made on first play
};
using ClipRef = std::shared_ptr<const AudioClip>;
using Samples = std::shared_ptr<const std::vector<float>>;

// The game's clips by name, filled at start-up. Samples are made only for a front end with a
// sound device, and only when a clip first plays; the made ones are kept in a cache of at most
// `cacheBytes` (least recently played dropped first; a voice still sounding keeps its own).
class AudioClips : public EngineModule {
  public:
    // 57 clips make about 4 MiB; a scene plays a few of them, the longest a loop of 700 KiB.
    static constexpr size_t CACHE_BYTES = 1 << 20;

    // How RegisterRecipes registers: lengths only by default (headless); a front end with a
    // sound device asks for samples at its rate before the game registers its clips.
    bool withSamples = false;
    int sampleRate = 22050;
    size_t cacheBytes = CACHE_BYTES;

    // Adds the clip, replacing one of the same name (and samples made for that one).
    void Register(ClipRef clip);
    // The clip, or nullptr; an unknown name is logged the first time it is asked for.
    ClipRef Get(std::string_view name) const;
    bool Has(std::string_view name) const { return clips_.find(name) != clips_.end(); }
    size_t Count() const { return clips_.size(); }

    // Main thread. What a voice of `clip` mixes: its own samples, or for a clip with a recipe the
    // ones made from it (on the first ask, and again after the cache dropped them).
    Samples SamplesOf(const ClipRef& clip);
    // Bytes of made samples the cache holds now.
    size_t CachedBytes() const { return cachedBytes_; }

  private:
    struct Made {
        ClipRef clip;  // the clip they were made for: a replaced clip's samples are not reused
        Samples samples;
    };
    void Forget(std::list<Made>::iterator made);

    std::map<std::string, ClipRef, std::less<>> clips_;
    std::list<Made> made_;  // most recently played first
    std::map<std::string, std::list<Made>::iterator, std::less<>> madeByName_;
    size_t cachedBytes_ = 0;
    mutable std::set<std::string, std::less<>> reportedMissing_;
};

// --- Synthesis ---

enum class Wave { Sine, Triangle, Square, Saw, Noise };

// One shaped sound inside a clip: a wave gliding from startHz to endHz (exponentially, so the
// glide sounds even) under a linear attack, a level falling from `gain` to gain * sustain, and a
// linear release. Segments follow each other unless `at` places one, so chords and echoes are
// overlapping segments.
struct ToneSegment {
    float duration = 0.1f;
    Wave wave = Wave::Sine;
    float startHz = 440;
    float endHz = 0;  // 0: stays at startHz
    float gain = 1;
    float sustain = 1;  // level at the end, relative to gain
    float attack = 0.005f;
    float release = 0.02f;
    float vibratoHz = 0, vibratoDepth = 0;  // depth: fraction of the frequency
    float tremoloHz = 0, tremoloDepth = 0;  // depth: fraction of the level
    float noise = 0;                        // 0..1: share of noise mixed into the wave
    float lowpassHz = 0;                    // 0: unfiltered
    float at = -1;                          // start in the clip (s); < 0: after the previous one
};

struct ClipRecipe {
    std::vector<ToneSegment> segments;
    float peak = 0.8f;  // the loudest sample is scaled to this
};

// The clip's length: where its last segment ends.
float RecipeLength(const ClipRecipe& recipe);
// Renders the recipe. The same name, recipe and rate give the same samples on every run (noise
// is seeded from the name). A rate of 0 or less gives the length without samples.
std::shared_ptr<AudioClip> SynthesizeClip(std::string name, const ClipRecipe& recipe,
                                          int sampleRate);

struct NamedRecipe {
    std::string name;
    ClipRecipe recipe;
};
// Registers a clip per recipe as `clips` asks: lengths only, or made on first play at its rate.
void RegisterRecipes(AudioClips& clips, const std::vector<NamedRecipe>& recipes);

// --- Sources ---

class AudioSystem;

// Plays clips on its object. Play() sounds the source's own clip (restarting it if it already
// plays); PlayOneShot() layers clips over whatever plays and ignores `loop`. Volume, mute and
// pitch apply to what is already sounding from the next audio step of the frame (a sound switch
// silences at once). A sound started during a frame advances from the next frame on, so it plays
// for exactly its length of game time. A source that is disabled or on an inactive object does
// not play (and logs nothing); switching it off or destroying it stops its sounds.
class AudioSource : public Component {
  public:
    AudioSource() = default;
    explicit AudioSource(ClipRef c, bool loops = false) : clip(std::move(c)), loop(loops) {}

    ClipRef clip;
    bool loop = false;
    float volume = 1;  // 0..1
    float pitch = 1;   // playback speed; 0 or less holds the sound
    bool mute = false;
    // Plays the clip whenever the source becomes active and enabled; set it before that happens
    // (in a scene or template builder, or while the object is inactive). Off by default: scenes
    // are built in code and say when they want sound.
    bool playOnAwake = false;

    void Play();
    void PlayOneShot(ClipRef oneShot, float volumeScale = 1);
    // Stops the source's clip and every one-shot it started.
    void Stop();
    // The source's own clip is sounding: from Play() until its length has passed (never, when
    // looping) or Stop(). One-shots do not count.
    bool IsPlaying() const;
    // Seconds into the source's own clip; 0 when it is not playing.
    float PlaybackTime() const;
    // Source volume after mute, before the system's master volume.
    float EffectiveVolume() const { return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

    void OnEnable() override;
    void OnDisable() override;
};

// --- System ---

// What was asked to play. Muted sources and sources at volume 0 are still recorded, with
// volume 0: the game did try to play the sound, and the record shows it was silent.
struct PlayedSound {
    std::string clip;
    std::string source;  // object name of the source
    float volume = 0;    // effective: source volume x mute x one-shot scale x master volume
    double time = 0;     // game time of the play
    bool oneShot = false;
};

// A voice as the mixer sees it.
struct VoiceInfo {
    std::string clip;
    std::string source;
    bool oneShot = false;
    bool loop = false;
    float gain = 0;       // what the mixer applies now
    double elapsed = 0;   // seconds of the clip played by game time
    double position = 0;  // read position in the clip's samples, moved by the mixer
};

class AudioSystem : public EngineModule {
  public:
    static constexpr size_t HISTORY_LIMIT = 512;

    AudioSystem() { voices_.reserve(32); }

    // Listener settings, main thread, applied at the next step. Master volume scales every
    // voice and the record; while paused, voices keep their place and the mixer is silent.
    float volume = 1;
    bool paused = false;

    // Advances voices by frame time, ends the finished ones and refreshes gains.
    void AdvanceAnimation(float deltaTime) override;

    // Overwrites `frames` mono samples at `sampleRate` with the sum of the voices, clamped to
    // [-1, 1]. Safe to call from the backend's audio thread.
    void MixInto(float* out, int frames, int sampleRate);

    void StopAll();
    size_t VoiceCount() const;
    std::vector<VoiceInfo> Voices() const;  // main thread (names come from live objects)

    // The most recent plays, oldest first (at most HISTORY_LIMIT).
    const std::deque<PlayedSound>& History() const { return history_; }
    std::optional<PlayedSound> LastPlayed() const;
    uint64_t PlayedCount() const { return playedCount_; }
    void ClearHistory() { history_.clear(); }

  private:
    friend class AudioSource;

    struct Voice {
        Handle<AudioSource> source;
        ClipRef clip;
        Samples samples;  // what the mixer reads, held for as long as the voice sounds
        double startTime = 0;
        float volumeScale = 1;
        bool oneShot = false;
        bool fresh = true;  // started this frame: the frame's step does not advance it
        // Refreshed by the main thread each step, read by the mixer.
        float gain = 0;
        float pitch = 1;
        bool loop = false;
        double elapsed = 0;
        // Mixer only.
        double position = 0;
        bool drained = false;
    };

    void StartVoice(AudioSource& source, ClipRef clip, Samples samples, float volumeScale,
                    bool oneShot, double now);
    void StopVoices(const AudioSource& source);
    // Seconds into the source's own clip while it plays.
    std::optional<double> MainElapsed(const AudioSource& source) const;
    float MasterVolume() const { return std::clamp(volume, 0.0f, 1.0f); }
    void Refresh(Voice& v, const AudioSource& source) const;

    mutable std::mutex mutex_;  // guards voices_ against the mixer thread
    std::vector<Voice> voices_;
    bool mixerPaused_ = false;  // copy of `paused` the mixer may read
    std::deque<PlayedSound> history_;
    uint64_t playedCount_ = 0;
};

}  // namespace mb
